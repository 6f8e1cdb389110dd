#pragma once
// The lobby's prompt for a table of the player's that still runs on the backend (after a restart, say):
// "Saved table found" and the room, a RETURN button that takes the player back to the table, and a
// LEAVE button that gives the seat up after a second press within 6 s. Its texts are English.
//
// From 5 s after the lobby has loaded it asks the backend every 3 s which table is active for the
// player and shows itself only while that table plays. A playing table becomes the session's saved
// table; a saved table that the backend reports over, or about which it cannot answer, is forgotten.
// Table launch and the leave road hide it for a while through SuppressBriefly.

#include "backend/records/TableRecords.h"
#include "engine/objects/Object.h"

#include <QString>

#include <optional>

namespace Velkaro::UI
{

class Button;
class Text;

class LobbyReturnToTablePromptUI final : public Engine::Component
{
public:
    static constexpr const char* MainMenuSceneName = "MainMenuScene";
    static constexpr const char* TableSceneName = "GameTableScene";
    static constexpr const char* PanelName = "PNL_ReturnToTablePrompt";
    static constexpr const char* ReturnButtonName = "BTN_ReturnToSavedTable";
    static constexpr const char* LeaveButtonName = "BTN_LeaveSavedTable";
    static constexpr const char* MessageTextName = "TXT_ReturnToTablePrompt";
    static constexpr const char* RuntimePanelFile = "ReturnToTablePromptRuntime";
    static constexpr const char* ActiveTableKey = "__active_table__";
    static constexpr double InitialShowDelaySeconds = 5;
    static constexpr double ActiveTableRefreshSeconds = 3;
    static constexpr double LeaveConfirmSeconds = 6;
    // How often the prompt looks at its state between checks.
    static constexpr double RefreshSeconds = 0.2;

    // The installer after the first scene load.
    static void Install(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Runtime& runtime, Engine::Scene& scene);
    // The lobby's live prompt, or none.
    static LobbyReturnToTablePromptUI* ActiveInstance(Engine::Runtime& runtime);

    // Hides the prompt and stops its checks for at least max(0.1, seconds); never shortens a longer one.
    static void SuppressBriefly(Engine::Runtime& runtime, double seconds);
    static bool IsSuppressed(Engine::Runtime& runtime);
    // A return attempt of the launcher has ended: the lobby's prompt may be used again.
    static void NotifyReturnAttemptFinished(Engine::Runtime& runtime);

    // ---- What a statuses mean, ignoring case.
    static bool IsPlayingStatus(const QString& status);
    static bool IsTerminalStatus(const QString& status);
    // Whether a check that found no playing table forgets the saved room.
    static bool ShouldClearSavedRoomAfterActiveLookup(const QString& savedRoom, const QString& status,
                                                      const std::optional<Backend::GameTableJoinResponseDto>& reply,
                                                      const QString& room);

    void ReturnToTable();
    void LeaveTable();
    void Refresh();

    bool IsShown() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    static Engine::Routine RefreshLoop(Engine::Handle<LobbyReturnToTablePromptUI> self);
    static Engine::Routine CheckActiveTable(Engine::Handle<LobbyReturnToTablePromptUI> self, QString savedRoom,
                                            QString accessToken, QString checkKey);
    void BindOrBuildPanel();
    void RefreshSavedTableStatusIfNeeded();
    bool HasReturnableTable() const;
    void SetButtonsInteractable(bool interactable);
    void SetMessage(const QString& text);
    void SetLabel(Button* button, const QString& label);
    void ApplyCheckResult(const QString& savedRoom, const QString& checkKey,
                          const std::optional<Backend::GameTableJoinResponseDto>& reply, const QString& error);
    double Now() const;

    Engine::Handle<Engine::Object> _panel;
    Engine::Handle<Button> _returnButton;
    Engine::Handle<Button> _leaveButton;
    Engine::Handle<Text> _messageText;
    bool _leaveConfirmationArmed = false;
    double _leaveConfirmUntilRealtime = 0;
    bool _operationInProgress = false;
    double _allowPromptAfterRealtime = 0;
    bool _activeTableCheckInProgress = false;
    bool _savedTableIsPlaying = false;
    QString _checkedSavedRoomName;
    QString _activeTableRoomName;
    double _nextActiveTableCheckRealtime = 0;
};

} // namespace Velkaro::UI
