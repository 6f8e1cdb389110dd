#pragma once
// The lobby's tournament: the confirmation dialog that the tournament button opens, registration and
// leaving while registration is open, the waiting panel with the tournament's title, fee, prize, its
// sixteen players, the player's status and the rotating instructions, the overlay that covers the menu
// while the tables are prepared, and the way into the player's match table, which the lobby takes by
// itself once the backend says that the match is played. One state poll, every 3 s of real time from
// the end of the previous one, drives it all for as long as the lobby is shown, whether or not a panel
// shows; each reply that carries the coin balance keeps the session's in step.
//
// The waiting panel is the lobby's designed "UI_TournamentLobbyPanel" (else "UI_TournamentAvailablePanel"),
// whose authored layout is pinned while it shows; without one a plain panel is built. The dialog and the
// overlay are always built at run time.

#include "backend/records/TournamentRecords.h"
#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace Velkaro::Engine
{
class Scene;
}

namespace Velkaro::Backend
{
class BackendClient;
}

namespace Velkaro::UI
{

class Button;
class Image;
class RectTransform;
class Text;

class TournamentLobbyUI final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TournamentLobbyUI";
    static constexpr QStringView MainMenuSceneName = u"MainMenuScene";
    static constexpr const char* TournamentButtonName = "BTN_Tournaments";
    static constexpr const char* DesignedPanelName = "UI_TournamentLobbyPanel";
    static constexpr const char* AvailablePanelName = "UI_TournamentAvailablePanel";
    static constexpr const char* ConfirmationName = "UI_TournamentConfirmPanel";
    static constexpr const char* PreparingName = "UI_TournamentPreparingPanel";
    static constexpr const char* FallbackPanelFile = "TournamentLobbyFallbackPanel";
    static constexpr const char* ConfirmationFile = "TournamentConfirmPanel";
    static constexpr const char* PreparingFile = "TournamentPreparingPanel";
    static constexpr double PollSeconds = 3;
    static constexpr double JoinRetrySeconds = 6;
    static constexpr double InstructionSeconds = 5;
    static constexpr int PlayerSlots = 16;
    static constexpr int DefaultCapacity = 16;
    static constexpr int DefaultEntryFee = 5;

    // The installer after the first scene: a lobby of its own on every load of the menu.
    static void Install(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);

    // ---- Bound to buttons
    void ShowPanel();
    void ConfirmTournament();
    void DismissConfirmation();
    void JoinTournament();
    void LeaveTournament();
    void ClosePanel();

    // ---- The wording and the rules of what shows
    // What a failed request says to the player: a want of balance, an active table, else a general text.
    static QString ReadableError(const QString& error);
    // The wait for the final in whole minutes, never less than one.
    static QString BuildFinalWaitText(int seconds);
    static QString TitleFor(const QString& gameMode);
    static bool ShouldShowPreparingPanel(const Backend::TournamentStateResponseDto& reply);
    // The scales that fit the dialog and the overlay's board into their backdrops, in the units of their
    // reference frames (720 by 700 expanded for the dialog, the design frame for the overlay).
    static double ConfirmationScale(QSizeF backdrop);
    static double PreparingScale(QSizeF backdrop);
    // Where the overlay's moving segment is at a moment of real time.
    static double PreparingSegmentX(double realSeconds);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The layout of one rectangle as the designer left it.
    struct AuthoredRectLayout
    {
        Engine::Handle<RectTransform> rect;
        QPointF anchorMin, anchorMax, pivot, sizeDelta, position;
        double scale = 1;
        double rotation = 0;

        static AuthoredRectLayout Of(RectTransform& rect);
        void Restore() const;
    };

    // ---- Finding and building the panels
    Engine::Object* FindSceneObject(const QString& name) const;
    template <class T>
    T* FindPanelComponent(QStringView name) const;
    void BindTournamentButton();
    bool BindDesignedPanel();
    void BuildPanel();
    void BindPanelButtons();
    void ShowWaitingPanel();
    void RestoreWaitingPanelLayout();
    void BuildConfirmation();
    void BuildPreparingPanel();
    void SetPreparingPanel(bool visible);
    void FitConfirmation();
    void FitPreparingDialog();
    bool IsShown(const Engine::Handle<Engine::Object>& object) const;

    // ---- Showing a state
    void ApplyState(const Backend::TournamentStateResponseDto& reply);
    void UpdateConfirmation(const Backend::TournamentStateResponseDto& reply);
    void SetTournamentDetails(const Backend::TournamentStateResponseDto& reply);
    void RenderPlayerNames(const std::vector<Backend::TournamentRosterPlayerDto>* players);
    void RenderPlayerAvatar(int index, const QString& key);
    void SetPlayers(int current, int capacity);
    void SetButtons(bool canJoin, bool canLeave);
    void SetStatus(const QString& value);
    void SetConfirmStatus(const QString& value);
    void SetConfirmInteractable(bool interactable);
    void SetDismissInteractable(bool interactable);
    void SetLabel(const Engine::Handle<Text>& label, const QString& value);
    void ShowSignedOutRoster();
    void TryEnterMatch(const Backend::TournamentStateResponseDto& reply);
    bool IsRequestInFlight() const { return _requestRunning || _stateRequestRunning; }

    // ---- Routines
    static Engine::Routine PollState(Engine::Handle<TournamentLobbyUI> self);
    static Engine::Routine RequestState(Engine::Handle<TournamentLobbyUI> self);
    static Engine::Routine LoadConfirmationState(Engine::Handle<TournamentLobbyUI> self);
    static Engine::Routine JoinTournamentRoutine(Engine::Handle<TournamentLobbyUI> self);
    static Engine::Routine LeaveTournamentRoutine(Engine::Handle<TournamentLobbyUI> self);
    static Engine::Routine RotateInstructions(Engine::Handle<TournamentLobbyUI> self);

    Engine::Handle<Backend::BackendClient> _backend;
    Engine::Handle<Button> _tournamentButton;

    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<Text> _nameText, _entryFeeText, _prizeText, _statusText, _playersText, _instructionsText;
    std::array<Engine::Handle<Text>, PlayerSlots> _playerNameTexts;
    std::array<Engine::Handle<Image>, PlayerSlots> _playerAvatarImages;
    std::vector<AuthoredRectLayout> _waitingPanelLayout;
    Engine::Handle<Button> _joinButton, _leaveButton, _closeButton;

    bool _requestRunning = false;
    bool _stateRequestRunning = false;
    bool _joinRequestRunning = false;
    int _stateRevision = 0;

    Engine::Handle<Engine::Object> _preparingPanel;
    Engine::Handle<RectTransform> _preparingBackdrop, _preparingDialog, _preparingProgressSegment;
    double _nextMatchJoinAt = 0;
    std::vector<QString> _instructions;
    int _instructionIndex = 0;

    Engine::Handle<Engine::Object> _confirmation;
    Engine::Handle<RectTransform> _confirmationBackdrop, _confirmationDialog;
    Engine::Handle<Text> _confirmName, _confirmFee, _confirmPrize, _confirmStatus;
    Engine::Handle<Button> _confirmYes, _confirmNo;
    bool _joiningFromConfirmation = false;
    bool _openingConfirmation = false;
};

} // namespace Velkaro::UI
