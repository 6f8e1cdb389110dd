#pragma once
// The lobby's paid tables, the elite tier: the elite options (fast or classic for the chosen family),
// the paid table panel that slides and fades in with one fee card at a time, the waiting overlay while
// the wallet is read and the paid start runs, and the no-balance notice "f" whose "sendmouny" button
// belongs to the deposit panel. The panel never builds a table and never charges: a card tap reads the
// wallet, compares it with the card's fee and hands the paid start to the launcher, whose backend join
// charges the fee. A start road that ends without a table gives the panel back to the player.
//
// It lives on the always active object "OmbrelPaidTablePanel" of the designed lobby, which the
// installer gives it on every lobby load; the lobby's feature carousel finds it through Instance. The
// fee card slider (arrows, and a horizontal drag on the paid table panel that never counts as a tap)
// is in OmbrelPaidTablePanelSlider.cpp. The texts it writes are English.

#include "engine/objects/Object.h"
#include "rules/Card.h"
#include "ui/Pointer.h"

#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace Velkaro::OstrelTable
{
class OstrelTableLauncher;
}

namespace Velkaro::UI
{

class Button;
class Group;
class Image;
class RectTransform;
class Text;

class OmbrelPaidTablePanel final : public Engine::Component
{
public:
    enum class EliteTableMode
    {
        FastComplex = 0,
        ClassicNormal = 1,
    };

    // One fee card: its picture and its designed fee (the first four cards' fees are fixed).
    struct TableCard
    {
        QString tableImage;
        int entryFee = 0;
    };

    static constexpr std::array<int, 4> FixedEntryFees{2, 6, 10, 20};
    static constexpr const char* HostObjectName = "OmbrelPaidTablePanel";
    static constexpr const char* MainMenuSceneName = "MainMenuScene";
    static constexpr const char* CheckingBalanceText = "Checking balance...";
    static constexpr const char* WaitingForPlayersText = "Waiting for players...";
    static constexpr double DotsStepSeconds = 0.4;

    // The designed objects that the search table of the scene binding does not name.
    struct Designed
    {
        static constexpr const char* LeftArrow = "BTN_PaidTablePrev";
        static constexpr const char* RightArrow = "BTN_PaidTableNext";
        static constexpr const char* GhostImage = "IMG_PaidTableCardGhost";
        static constexpr const char* CardFeeText = "TXT_PaidTableCardFee";
        static constexpr const char* CardPrizeText = "TXT_PaidTableCardPrize";
        static constexpr const char* GhostFeeText = "TXT_PaidTableGhostFee";
        static constexpr const char* GhostPrizeText = "TXT_PaidTableGhostPrize";
        static constexpr const char* FreeTableButton = "BTN_PaidTableFree";
        static constexpr const char* WaitingOverlay = "PNL_PaidTableWaiting";
        static constexpr const char* WaitingLabel = "TXT_PaidTableWaiting";
        static constexpr const char* WaitingCancelButton = "BTN_PaidTableWaitingCancel";
        static constexpr const char* NoBalancePanel = "f";
        static constexpr const char* NoBalanceCloseButton = "BTN_NoBalanceClose";
        static constexpr const char* NoBalanceRechargeButton = "sendmouny";
    };

    // The installer after the first scene load: every lobby load, and the lobby showing now.
    static void Install(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);
    // The first panel of the active scene, or none.
    static OmbrelPaidTablePanel* Instance(Engine::Runtime& runtime);

    // ---- Public operations
    void Open(EliteTableMode mode);
    // Stores the choice and its game mode, also in the session (which forgets the saved last table).
    void SetSelectedEliteTableMode(EliteTableMode mode);
    // The lobby's feature carousel: a toggle of the elite options, and their close when the elite item
    // leaves the centre.
    void OpenEliteModeOptionsFromCarousel() { OpenEliteModeOptions(); }
    void CloseEliteModeOptionsFromCarousel() { CloseEliteModeOptions(true); }
    // The game mode of an elite choice for the family selected in the session.
    static OstrelTable::TarneebGameMode ResolveEliteGameMode(Engine::Runtime& runtime, EliteTableMode mode);

    void ShowPanel();
    void HidePanel();
    void OpenEliteModeOptions();
    void CloseEliteModeOptions(bool forceRestoreDecorations = false);
    void CloseOrCancelPanel();

    // ---- The shown card and its controls
    void UpdateCarouselUI();
    void SetCarouselInteractable(bool value);
    int ResolveEntryFeeForCurrentCard() const;
    // The fee of a card position: the fixed fees first, then a designed fee that is a paid-table fee.
    int ResolveEntryFee(int index) const;

    // ---- The fee card slider (OmbrelPaidTablePanelSlider.cpp)
    void ShowPrevCard();
    void ShowNextCard();
    void SlideToIndex(int nextIndex, int direction);
    void OnBeginDrag(const PointerEvent& event);
    void OnDrag(const PointerEvent& event);
    void OnEndDrag(const PointerEvent& event);

    // ---- What it shows
    bool IsPanelVisible() const { return _isPanelVisible; }
    bool IsJoining() const { return _isJoining; }
    bool IsWaitingForPlayers() const { return _isJoining && _handedOver; }
    int CurrentIndex() const { return _currentIndex; }

    // ---- Designed fields
    Engine::Handle<Button> mainTableButton;
    Engine::Handle<Engine::Object> ombrButtonsPanel;
    Engine::Handle<Engine::Object> slideLayer;
    Engine::Handle<Button> cardButton;
    Engine::Handle<Image> cardImage;
    Engine::Handle<Image> ghostImage;
    Engine::Handle<Button> leftArrow;
    Engine::Handle<Button> rightArrow;
    std::vector<TableCard> tableCards{
        {QStringLiteral("TableBackgrounds/T2"), 2},
        {QStringLiteral("TableBackgrounds/T3"), 6},
        {QStringLiteral("TableBackgrounds/T4"), 10},
        {QStringLiteral("TableBackgrounds/T5"), 20},
    };
    Engine::Handle<Button> panelCancelButton;
    Engine::Handle<Engine::Object> staticOverlayRoot;
    Engine::Handle<Engine::Object> walletChoicePanel;
    Engine::Handle<Button> walletRealButton;
    Engine::Handle<Button> walletBonusButton;
    Engine::Handle<Button> walletCloseButton;
    Engine::Handle<Engine::Object> inSceneWaitingOverlay;
    Engine::Handle<Text> inSceneWaitingLabel;
    bool hideOMBRButtonsWhileWaiting = false;
    Engine::Handle<Button> cancelButton;
    Engine::Handle<Button> staticButton;
    Engine::Handle<Text> searchingText;
    Engine::Handle<Button> freeTableButton;
    Engine::Handle<Button> eliteTableButton;
    Engine::Handle<Engine::Object> eliteOptionsPanel;
    Engine::Handle<Button> eliteFastButton;
    Engine::Handle<Button> eliteClassicButton;
    Engine::Handle<Button> eliteOptionsCloseButton;
    EliteTableMode selectedEliteTableMode = EliteTableMode::FastComplex;
    std::vector<Engine::Handle<Engine::Object>> eliteDecorationsToHide;
    Engine::Handle<Engine::Object> noBalancePanel;
    Engine::Handle<Button> noBalanceCloseButton;
    std::vector<Engine::Handle<Text>> waitingPlayerNameTexts;
    Engine::Handle<Image> waitingOverlayImage;
    QString waitingOverlaySprite;
    // The fee and prize lines of the card and of the ghost, from the paid tables' economy.
    Engine::Handle<Text> cardFeeText;
    Engine::Handle<Text> cardPrizeText;
    Engine::Handle<Text> ghostFeeText;
    Engine::Handle<Text> ghostPrizeText;
    double animationDuration = 0.35;
    double slideDistance = 80;
    bool lockMainButtonVisibleOnPlay = true;
    double swipeTrigger = 80;
    double slideAnimDuration = 0.25;
    double dragFollowFactor = 0.35;
    OstrelTable::TarneebGameMode gameMode = OstrelTable::TarneebGameMode::FortyOne;
    bool autoFindSceneReferences = true;
    QString mainTableButtonName = QStringLiteral("OmbrelsTable_Button");
    QString paidTablesPanelName = QStringLiteral("OMBRButtonsPanel");
    QString paidTableCardButtonName = QStringLiteral("PaidTableCard_Button");
    Engine::Handle<Engine::Object> noPlayersFoundPanel;
    Engine::Handle<Button> noPlayersFoundCloseButton;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void AutoFindSceneReferences();
    void BindDesignedObjects();
    void ForceShowMainButton();
    void SetupPanel();
    void SetupCarousel();
    void SetupButtons();
    void AttachToStaticRootIfNeeded();
    void ResolveEliteDecorationTargets();
    void SetEliteDecorationsVisible(bool visible);
    void ShowEliteOptionFaces();
    void SelectEliteModeAndOpen(EliteTableMode mode);
    void TogglePanel();
    void OpenWalletChoice();
    void ConfirmJoinWithBalance();
    void CloseWalletChoice();
    void StartFreeTable();
    void ShowWaitingOverlay(const QString& message);
    void StartDots(const QString& message);
    void StopDots();
    void ResetSearchUI();
    void CancelWaiting();
    void EndJoin();
    void ShowNoBalance();
    void ShowCardOn(Image* image, Text* feeText, Text* prizeText, int index);
    bool IsSharedPanelCloseObject(const Engine::Object* object) const;
    bool IsSharedPanelCloseButton(const Button* button) const;
    void AnimatePanel(bool show);
    // A start road of the launcher ended; false gives the panel back while it waits for players.
    void OnStartRoadEnded(bool succeeded);
    OstrelTable::OstrelTableLauncher* Launcher();

    static Engine::Routine CheckBalanceAndJoin(Engine::Handle<OmbrelPaidTablePanel> self, int fee);
    static Engine::Routine AnimatePanelRoutine(Engine::Handle<OmbrelPaidTablePanel> self, bool show);
    static Engine::Routine AnimateDots(Engine::Handle<OmbrelPaidTablePanel> self, QString message);
    static Engine::Routine SlideCard(Engine::Handle<OmbrelPaidTablePanel> self, int nextIndex, int direction);
    static Engine::Routine SlideBackToBase(Engine::Handle<OmbrelPaidTablePanel> self);

    Engine::Handle<Group> _canvasGroup;
    QPointF _initialAnchoredPos;
    Engine::RoutineRef _panelAnimRoutine;
    Engine::RoutineRef _dotsRoutine;
    Engine::RoutineRef _balanceRoutine;
    std::vector<double> _eliteDecorationBaseScales;
    bool _isPanelVisible = false;
    bool _isPanelAnimating = false;
    bool _isJoining = false;
    // The paid start is with the launcher: only the end of its road or a cancel ends the wait.
    bool _handedOver = false;
    bool _isSliding = false;
    bool _started = false;
    int _currentIndex = 0;
    int _pendingFee = 0;
    int _lastPlayersCount = 0;
    int _lastEliteToggleFrame = -1;
    Engine::Handle<OstrelTable::OstrelTableLauncher> _launcher;

    // The slider's rectangles and positions.
    Engine::Handle<Engine::Object> _slideRect;
    QPointF _slideBasePos;
    Engine::Handle<Engine::Object> _cardRect;
    Engine::Handle<Engine::Object> _ghostRect;
    QPointF _cardBasePos;
    QPointF _dragStartPointer;
    QPointF _dragStartSlidePos;
    bool _dragging = false;
    Engine::RoutineRef _slideBackRoutine;
};

// Hands the drags on the paid table panel to the panel's component, which lives on another object. A
// drag taken here cancels the click of the card under the finger, so a swipe never taps it.
class PaidTableCardSwipe final : public Engine::Component, public PointerHandler
{
public:
    Engine::Handle<OmbrelPaidTablePanel> panel;

    int HandledPointerEvents() const override { return Drag; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
};

} // namespace Velkaro::UI
