/*
 * Takes the player from the table to the lobby when the leave button is pressed, with a confirm
 * dialog in between if the scene has one. LeaveTable starts LeaveRoutine, which tells the backend,
 * waits for the seat to be given up, shuts the network runners down, resets the local table and
 * loads the main menu. Its waits are bounded by timeouts or attempt counts, and a
 * ForcedLobbyReturn on a persistent object does the reset and the scene change again after a
 * delay, in case the road stops halfway. One flag per runtime marks a leave in progress and blocks
 * further presses.
 */
#include "screens/table/TableLeaveButtonBinder.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "backend/BackendClient.h"
#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "realtime/NetworkSession.h"
#include "screens/common/ScreenObjects.h"
#include "screens/table/TableSceneObjects.h"
#include "screens/table/TableWaitingRoomUI.h"
#include "screens/table/TournamentTableProgressUI.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"

#include <memory>

namespace Velkaro::UI
{

using namespace Qt::Literals::StringLiterals;
using Backend::ClientDebugLogger;
using OstrelTable::OstrelTableLauncher;
using OstrelTable::OstrelTableSession;

namespace
{
// Kept once per runtime rather than per component, so the flag outlives the binder and its scene.
// LeaveRoutine sets it; the end of that routine, the forced return or CancelPending clears it.
struct LeaveStatics
{
    bool globalLeaveInProgress = false;
};

LeaveStatics& StaticsOf(Engine::Runtime& runtime)
{
    return runtime.Statics<LeaveStatics>();
}

void Diagnostic(Engine::Runtime& runtime, const QString& event)
{
    ClientDebugLogger::Log(runtime, event);
}

// What the leave road and the forced return both reset on their way to the lobby.
void ResetLocalTable(Engine::Runtime& runtime)
{
    OstrelTable::TableAuthorityState::RegisterInstance(runtime, nullptr);
    OstrelTableSession::Ensure(runtime).ResetForFreshTable();
    TableWaitingRoomUI::ForceStopAndHideAll(runtime);
}

// Used by both ways to the lobby, so that neither a reconnect nor the return prompt leads straight
// back to the table just left.
void SuppressReturnsAfterLeave(Engine::Runtime& runtime)
{
    OstrelTableLauncher::SuppressReconnectBriefly(runtime, 15);
    OstrelTable::LauncherScreens::Of(runtime).SuppressReturnPromptBriefly(runtime, 8);
}
} // namespace

// ---- Installation

void TableLeaveButtonBinder::Install(Engine::Runtime& runtime)
{
    // Installation is static and has no component to name as the handler, so the address of the
    // runtime's statics serves as its identity.
    runtime.OnEverySceneLoad(Engine::HandlerId(&StaticsOf(runtime)),
                             [](Engine::Scene& scene) { EnsureForScene(scene); });
}

void TableLeaveButtonBinder::EnsureForScene(Engine::Scene& scene)
{
    TableSceneObjects::EnsureOnTableScene<TableLeaveButtonBinder>(scene, ObjectName);
}

bool TableLeaveButtonBinder::IsLeaveInProgress(Engine::Runtime& runtime)
{
    return StaticsOf(runtime).globalLeaveInProgress;
}

// ---- The buttons

void TableLeaveButtonBinder::Bind()
{
    // Drops the handlers of an earlier bind first; otherwise binding twice would run each press
    // twice.
    Unbind();
    Engine::Runtime& runtime = GetRuntime();
    _confirmPanel = FindInSceneOrder(runtime, QString::fromLatin1(ConfirmPanelName));
    // The leave button is the Button on the confirm panel object itself, so hiding the dialog must
    // not hide this object. Only the dialog and the yes and no buttons are switched.
    _confirmTriggerButton = _confirmPanel ? _confirmPanel->GetComponent<Button>() : nullptr;
    _confirmYesButton = FindComponentNamed<Button>(runtime, QString::fromLatin1(ConfirmYesButtonName));
    _confirmNoButton = FindComponentNamed<Button>(runtime, QString::fromLatin1(ConfirmNoButtonName));
    if (Button* trigger = _confirmTriggerButton.Get())
        trigger->onClick.Add(this, &TableLeaveButtonBinder::ShowConfirm);
    if (Button* yes = _confirmYesButton.Get())
        yes->onClick.Add(this, &TableLeaveButtonBinder::LeaveTable);
    if (Button* no = _confirmNoButton.Get())
        no->onClick.Add(this, &TableLeaveButtonBinder::HideConfirm);
    HideConfirm();
}

void TableLeaveButtonBinder::Unbind()
{
    if (Button* trigger = _confirmTriggerButton.Get())
        trigger->onClick.Remove(this, &TableLeaveButtonBinder::ShowConfirm);
    if (Button* yes = _confirmYesButton.Get())
        yes->onClick.Remove(this, &TableLeaveButtonBinder::LeaveTable);
    if (Button* no = _confirmNoButton.Get())
        no->onClick.Remove(this, &TableLeaveButtonBinder::HideConfirm);
}

bool TableLeaveButtonBinder::IsBlocked() const
{
    Engine::Runtime& runtime = GetRuntime();
    // Covers this binder's own leave, a leave begun by any binder of the runtime, and a tournament
    // winner who is waiting.
    return _isLeaving || IsLeaveInProgress(runtime) || TournamentTableProgressUI::IsWinnerWaiting(runtime);
}

void TableLeaveButtonBinder::ShowConfirm()
{
    if (IsBlocked())
        return;
    // A scene without the confirm panel has nothing to ask with, so the leave begins at once.
    if (_confirmPanel)
        SetConfirmButtonsVisible(true);
    else
        LeaveTable();
}

void TableLeaveButtonBinder::HideConfirm()
{
    if (_confirmPanel)
        SetConfirmButtonsVisible(false);
}

void TableLeaveButtonBinder::LeaveTable()
{
    // Checked again although ShowConfirm did so: the dialog may have been open since before
    // another leave or the winner's wait began.
    if (IsBlocked())
        return;
    StartRoutine(LeaveRoutine(this));
}

void TableLeaveButtonBinder::SetConfirmButtonsVisible(bool visible)
{
    // Looked up by name on each call, not held in a handle. The yes and no buttons are switched
    // separately, so they follow even when no such dialog is found.
    if (Engine::Object* dialog = FindInSceneOrder(GetRuntime(), QString::fromLatin1(ConfirmDialogName)))
    {
        dialog->SetActive(visible);
        if (visible)
            dialog->SetAsLastSibling();
    }
    for (Button* button : {_confirmYesButton.Get(), _confirmNoButton.Get()})
        if (button)
            button->GetObject().SetActive(visible);
}

void TableLeaveButtonBinder::SetButtonsInteractable(bool interactable)
{
    for (Button* button : {_confirmTriggerButton.Get(), _confirmYesButton.Get(), _confirmNoButton.Get()})
        if (button)
            button->SetInteractable(interactable);
    // While the road runs, the leave button turns its spinner in place of its caption.
    if (Button* trigger = _confirmTriggerButton.Get())
        if (Node* node = RectTransform::Of(trigger->GetObject()).GetNode())
            node->setProperty("busy", !interactable);
}

void TableLeaveButtonBinder::HideLocalWaitingPanels(Engine::Runtime& runtime)
{
    for (const char* name : LocalWaitingPanelNames)
        HideNamed(runtime, QString::fromLatin1(name));
}

// ---- The road

Engine::Routine TableLeaveButtonBinder::LeaveRoutine(Engine::Handle<TableLeaveButtonBinder> self)
{
    // The component is used only up to the first wait. From there on the road works through the
    // runtime pointer and static functions, and looks sessions up anew.
    Engine::Runtime* runtime = &self->GetRuntime();
    self->_isLeaving = true;
    StaticsOf(*runtime).globalLeaveInProgress = true;
    self->SetButtonsInteractable(false);
    self->HideConfirm();
    OstrelTableLauncher::SuppressReconnectBriefly(*runtime, 10);
    HideLocalWaitingPanels(*runtime);
    TableWaitingRoomUI::ForceStopAndHideAll(*runtime);
    TableWaitingRoomUI::ClearPrimedPlayers(*runtime);

    OstrelTableSession* session = OstrelTableSession::Instance(*runtime);
    Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    // Both ids are read before the waits, while the runner is still there; they later tell the
    // player's own seat from the others. Without a runner the id is -1, and the wait for the seat
    // then lasts its full timeout.
    const int localPlayerId = runner ? runner->LocalPlayer().id : -1;
    App::GameSession* gameSession = App::GameSession::Instance(*runtime);
    const QString userId = gameSession ? gameSession->UserId() : QString();

    // The last room name replaces the resolved key only when the resolved one is not a headless
    // table key and the saved one is. This must come before ClearLastTable, which drops the saved
    // table.
    QString tableKey = ResolveCurrentTableKey(*runtime);
    if (!TableSceneObjects::IsHeadlessTableKey(tableKey) && gameSession &&
        TableSceneObjects::IsHeadlessTableKey(gameSession->LastRoomName()))
    {
        Diagnostic(*runtime, u"table_leave_button_tablekey_fallback from="_s + tableKey + u" to="_s +
                                 gameSession->LastRoomName());
        tableKey = gameSession->LastRoomName();
    }

    runtime->GetLog().Info("[TableLeave] Leaving table as bot.");
    Diagnostic(*runtime, u"table_leave_button_start table="_s + tableKey);
    // Shared between this routine and the callback, which reports through it before the awaited
    // routine ends.
    auto confirmed = std::make_shared<bool>(false);
    Engine::Routine notify = NotifyBackendLeave(runtime, tableKey, [confirmed](bool done) { *confirmed = done; });
    co_await notify;
    // A missing confirmation is only logged; the road goes on the same way.
    if (!*confirmed)
    {
        runtime->GetLog().Warning("[TableLeave] Backend did not confirm leave; treating button press as official "
                                  "leave and clearing local return prompt.");
        Diagnostic(*runtime, u"table_leave_not_confirmed_clear_saved table="_s + tableKey);
    }

    // The press is the player's official leave, whatever the backend said.
    if (OstrelTableSession* current = OstrelTableSession::Instance(*runtime))
        current->MarkLocalPlayerLeavingVoluntarily(true);
    Diagnostic(*runtime, Engine::FormatText("table_leave_button_official_bot table={0} backendConfirmed={1}", tableKey,
                                            *confirmed));
    // Gives the table time to take the leave while the runner is still connected. Shutting down
    // first would cut off the snapshots this wait reads.
    co_await WaitForOfficialLeaveApplied(runtime, localPlayerId, userId, OfficialLeaveApplyTimeoutSeconds, true);

    if (App::GameSession* current = App::GameSession::Instance(*runtime))
        current->ClearLastTable();
    HideLocalWaitingPanels(*runtime);
    TableWaitingRoomUI::ForceStopAndHideAll(*runtime);
    TableWaitingRoomUI::ClearPrimedPlayers(*runtime);
    SuppressReturnsAfterLeave(*runtime);
    // Scheduled before the shutdowns, so the lobby is reached even if one of the waits below never
    // comes back.
    ScheduleForcedLobbyReturn(*runtime, QStringLiteral("leave_button"));

    // Handles are collected first because the shutdowns destroy runners while the loop waits
    // across frames; a runner that has gone meanwhile is skipped by the check below.
    std::vector<Engine::Handle<Realtime::NetworkSession>> runners;
    for (Realtime::NetworkSession* each : Realtime::NetworkSession::All(*runtime))
        runners.emplace_back(each);
    for (const auto& each : runners)
        if (each && each->IsRunning())
            co_await ShutdownRunnerWithTimeout(runtime, each, RunnerShutdownTimeoutSeconds);

    ResetLocalTable(*runtime);
    HideLocalWaitingPanels(*runtime);
    // Cleared before the scene loads, so that the next table's leave button is not blocked.
    StaticsOf(*runtime).globalLeaveInProgress = false;
    runtime->LoadScene(TableSceneObjects::MainMenuSceneName.toString());
}

Engine::Routine TableLeaveButtonBinder::NotifyBackendLeave(Engine::Runtime* runtime, QString tableKey,
                                                           std::function<void(bool)> onDone)
{
    const App::GameSession* session = App::GameSession::Instance(*runtime);
    // Without a login, a token or a headless table key there is no backend seat to give up, so
    // this counts as confirmed and no request is sent.
    if (!session || !session->IsLoggedIn() || session->AccessToken().trimmed().isEmpty() ||
        tableKey.trimmed().isEmpty() || !TableSceneObjects::IsHeadlessTableKey(tableKey))
    {
        onDone(true);
        co_return;
    }
    // Copied, so all attempts use the same token whatever happens to the session during the waits.
    const QString token = session->AccessToken();
    Backend::BackendClient& client = Backend::BackendClient::Ensure(*runtime);
    QString lastError;
    for (int attempt = 1; attempt <= BackendLeaveMaxAttempts; ++attempt)
    {
        // Three cases: no value means no callback came, an empty text means success, any other
        // text is the error. A null error is stored as "error", since it would otherwise read as
        // success.
        auto outcome = std::make_shared<std::optional<QString>>(); // empty text: success
        Engine::Routine leave = client.LeaveGameTable(
            token, tableKey, [outcome](Backend::GameTableLeaveResponseDto) { *outcome = QString(); },
            [outcome](QString error) { *outcome = error.isNull() ? QStringLiteral("error") : error; },
            QStringLiteral("table_leave_button"));
        co_await leave;
        if (*outcome && (*outcome)->isEmpty())
        {
            onDone(true);
            co_return;
        }
        // When no callback came, the error is empty here; that is no success, so the next attempt
        // follows.
        const QString error = outcome->value_or(QString());
        // A player who is no longer at the table has what the leave was to achieve. This happens,
        // for example, when an earlier attempt went through but its answer was lost.
        if (IsAlreadyLeftTableError(error))
        {
            Diagnostic(*runtime, u"table_leave_already_left_treated_success table="_s + tableKey);
            onDone(true);
            co_return;
        }
        lastError = error;
        // Waits only between attempts; after the last one the failure is reported at once.
        if (attempt < BackendLeaveMaxAttempts)
            co_await Engine::WaitRealtime(BackendLeaveRetryDelaySeconds);
    }
    // Reports before logging. The warning carries the error of the last attempt and is left out
    // when that is blank.
    onDone(false);
    if (!lastError.trimmed().isEmpty())
        runtime->GetLog().Warning("[TableLeave] Backend table leave failed: {0}", lastError);
}

// The backend's error arrives as plain text, so the match is on its wording, whatever the case. A
// text such as "HTTP 404" counts as already left, "HTTP 500" does not and leads to a retry.
bool TableLeaveButtonBinder::IsAlreadyLeftTableError(const QString& error)
{
    return error.contains(u"Player is not in this table", Qt::CaseInsensitive) ||
           error.contains(u"not in this table", Qt::CaseInsensitive) || error.contains(u"404");
}

// Prefers the runner's session name, then the snapshot's table id, each only if it is a headless
// table key. If neither is, a table id that is not blank wins over the session name. The result
// can therefore be empty or not headless, and callers have to check it.
QString TableLeaveButtonBinder::ResolveCurrentTableKey(Engine::Runtime& runtime)
{
    const OstrelTableSession* session = OstrelTableSession::Instance(runtime);
    const Realtime::NetworkSession* runner = session ? session->Runner() : nullptr;
    QString sessionName = runner ? runner->SessionName() : QString();
    if (TableSceneObjects::IsHeadlessTableKey(sessionName))
        return sessionName;
    QString tableId = session && session->State() ? session->State()->tableId : QString();
    if (TableSceneObjects::IsHeadlessTableKey(tableId))
        return tableId;
    return tableId.trimmed().isEmpty() ? sessionName : tableId;
}

// Ends at whichever comes first: the timeout, or a snapshot in which the player holds no seat. It
// does not report which one it was, as the caller goes on either way.
Engine::Routine TableLeaveButtonBinder::WaitForOfficialLeaveApplied(Engine::Runtime* runtime, int playerRefId,
                                                                    QString userId, double timeoutSeconds,
                                                                    bool backendConfirmedLeave)
{
    const double start = runtime->GetClock().RealTime();
    // The caller has marked the leave just before, so the first repeat comes one delay later.
    double nextResendAt = start + BackendLeaveRetryDelaySeconds;
    for (;;)
    {
        const double now = runtime->GetClock().RealTime();
        if (now - start >= timeoutSeconds)
            co_return;
        OstrelTableSession* session = OstrelTableSession::Instance(*runtime);
        if (now >= nextResendAt)
        {
            if (session)
                session->MarkLocalPlayerLeavingVoluntarily(backendConfirmedLeave);
            // Counted from now rather than from the planned time, so a long frame leads to one
            // repeat and not to several in a row.
            nextResendAt = now + BackendLeaveRetryDelaySeconds;
        }
        const Table::LocalTableState* state = session ? session->State() : nullptr;
        // A missing snapshot or one without seats proves nothing about the leave, so the wait goes
        // on. A player id below 1 likewise never ends it early.
        if (state && !state->seats.empty() && playerRefId >= 1)
        {
            // Either id is enough to count as seated. A blank user id is not compared, because it
            // would match seats whose own user id is empty.
            const bool stillSeated = std::ranges::any_of(state->seats, [&](const Table::TableSeatState& seat) {
                return seat.playerRefId == playerRefId ||
                       (!userId.trimmed().isEmpty() && seat.userId.compare(userId, Qt::CaseInsensitive) == 0);
            });
            if (!stillSeated)
                co_return;
        }
        co_await Engine::NextFrame();
    }
}

Engine::Routine TableLeaveButtonBinder::ShutdownRunnerWithTimeout(Engine::Runtime* runtime,
                                                                  Engine::Handle<Realtime::NetworkSession> runner,
                                                                  double timeoutSeconds)
{
    if (!runner || !runner->IsRunning())
        co_return;
    // Held apart from the runner's handle, because the object has to be destroyed below if the
    // shutdown does not finish in time.
    const Engine::Handle<Engine::Object> object(&runner->GetObject());
    {
        auto shutdown = runner->Shutdown(true, Realtime::ShutdownReason::Ok); // begins now, awaited or not
    }
    const double start = runtime->GetClock().RealTime();
    // Looks at the handles anew on each call. Either the runner or its object being gone counts as
    // finished.
    const auto completed = [&] { return !runner || !object || object->IsDestroyed(); };
    while (!completed() && runtime->GetClock().RealTime() - start < timeoutSeconds)
        co_await Engine::NextFrame();
    // The loop also ends on the timeout, so the result is asked once more; a shutdown that
    // finished on the last frame is not reported as late.
    if (completed())
        co_return;
    Diagnostic(*runtime, Engine::FormatText("table_leave_runner_shutdown_timeout seconds={0}", timeoutSeconds));
    runtime->GetLog().Warning("[TableLeave] Runner shutdown timed out; forcing lobby transition.");
    // Removes the runner's object by force, so that a stuck connection is not carried into the
    // lobby.
    if (Engine::Object* kept = object.Get(); kept && !kept->IsDestroyed())
        runtime->Destroy(*kept);
}

// ---- The forced return

void TableLeaveButtonBinder::ScheduleForcedLobbyReturn(Engine::Runtime& runtime, const QString& reason)
{
    // A persistent object survives the scene change, which would otherwise take this routine away
    // with the table. Each call makes its own object.
    runtime.CreatePersistentObject(QString::fromLatin1(ForcedLobbyReturn::ObjectName))
        .AddComponent<ForcedLobbyReturn>()
        .Begin(reason);
}

void TableLeaveButtonBinder::ForcedLobbyReturn::Begin(QString reason)
{
    _reason = std::move(reason);
    // A table that the player asks for meanwhile must not be taken away again by this return.
    Engine::Runtime& runtime = GetRuntime();
    // Registered under this component's identity, which OnDestroy uses to remove it. The handler
    // captures the runtime and not the component, and it cancels all pending returns, including
    // this one.
    OstrelTableLauncher::PlayerAskedForTable(runtime).Add(Engine::HandlerId(this),
                                                          [&runtime] { CancelPending(runtime); });
    StartRoutine(ReturnRoutine(this));
}

void TableLeaveButtonBinder::ForcedLobbyReturn::OnDestroy()
{
    OstrelTableLauncher::PlayerAskedForTable(GetRuntime()).Remove(Engine::HandlerId(this));
}

Engine::Routine TableLeaveButtonBinder::ForcedLobbyReturn::ReturnRoutine(Engine::Handle<ForcedLobbyReturn> self)
{
    // CancelPending can stop the routine during this wait; everything after it runs only when no
    // table was asked for in the meantime.
    co_await Engine::WaitRealtime(ForceLobbyReturnDelaySeconds);
    Engine::Runtime& runtime = self->GetRuntime();
    // Repeats the clearing at the end of LeaveRoutine for the case that the road never got there;
    // otherwise the leave button would stay blocked.
    StaticsOf(runtime).globalLeaveInProgress = false;
    ResetLocalTable(runtime);
    TableWaitingRoomUI::ClearPrimedPlayers(runtime);
    SuppressReturnsAfterLeave(runtime);
    // When the normal road has already reached the main menu, only the resets are repeated and the
    // scene is not loaded a second time.
    if (runtime.ActiveScene().Name() != TableSceneObjects::MainMenuSceneName)
    {
        Diagnostic(runtime, u"table_leave_force_lobby_return reason="_s + self->_reason);
        runtime.LoadScene(TableSceneObjects::MainMenuSceneName.toString());
    }
    // Ends the pending state for IsPending, and through OnDestroy takes the handler off the
    // launcher's event.
    runtime.Destroy(self->GetObject());
}

void TableLeaveButtonBinder::ForcedLobbyReturn::CancelPending(Engine::Runtime& runtime)
{
    bool cancelled = false;
    // A destroyed component may still be found, so it is passed over here; it would otherwise
    // count as a cancelled return and clear the flag.
    for (ForcedLobbyReturn* pending : runtime.FindComponents<ForcedLobbyReturn>(true))
        if (!pending->IsDestroyed() && !pending->GetObject().IsDestroyed())
        {
            // Stopped before the object is destroyed, so the return cannot take another step and
            // load the main menu over the new table.
            pending->StopAllRoutines();
            runtime.Destroy(pending->GetObject());
            cancelled = true;
        }
    // The leave it belonged to has reached the lobby, or its scene is gone: nothing of it runs any more.
    if (cancelled)
        StaticsOf(runtime).globalLeaveInProgress = false;
}

// Applies the same test as CancelPending: a return whose component or object is already destroyed
// is no longer pending.
bool TableLeaveButtonBinder::ForcedLobbyReturn::IsPending(Engine::Runtime& runtime)
{
    for (ForcedLobbyReturn* pending : runtime.FindComponents<ForcedLobbyReturn>(true))
        if (!pending->IsDestroyed() && !pending->GetObject().IsDestroyed())
            return true;
    return false;
}

} // namespace Velkaro::UI
