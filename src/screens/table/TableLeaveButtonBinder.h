#pragma once
// The table scene's leave control: the player leaves a running table for good. The backend hears that
// the player left, the referee hands the seat to a bot, the saved table is forgotten, every network
// session is shut down and the lobby is loaded. Every step has its own bounded wait, so the road
// reaches the lobby within a few seconds whatever the backend and the network do; and a forced return,
// scheduled on the way, resets the local table and loads the lobby even if a step hangs.
//
// The designed leave button ("UI_LeaveTableConfirmPanel") asks first: its Yes and No buttons sit in a
// dialog that dims the table while the question is open.

#include "engine/objects/Object.h"

#include <QString>

#include <functional>

namespace Velkaro::Realtime
{
class NetworkSession;
}

namespace Velkaro::UI
{

class Button;

class TableLeaveButtonBinder final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "TableLeaveButtonBinder";
    static constexpr const char* ConfirmPanelName = "UI_LeaveTableConfirmPanel";
    static constexpr const char* ConfirmYesButtonName = "UI_LeaveTableYesButton";
    static constexpr const char* ConfirmNoButtonName = "UI_LeaveTableNoButton";
    // The dialog that holds the Yes and No buttons, shown and hidden with them.
    static constexpr const char* ConfirmDialogName = "UI_LeaveTableConfirmDialog";
    static constexpr const char* LocalWaitingPanelNames[] = {"UI_FreeTableWaitingPanel", "SearchingTablePanelfree",
                                                             "SearchingTablePanel"};
    static constexpr int BackendLeaveMaxAttempts = 2;
    static constexpr double BackendLeaveRetryDelaySeconds = 0.35;
    static constexpr double OfficialLeaveApplyTimeoutSeconds = 0.75;
    static constexpr double RunnerShutdownTimeoutSeconds = 1.25;
    static constexpr double ForceLobbyReturnDelaySeconds = 1.75;

    // The safety net of a leave: 1.75 s after it was scheduled it resets the local table and loads the
    // lobby unless the lobby is already there. A start or a return that the player asks for in that
    // time cancels it (the launcher's PlayerAskedForTable, or CancelPending), or it would take the
    // player off the new table.
    class ForcedLobbyReturn final : public Engine::Component
    {
    public:
        static constexpr const char* ObjectName = "TableLeaveForceLobbyReturn";
        void Begin(QString reason);
        const QString& Reason() const { return _reason; }
        // Ends every pending forced return of the device, and with it the leave it belongs to.
        static void CancelPending(Engine::Runtime& runtime);
        static bool IsPending(Engine::Runtime& runtime);

    protected:
        void OnDestroy() override;

    private:
        static Engine::Routine ReturnRoutine(Engine::Handle<ForcedLobbyReturn> self);
        QString _reason;
    };

    // ---- Installation: the installer after the first scene, and its scene-loaded handler
    static void Install(Engine::Runtime& runtime);
    static void EnsureForScene(Engine::Scene& scene);

    // A leave runs in the process: set from the press until the road's last step or the forced return.
    static bool IsLeaveInProgress(Engine::Runtime& runtime);

    // ---- Pieces of the road, also used on their own
    static bool IsAlreadyLeftTableError(const QString& error);
    static QString ResolveCurrentTableKey(Engine::Runtime& runtime);
    static void ScheduleForcedLobbyReturn(Engine::Runtime& runtime, const QString& reason);
    static void HideLocalWaitingPanels(Engine::Runtime& runtime);

    // Click handlers of the designed buttons.
    void ShowConfirm();
    void HideConfirm();
    void LeaveTable();

protected:
    void Awake() override { Bind(); }
    void OnDestroy() override { Unbind(); }

private:
    void Bind();
    void Unbind();
    void SetConfirmButtonsVisible(bool visible);
    void SetButtonsInteractable(bool interactable);
    bool IsBlocked() const;

    static Engine::Routine LeaveRoutine(Engine::Handle<TableLeaveButtonBinder> self);
    static Engine::Routine NotifyBackendLeave(Engine::Runtime* runtime, QString tableKey,
                                              std::function<void(bool)> onDone);
    static Engine::Routine WaitForOfficialLeaveApplied(Engine::Runtime* runtime, int playerRefId, QString userId,
                                                       double timeoutSeconds, bool backendConfirmedLeave);
    static Engine::Routine ShutdownRunnerWithTimeout(Engine::Runtime* runtime,
                                                     Engine::Handle<Realtime::NetworkSession> runner,
                                                     double timeoutSeconds);

    Engine::Handle<Engine::Object> _confirmPanel;
    Engine::Handle<Button> _confirmTriggerButton;
    Engine::Handle<Button> _confirmYesButton;
    Engine::Handle<Button> _confirmNoButton;
    bool _isLeaving = false;
};

} // namespace Velkaro::UI
