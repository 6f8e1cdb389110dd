#pragma once
// The table's waiting room: from the moment the launcher has placed the player at a table until the
// first deal, a panel over the table shows the four seats as far as they are known (the names that
// the backend's replies primed, then those of the table itself; dots for a seat still being filled),
// the game, the entry fee and the prize, a countdown to the bot fill on a free table and a cancel
// button. While it waits it follows the reserved table on the backend: it hands over to the launcher
// once the backend reports the table playing and sends the player back to the lobby when a paid table
// closes. A paid table that already plays shows the preparing panel instead, until the local seat
// holds its cards. Seat i is always drawn by frame i: the panel is not turned towards the local seat.
// A return to a table that was already playing is left to the reconnecting overlay: the waiting panel
// shows only when the table turns out to wait once the overlay has gone.

#include "engine/core/Runtime.h"
#include "engine/objects/Object.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"

#include <QColor>
#include <QString>

#include <array>
#include <map>

namespace Velkaro::Backend
{
struct GameTableJoinResponseDto;
}

namespace Velkaro::OstrelTable
{
class OstrelTableSession;
}

namespace Velkaro::UI
{

class Button;
class Image;
class Text;

class TableWaitingRoomUI final : public Engine::Component
{
public:
    static constexpr const char* WaitingPanelName = "UI_FreeTableWaitingPanel";
    static constexpr const char* StatusTextName = "UI_FreeTableWaitingStatusText";
    static constexpr const char* TimerTextName = "UI_FreeTableWaitingTimerText";
    static constexpr const char* CancelButtonName = "UI_FreeTableWaitingCancelButton";
    static constexpr const char* PlayerNamePrefix = "UI_FreeTableWaitingPlayerName_";
    static constexpr const char* PreparingPanelName = "UI_TablePreparingPanel";
    static constexpr const char* PreparingTextName = "UI_TablePreparingText";
    static constexpr const char* ShuffleArrowName = "ShuffleArrowSpinner";
    static constexpr const char* FallbackPreparingPanelFile = "TablePreparingFallbackPanel";
    static constexpr const char* ObjectName = "TableWaitingRoomUI";
    static constexpr const char* MainMenuSceneName = "MainMenuScene";
    static constexpr double PaidPlayingJoinDelaySeconds = 0;
    // How long a hand-over to the launcher may take before the next poll hands over anew.
    static constexpr double HandOverGuardSeconds = 35;

    // What the launcher primes before the table scene exists, and the paid hold flag; kept across
    // scene loads.
    struct Primed
    {
        QString tableKey;
        int localSeat = -1;
        std::array<QString, 4> names;
        std::array<QString, 4> avatarKeys;
        bool holdPaidPreparing = false;
    };
    static Primed& PrimedOf(Engine::Runtime& runtime) { return runtime.Statics<Primed>(); }

    // The installer after the first scene: a waiting room on every table scene, and the paid hold
    // dropped on every lobby load (a hold that outlived its table must not block the next one).
    static void Install(Engine::Runtime& runtime);

    static TableWaitingRoomUI* EnsureInScene(Engine::Runtime& runtime);
    static void HoldPaidPreparingPanelUntilGameReady(Engine::Runtime& runtime);
    // The road that asked for the hold ended without a table.
    static void ClearPaidPreparingHold(Engine::Runtime& runtime) { PrimedOf(runtime).holdPaidPreparing = false; }
    // Never fails, also without a reply.
    static void PrimeImmediatePlayers(Engine::Runtime& runtime, const Backend::GameTableJoinResponseDto* response);
    static void ForceStopAndHideAll(Engine::Runtime& runtime);
    static void ClearPrimedPlayers(Engine::Runtime& runtime);
    static bool IsAnyWaitingRoomHoldingPlayer(Engine::Runtime& runtime);
    // The bidding panel does not take the hand as ready while this holds.
    static bool IsPreparationBlockingBid(Engine::Runtime& runtime);

    // The texts of the panel, already in reading order.
    static QString FormatMMSS(int seconds);
    static QString GameLine(OstrelTable::TarneebGameMode mode);
    static QString FeeLine(int entryFee);
    static QString PrizeLine(int entryFee);
    static bool IsVisiblePlayerName(const QString& name);

    int botFillAfterSeconds = 120;
    double uiRefreshInterval = 0.5;
    double shuffleArrowsRotationDegreesPerSecond = -360;

    void CancelWaiting();
    bool IsWaitingForPlayers();

protected:
    void OnAttached() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Frame
    {
        Engine::Handle<Engine::Object> root;
        Engine::Handle<Text> nameText;
        Engine::Handle<Image> avatarImage;
        QString defaultAvatarSprite;
        QColor defaultAvatarColor = Qt::white;
        bool defaultsTaken = false;
    };

    static Engine::Routine WaitingLoop(Engine::Handle<TableWaitingRoomUI> self);
    static Engine::Routine RefreshBackendWaitingPlayersRoutine(Engine::Handle<TableWaitingRoomUI> self, QString token,
                                                               int generation);
    static Engine::Routine EnterPlayingTableNextFrame(Engine::Handle<TableWaitingRoomUI> self);
    static Engine::Routine CancelWaitingRoutine(Engine::Handle<TableWaitingRoomUI> self);
    static Engine::Routine LeaveWaitingTableOnBackend(Engine::Handle<TableWaitingRoomUI> self, QString tableKey);

    // Binding to the designed screen.
    void AutoBindSceneReferences();
    void BindDesignedPlayerFrames();
    void AttachCancelHandler();
    void WaitBehindReconnectingOverlay();

    // The lifecycle.
    void BeginWaiting(bool startDecision);
    void Show();
    void Hide();
    void StartWaiting();
    void StopWaitingAndHide();
    void BindSession();
    bool IsGameStarted() const;
    bool IsPaidTableReadyForDisplay() const;
    bool IsWaitingOverlayShown() const;
    void OnStateChanged(const Table::LocalTableState& state);
    void OnGameStateChanged(const OstrelTable::TarneebGameState& gameState);
    void OnPauseChanged(bool paused);

    // Drawing.
    void ApplyState(const Table::LocalTableState* state);
    void ApplyTableInformation();
    void ApplyDesignedFrame(int seat, const Table::TableSeatState* row, bool taken, const QString& name,
                            bool hasPrimedPlayer);
    QString LoadAvatarSprite(const QString& key);
    QString LoadLocalAvatarSprite();
    bool CanUsePrimedPlayers(const Table::LocalTableState* state) const;
    void SetStatus(const QString& text);
    void SetTimer(const QString& text);

    // The preparing panel.
    void ShowPreparingPanel();
    // The preparing panel for a scene that has no designed one (the lobby), on its canvas.
    void CreateFallbackPreparingPanel();
    void HidePreparingPanel(bool clearRequest);

    // The backend.
    void TryRefreshBackendWaitingPlayers();
    // The backend has no table for the player: a paid table closed, or a free one that nothing will
    // bring: back to the lobby.
    void HandleWaitingTableGone();
    bool MayFreeTableStillCome() const;
    void StartEnteringPlayingTable(const Backend::GameTableJoinResponseDto& response);
    QString ResolveCurrentTableKey() const;

    Engine::Handle<Engine::Object> _waitingOverlay;
    Engine::Handle<Text> _waitingStatusText;
    Engine::Handle<Text> _waitingTimerText;
    Engine::Handle<Text> _gameTypeInformationText;
    Engine::Handle<Text> _admissionFeeText;
    Engine::Handle<Text> _prizeInformationText;
    std::array<Engine::Handle<Text>, 4> _playerNameSlots;
    std::array<Frame, 4> _playerFrames;
    Engine::Handle<Button> _cancelButton;
    Engine::Handle<Engine::Object> _preparingOverlay;
    Engine::Handle<Text> _preparingText;
    Engine::Handle<Engine::Object> _shuffleArrow;

    Engine::Handle<OstrelTable::OstrelTableSession> _session;
    Engine::RoutineRef _waitingRoutine;
    bool _isCancelling = false;
    int _searchDots = 0;
    QString _localAvatarSprite;
    QString _localAvatarKey;
    std::map<QString, QString> _avatarByKey;
    bool _refreshingBackendPlayers = false;
    bool _enteringPlayingTable = false;
    double _nextBackendRefreshAt = 0;
    double _playingBackendSeenAt = -1;
    double _shuffleAngle = 0;
    // A return to a playing table left to the reconnecting overlay; the waiting panel may follow it.
    bool _behindReconnectingOverlay = false;
    // Raised by every stop and by the cancel, so that a poll answering after them is dropped.
    int _pollGeneration = 0;
};

} // namespace Velkaro::UI
