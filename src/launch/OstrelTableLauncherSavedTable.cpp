// The saved table: the return to it (from the lobby, the waiting room or the table scene itself), its
// leave from the lobby, the automatic re-entry when the table scene loads without a table, the recovery
// after a lost link, and the clean-up and exit that end a failed road.

#include "account/GameSession.h"
#include "backend/records/TableRecords.h"
#include "engine/core/Runtime.h"
#include "launch/LauncherReplies.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/OstrelTableLauncherStatics.h"
#include "launch/RoomNames.h"
#include "launch/ScopeExit.h"
#include "realtime/NetworkSession.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <exception>

namespace Velkaro::OstrelTable
{

using Realtime::NetworkSession;
using Realtime::ShutdownReason;

void OstrelTableLauncher::ReturnToSavedTableFromLobby()
{
    // Comes before the road, whose early checks include the reconnect suppression. The return from
    // the current scene makes no such call, so the automatic returns still stop at that check.
    OnPlayerAskedForTable();
    StartRoutine(ReturnRoad());
}

void OstrelTableLauncher::ReturnToSavedTableFromCurrentScene()
{
    if (_isStarting)
        return;
    Runtime().GetLog().Info("[OstrelTable] Return to saved table requested from current table scene.");
    // The automatic roads keep to the reconnect suppression, which a leave has just set.
    StartRoutine(ReturnRoad());
}

// The frame around every return to a saved table: it turns away what must not run, marks the
// return as in progress, runs the steps, and tidies up however they end. RunReturnSteps does the
// actual work.
Engine::Routine OstrelTableLauncher::ReturnRoad()
{
    Engine::Runtime& runtime = Runtime();
    LauncherScreens& screens = LauncherScreens::Of(runtime);
    const App::GameSession* session = Session();
    const QString savedRoom = session ? session->LastRoomName() : QString();
    // A tournament recovery that takes the room over replaces this road. It is asked before any
    // flag is set, so nothing has to be undone here.
    if (screens.TryRecoverTournamentConnection(runtime, savedRoom))
        co_return;
    if (_savedReturnInProgress || _isStarting)
    {
        Emit(Engine::FormatText("return_lobby_ignored_busy isStarting={0} returnInProgress={1}", _isStarting,
                                _savedReturnInProgress));
        // The attempt is reported as finished even though it was turned away, so that the screens
        // which asked are not left waiting. The running road and its flags are not touched.
        screens.NotifyReturnAttemptFinished(runtime);
        co_return;
    }
    if (IsReconnectSuppressed())
    {
        Emit(QStringLiteral("return_lobby_ignored_reconnect_suppressed"));
        screens.NotifyReturnAttemptFinished(runtime);
        // A suppressed return may have been asked from a table scene that has no table; without
        // this step the player would stay there.
        LeaveDeadTableScene();
        co_return;
    }

    _savedReturnInProgress = true;
    bool completed = false;
    // Runs on each way out from here, including the destruction of the routine while it waits. In
    // that last case completed is still false, so only the launcher's own fields are reset and no
    // screen or scene is touched.
    const ScopeExit finish([this, &completed] {
        // Has to be cleared before LeaveDeadTableScene below, which does nothing while a return is
        // in progress.
        _savedReturnInProgress = false;
        _pendingEntryFee = 0; // the fee of this saved table must not reach a later free start
        if (completed)
        {
            LauncherScreens::Of(Runtime()).NotifyReturnAttemptFinished(Runtime());
            LeaveDeadTableScene();
        }
    });
    try
    {
        co_await RunReturnSteps();
    }
    catch (const std::exception& error)
    {
        runtime.GetLog().Warning("[OstrelTable] Return to saved table failed: {0}", error.what());
    }
    // Reached after success and after a caught exception alike: a failed return also has to
    // release the screens and leave an empty table scene.
    completed = true;
}

// Decides between three outcomes for a saved dedicated table: the backend confirms it and it is
// entered, the backend says that it is gone and it is forgotten, or the answer is unclear and it
// is kept for another try. With no saved dedicated table, the backend's active table is tried
// instead.
Engine::Routine OstrelTableLauncher::RunReturnSteps()
{
    Engine::Runtime& runtime = Runtime();
    App::GameSession* session = Session();
    const std::optional<TableRoomNames::SavedTable> saved = TableRoomNames::TryGetSavedTable(session);
    if (!saved || !TableRoomNames::IsDedicatedTableRoom(saved->gameMode, saved->roomName))
    {
        co_await ReturnToActiveTable();
        co_return;
    }

    const TarneebGameMode mode = saved->gameMode;
    const QString room = saved->roomName;
    Emit(Engine::FormatText("return_lobby_saved_begin mode={0} room={1}", mode, room));
    // Set from the local settings before the request, since EnterConfirmedTable chooses its road
    // by this fee. ReturnRoad sets it back to 0 at the end.
    _pendingEntryFee = TableRoomNames::ResolveSavedEntryFee(runtime.GetSettings(), room);
    JoinReply reply;
    co_await RequestReconnectSavedFreeTable(room, &reply);
    const QString backendRoom = LauncherReplies::ResolveProductionRoomName(reply ? &*reply : nullptr);
    // The room in the answer has to be the one asked for. If room A was requested and the answer
    // names room B, B is not entered here, and the checks below decide what happens to the saved
    // entry.
    if (!backendRoom.trimmed().isEmpty() && backendRoom == room)
    {
        const QString status = LauncherReplies::ResolveTableStatus(&*reply);
        Emit(QStringLiteral("return_lobby_saved_confirmed room=") + room + QStringLiteral(" status=") + status);
        // For a tournament room a positive fee from the backend wins over the remembered one and
        // replaces it. With 500 remembered and 1000 in the answer, 1000 is used and stored; with 0
        // or no data in the answer, 500 stays.
        if (TableRoomNames::IsDedicatedTournamentTableRoom(mode, room) && reply->data && reply->data->entryFee > 0)
        {
            _pendingEntryFee = reply->data->entryFee;
            TableRoomNames::RememberTournamentEntryFee(runtime.GetSettings(), room, _pendingEntryFee);
        }
        co_await EnterConfirmedTable(mode, room, *reply);
        co_return;
    }
    const QString error = _lastSavedTableReconnectError.value_or(QString());
    // A closed table has nothing to return to, so the saved entry is cleared and the road ends
    // without looking for another table.
    if (LauncherReplies::IsClosedTableReconnectError(_lastSavedTableReconnectError))
    {
        Emit(QStringLiteral("return_lobby_saved_closed room=") + room + QStringLiteral(" error=") + error);
        runtime.GetLog().Warning(
            "[OstrelTable] Saved table is closed on backend; clearing local return prompt. Room={0}", room);
        ExitTableSceneAfterTerminalReconnect(QStringLiteral("saved_table_closed"));
        co_return;
    }
    // Here the table may live on, but without this player. The saved entry is cleared, and the
    // player may still hold a seat elsewhere, which is why the active table is asked for next.
    if (LauncherReplies::IsStaleSavedTableReconnectError(_lastSavedTableReconnectError))
    {
        Emit(QStringLiteral("return_lobby_saved_stale room=") + room + QStringLiteral(" error=") + error);
        runtime.GetLog().Warning("[OstrelTable] Saved table no longer contains this player; clearing stale local "
                                 "prompt and checking active table. Room={0}",
                                 room);
        ExitTableSceneAfterTerminalReconnect(QStringLiteral("saved_table_stale"));
        if (IsTableSceneActive())
            co_return; // the lobby is loading
        co_await ReturnToActiveTable();
        co_return;
    }
    // Any other failure, such as a lost connection, proves nothing about the seat. The saved entry
    // is left alone, and ReturnRoad then takes the player out of a table scene that has no table.
    runtime.GetLog().Warning("[OstrelTable] Saved table reconnect was not confirmed; keeping saved room for retry. "
                             "Room={0}",
                             room);
    Emit(QStringLiteral("return_lobby_saved_not_confirmed room=") + room + QStringLiteral(" backendRoom=") +
         backendRoom + QStringLiteral(" error=") + error);
}

// Finds a table without relying on a saved dedicated room. The backend's active table comes first;
// failing that, a saved table that the backend did not report is tried through the start road;
// failing both, the local state is cleared.
Engine::Routine OstrelTableLauncher::ReturnToActiveTable()
{
    Engine::Runtime& runtime = Runtime();
    JoinReply reply;
    co_await RequestActiveProductionTable(&reply);
    const QString room = LauncherReplies::ResolveProductionRoomName(reply ? &*reply : nullptr);
    if (room.trimmed().isEmpty())
    {
        if (const std::optional<TableRoomNames::SavedTable> saved = TableRoomNames::TryGetSavedTable(Session()))
        {
            // A table hosted on a device, which the backend does not know.
            Emit(Engine::FormatText("return_lobby_legacy_saved mode={0} room={1}", saved->gameMode, saved->roomName));
            _pendingEntryFee = TableRoomNames::ResolveSavedEntryFee(runtime.GetSettings(), saved->roomName);
            // A new table may be created after a failed reconnect only for a free, device-hosted
            // one. A fee of 0 with such a room gives true; a fee of 50 gives false, so a paid
            // return cannot end at a fresh table.
            const bool createAllowed =
                _pendingEntryFee < 1 && !TableRoomNames::IsDedicatedTableRoom(saved->gameMode, saved->roomName);
            co_await StartRoad(saved->gameMode, createAllowed, true);
            co_return;
        }
        Emit(QStringLiteral("return_lobby_no_saved_table"));
        ExitTableSceneAfterTerminalReconnect(QStringLiteral("no_saved_or_active_table"));
        co_return;
    }
    // A mode text that cannot be parsed counts as TrixComplex. The room is then checked against
    // that mode just below.
    const TarneebGameMode mode = TableRoomNames::ParseGameMode(reply->gameMode, TarneebGameMode::TrixComplex);
    const QString status = LauncherReplies::ResolveTableStatus(&*reply);
    Emit(Engine::FormatText("return_lobby_active_found mode={0} room={1} status={2}", mode, room, status));
    // For a mode that is played on dedicated tables, a room that is not a dedicated one is
    // refused, and the saved table is cleared with it.
    if (TableRoomNames::IsDedicatedTableMode(mode) && !TableRoomNames::IsDedicatedTableRoom(mode, room))
    {
        runtime.GetLog().Warning("[OstrelTable] Ignored non-production active room from backend: {0}", room);
        ExitTableSceneAfterTerminalReconnect(QStringLiteral("ignored_non_production_active_room"));
        co_return;
    }
    // Missing data and a negative fee both become 0, which EnterConfirmedTable takes as a free
    // table.
    _pendingEntryFee = std::max(0, reply->data ? reply->data->entryFee : 0);
    TableRoomNames::RememberTournamentEntryFee(runtime.GetSettings(), room, _pendingEntryFee);
    co_await EnterConfirmedTable(mode, room, *reply);
}

Engine::Routine OstrelTableLauncher::EnterConfirmedTable(TarneebGameMode mode, QString room,
                                                         Backend::GameTableJoinResponseDto reply)
{
    // Saved before the start road below, which is told to reconnect to the saved room.
    if (App::GameSession* session = Session())
        session->SetLastTable(mode, room);
    PrimeWaitingRoom(reply);
    // Only a paid table that is not yet playing takes the waiting scene. A fee of 200 with a
    // waiting table goes there; a fee of 200 with a table in play, or a fee of 0, goes on to the
    // start road.
    if (_pendingEntryFee > 0 && !LauncherReplies::IsPlayingTableResponse(&reply))
    {
        Engine::Runtime& runtime = Runtime();
        // Mode and fee are handed to the table session before the scene is entered, because this
        // branch returns without running the start road.
        OstrelTableSession::SelectGameMode(runtime, mode);
        OstrelTableSession::SetSelectedEntryFee(runtime, _pendingEntryFee);
        // The true asks the scene to skip its automatic reconnect: the table has not started, so
        // there is no link to restore yet.
        EnterBackendWaitingTableScene(room, true, QStringLiteral("paid_waiting_table_scene_enter"));
        co_return;
    }
    // The false forbids creating a table if the reconnect fails: the player has a seat already,
    // and a new table would put them somewhere else.
    co_await StartRoad(mode, false, true);
}

// ---- The lobby leave

void OstrelTableLauncher::LeaveSavedTableFromLobby()
{
    StartRoutine(LobbyLeave());
}

// A dedicated table is left by a backend request alone, with no network session. A device-hosted
// one can only be left from inside, so it is joined again first.
Engine::Routine OstrelTableLauncher::LobbyLeave()
{
    Engine::Runtime& runtime = Runtime();
    const std::optional<TableRoomNames::SavedTable> saved = TableRoomNames::TryGetSavedTable(Session());
    if (!saved)
        co_return;
    if (TableRoomNames::IsDedicatedTableRoom(saved->gameMode, saved->roomName))
    {
        // The request reports no result, so the saved table is forgotten locally whether or not
        // the backend confirmed the leave.
        co_await RequestLeaveSavedFreeTable(saved->roomName);
        ForgetTableForLobby();
        co_return;
    }
    // A table hosted on a device: rejoin it only to hand the seat to a bot. The rejoin never creates a
    // table, or the leave would seat the player at a new one.
    _pendingEntryFee = TableRoomNames::ResolveSavedEntryFee(runtime.GetSettings(), saved->roomName);
    co_await StartRoad(saved->gameMode, false, true);
    // Started even if the rejoin failed; the routine checks for a running session itself and then
    // only forgets the saved table.
    StartRoutine(LeaveSavedTableAfterReconnect(saved->roomName));
}

Engine::Routine OstrelTableLauncher::LeaveSavedTableAfterReconnect(QString expectedRoomName)
{
    Engine::Runtime& runtime = Runtime();
    NetworkSession* tableRunner = OstrelTableSession::Ensure(runtime).Runner();
    // The table session's runner is preferred, with the launcher's own as the fallback. It is held
    // by a handle because the session may end during the wait further down.
    const Engine::Handle<NetworkSession> runner(tableRunner ? tableRunner : _runner.Get());
    if (!runner || !runner->IsRunning())
    {
        if (App::GameSession* session = Session())
            session->ClearLastTable();
        co_return;
    }
    // Connected to a different room, the leave is dropped: going on would give up the seat at a
    // table that the player did not ask to leave.
    if (!expectedRoomName.trimmed().isEmpty() && runner->SessionName() != expectedRoomName)
    {
        runtime.GetLog().Warning("[OstrelTable] Leave saved table skipped: connected room mismatch. Expected={0}, "
                                 "Current={1}",
                                 expectedRoomName, runner->SessionName());
        co_return;
    }
    // The leave is marked while the link is still up, and the two seconds after it give the mark
    // time to reach the table. Shutting down at once could look like a lost link instead of a
    // leave.
    OstrelTableSession::Ensure(runtime).MarkLocalPlayerLeavingVoluntarily(false);
    co_await Engine::WaitRealtime(2);
    // Tested again after the wait, as the session may have ended on its own by then.
    if (runner && runner->IsRunning())
        co_await ShutDown(runner);
    ForgetTableForLobby();
}

// Clears the three places that remember a table: the account session's last table, the registered
// authority and the table session. The scene is loaded last, and only if the lobby is not already
// showing.
void OstrelTableLauncher::ForgetTableForLobby()
{
    Engine::Runtime& runtime = Runtime();
    if (App::GameSession* session = Session())
        session->ClearLastTable();
    TableAuthorityState::RegisterInstance(runtime, nullptr);
    OstrelTableSession::Ensure(runtime).ResetForFreshTable();
    if (!IsLobbyActive())
        runtime.LoadScene(mainMenuSceneName);
}

// ---- The automatic re-entry in the table scene

void OstrelTableLauncher::TryAutoReconnectForTableScene()
{
    if (_isStarting || _tableSceneReconnectStarted || !IsTableSceneActive() || IsReconnectSuppressed())
        return;
    // Set before the routine starts, so that a second call finds it and does not start another
    // reconnect. The routine itself does not clear it when it gives up.
    _tableSceneReconnectStarted = true;
    StartRoutine(AutoReconnectForTableSceneRoutine());
}

// Decides whether a table scene that has just loaded should go back to its table. Each wait is
// followed by a new look at the scene, since the player may have left it meanwhile, and the real
// return is handed to ReturnToSavedTableFromCurrentScene.
Engine::Routine OstrelTableLauncher::AutoReconnectForTableSceneRoutine()
{
    Engine::Runtime& runtime = Runtime();
    co_await Engine::NextFrame();
    co_await Engine::WaitRealtime(0.25);
    if (!IsTableSceneActive())
        co_return;
    // After a restart the sign-in may still be running, so it gets up to three seconds. The
    // session is fetched anew in each frame, because it may not exist yet when the loop begins.
    const double signInDeadline = Now() + 3;
    while (!(Session() && Session()->IsLoggedIn()) && Now() < signInDeadline && IsTableSceneActive())
        co_await Engine::NextFrame();
    if (!IsTableSceneActive())
        co_return;
    const App::GameSession* session = Session();
    if (!session || !session->IsLoggedIn())
    {
        runtime.GetLog().Warning("[OstrelTable] Table scene auto-reconnect skipped: no login session.");
        co_return;
    }
    const QString room = session->LastRoomName();
    // Without a saved room there is no table that this scene could show, so the player is sent to
    // the lobby.
    if (room.trimmed().isEmpty())
    {
        Emit(QStringLiteral("table_scene_auto_reconnect_skipped_no_saved_room"));
        runtime.GetLog().Info("[OstrelTable] Table scene auto-reconnect skipped: no saved room.");
        ExitTableSceneAfterTerminalReconnect(QStringLiteral("table_scene_no_saved_room_on_resume"));
        co_return;
    }
    // Checked before the allowance below, so that a table still waiting for its players does not
    // use up the allowance.
    if (StaticsOf(runtime).paidWaitingTableSceneMode)
    {
        runtime.GetLog().Info("[OstrelTable] Table scene auto-reconnect skipped while paid table is still waiting.");
        Emit(QStringLiteral("paid_waiting_table_scene_auto_reconnect_skipped room=") + room);
        co_return;
    }
    LauncherScreens& screens = LauncherScreens::Of(runtime);
    // A reconnect display that was already requested is reason enough to go on and leaves the
    // allowance unspent. Otherwise the allowance is needed, and consuming it keeps a mere load of
    // the scene from joining a table.
    if (screens.IsReconnectDisplayRequested(runtime))
    {
        screens.ShowReconnectingUntilReady(runtime, 20, 1);
        Emit(QStringLiteral("table_scene_auto_reconnect_from_reconnect_panel room=") + room);
    }
    else if (!ConsumeTableSceneAutoReconnectAllowance())
    {
        runtime.GetLog().Info("[OstrelTable] Table scene auto-reconnect skipped: no explicit return request.");
        Emit(QStringLiteral("table_scene_auto_reconnect_skipped_no_explicit_request room=") + room);
        co_return;
    }
    // A running session needs no new join; it is only asked to give the player the seat back.
    const NetworkSession* running = OstrelTableSession::Ensure(runtime).Runner();
    if (running && running->IsRunning())
    {
        runtime.GetLog().Info("[OstrelTable] Table scene already has a running runner; requesting return to seat.");
        OstrelTableSession::Ensure(runtime).RequestReturnToTable();
        co_return;
    }
    runtime.GetLog().Info("[OstrelTable] Auto reconnecting to saved table from table scene.");
    ReturnToSavedTableFromCurrentScene();
}

// Static, since the scene hook may ask before a launcher exists; with none the answer is no. The
// scene name is compared with the launcher's designed field, so a renamed table scene has to be
// changed there too.
bool OstrelTableLauncher::ShouldAutoReconnectFromTableScene(Engine::Runtime& runtime, const Engine::Scene& scene)
{
    const OstrelTableLauncher* launcher = Instance(runtime);
    return launcher && scene.Name() == launcher->tableSceneName && !IsReconnectSuppressedNow(runtime);
}

// ---- Disconnects

void OstrelTableLauncher::OnRunnerEnded(NetworkSession& runner, ShutdownReason reason, bool shutdown)
{
    // Both the disconnect and the shutdown callback end here, with shutdown telling them apart.
    // The checks run from the special cases to the general one: tournament, refusal, waiting
    // winner, finished game, and last the reconnect after a lost link.
    Engine::Runtime& runtime = Runtime();
    if (shutdown)
        runtime.GetLog().Warning("[OstrelTable] Runner shutdown. Reason={0}", reason);
    else
        runtime.GetLog().Warning("[OstrelTable] Disconnected: {0}", reason);
    const App::GameSession* session = Session();
    // The ended session's own name comes first. If it is blank, the saved room stands in, so that
    // the tournament test and the refusal count still have a room to work with.
    const QString room = !runner.SessionName().trimmed().isEmpty() ? runner.SessionName()
                         : session                                 ? session->LastRoomName()
                                                                   : QString();
    LauncherScreens& screens = LauncherScreens::Of(runtime);
    const bool tournament =
        TableRoomNames::IsDedicatedTournamentTableRoom(OstrelTableSession::SelectedGameMode(runtime), room);
    // For a tournament, the end of a session that the launcher no longer holds says nothing about
    // the current match, and must not start a recovery against it.
    if (tournament &&
        (&runner != _runner.Get() || IsReconnectSuppressed() || screens.IsTournamentReturningToLobby(runtime)))
        return;
    // NoteRefusal changes the count, so the order of this condition matters: it is called only for
    // a disconnect with the ServerLogic reason. A shutdown that follows the same close is not
    // counted a second time.
    const bool refused = !shutdown && reason == ShutdownReason::ServerLogic && NoteRefusal(room);
    // Counted before the tournament's recovery takes a match over: it would rejoin at once, and a seat
    // that went to a bot on the player's own leave turns every return away.
    if (tournament && refused)
    {
        // Set before the routine starts, because LeaveRefusingTable compares its room with this
        // field to choose the tournament's way out.
        _refusedTournamentRoom = room;
        _disconnectRecoveryRoutine = StartRoutine(LeaveRefusingTable(room));
        return;
    }
    // A tournament session that shut down with Ok ended normally, so it needs no recovery even
    // when the screens did not take it over.
    if (tournament &&
        (screens.TryRecoverTournamentConnection(runtime, room) || (shutdown && reason == ShutdownReason::Ok)))
        return;
    if (screens.IsTournamentWinnerWaiting(runtime))
    {
        runtime.GetLog().Info(shutdown ? "[Tournament] Preliminary runner stopped while the winner is waiting; keeping "
                                         "the final-wait screen active."
                                       : "[Tournament] Preliminary runner disconnected while the winner is waiting; "
                                         "keeping the final-wait screen active.");
        return;
    }
    if (refused && IsTableSceneActive())
    {
        _disconnectRecoveryRoutine = StartRoutine(LeaveRefusingTable(room));
        return;
    }
    // The reason is matched by its name, so each reason whose name contains Timeout or ServerLogic
    // counts as a lost link. Other reasons start no reconnect here.
    const QString name = QString::fromLatin1(Realtime::EnumName(reason));
    const bool lostLink =
        name.contains(u"Timeout", Qt::CaseInsensitive) || name.contains(u"ServerLogic", Qt::CaseInsensitive);
    // A finished game's room may close with it: the game-over view takes the player to the lobby, and
    // there is no table to come back to.
    const OstrelTable::TarneebGameState* game = OstrelTableSession::Ensure(runtime).GameState();
    if (lostLink && game && game->gamePhase == GamePhase::GameOver)
    {
        runtime.GetLog().Info("[OstrelTable] The table's room ended after its game was over; no reconnect.");
        return;
    }
    // The running check keeps a second report of the same loss from scheduling another recovery
    // during the first one's wait.
    if (lostLink && IsTableSceneActive() && !_disconnectRecoveryRoutine.IsRunning())
        _disconnectRecoveryRoutine = StartRoutine(ReconnectToTableAfterTimeoutDisconnect(name));
}

Engine::Routine OstrelTableLauncher::ReconnectToTableAfterTimeoutDisconnect(QString reason)
{
    Engine::Runtime& runtime = Runtime();
    runtime.GetLog().Warning("[OstrelTable] Disconnect recovery scheduled for table reconnect. Reason={0}", reason);
    co_await Engine::WaitRealtime(1);
    // Lets go of the routine's own reference once the wait is over, so that a further disconnect
    // can schedule a new recovery.
    _disconnectRecoveryRoutine = {};
    LauncherScreens& screens = LauncherScreens::Of(runtime);
    // Checked again because a leave or a tournament result may have come during the one-second
    // wait.
    if (IsReconnectSuppressed() || screens.IsTournamentWinnerWaiting(runtime))
        co_return;
    const App::GameSession* session = Session();
    if (screens.TryRecoverTournamentConnection(runtime, session ? session->LastRoomName() : QString()))
        co_return;
    // The false keeps the last table, which the return below needs. What is dropped is the state
    // of the dead session.
    ClearLocalOstrelState(false);
    if (IsTableSceneActive())
        ReturnToSavedTableFromCurrentScene();
}

// A seat that went to a bot on a leave that the backend never heard of: the backend still seats the
// player there and sends every return back to it, and the table turns the player away each time.
bool OstrelTableLauncher::NoteRefusal(const QString& room)
{
    // A bind time of -1 means that no session was bound, so nothing counts. Bound at 100 and
    // closed at 103 is within 5 seconds and counts as a refusal; closed at 160 it does not.
    const bool atOnce = _runnerBoundAt >= 0 && Now() - _runnerBoundAt < RefusedWithinSeconds;
    // Counts refusals in a row for one room. Three quick closes by room A give 1, 2 and 3, and the
    // third returns true; a quick close by room B after two by A starts again at 1, and a late
    // close sets 0.
    _refusals = atOnce ? (room == _refusingRoom ? _refusals + 1 : 1) : 0;
    _refusingRoom = room;
    return _refusals >= RefusalsBeforeLeaving;
}

Engine::Routine OstrelTableLauncher::LeaveRefusingTable(QString room)
{
    Runtime().GetLog().Warning("[OstrelTable] The table turned the player away {0} times; leaving it. Room={1}",
                               _refusals, room);
    // Reset after the log line has used it, so that a later table starts with a clean count.
    _refusals = 0;
    if (room == _refusedTournamentRoom)
    {
        // A tournament's seat is not the backend's to give up. The entry that was turned away ends first,
        // or it would save the room again as its start comes back.
        while (IsConnectionOperationInProgress())
            co_await Engine::NextFrame();
    }
    else
        co_await RequestLeaveSavedFreeTable(room);
    // Cleared before the exit, as this routine's work as a recovery is done. The exit then forgets
    // the saved room, so the lobby does not offer the refusing table again.
    _disconnectRecoveryRoutine = {};
    ExitTableSceneAfterTerminalReconnect(QStringLiteral("table_refused_player"));
}

// ---- Clean-up

void OstrelTableLauncher::ClearLocalOstrelState(bool clearLastTable, bool hideSearchingPanel)
{
    Engine::Runtime& runtime = Runtime();
    // Stopped first: a delayed change to the table scene could otherwise still run after the
    // table's state is gone.
    StopTableSceneTransition();
    if (clearLastTable)
        if (App::GameSession* session = Session())
            session->ClearLastTable();
    // Only the launcher's reference is dropped; no shutdown is requested here. A caller that needs
    // the session ended has to do that itself beforehand.
    _runner = {};
    _confirmedJoinedRoomName.clear();
    TableAuthorityState::RegisterInstance(runtime, nullptr);
    OstrelTableSession::Ensure(runtime).ResetForFreshTable();
    if (hideSearchingPanel)
        SetFreeSearchingPanelVisible(false);
    runtime.GetLog().Info("[OstrelTable] Cleared local Ostrel table state after failed/disconnected runner.");
}

void OstrelTableLauncher::ExitTableSceneAfterTerminalReconnect(const QString& reason)
{
    Engine::Runtime& runtime = Runtime();
    // Written before the clean-up, so that it names the scene in which the road failed and not the
    // lobby.
    Emit(QStringLiteral("table_scene_exit_after_terminal_reconnect reason=") + reason + QStringLiteral(" scene=") +
         runtime.ActiveScene().Name());
    // The true also forgets the last table, so this exit is for tables that cannot be returned to.
    // LeaveDeadTableScene is the exit that keeps it.
    ClearLocalOstrelState(true);
    LauncherScreens::Of(runtime).SuppressReturnPromptBriefly(runtime, 30);
    LoadLobbyIfInTableScene();
}

void OstrelTableLauncher::LeaveDeadTableScene()
{
    Engine::Runtime& runtime = Runtime();
    // A start, a return or a scene load under way may still bring a table, so the scene is left
    // alone until they are over.
    if (!IsTableSceneActive() || _isStarting || _savedReturnInProgress || runtime.PendingSceneLoad())
        return;
    // An empty-looking scene is still in use while a session runs, a paid table waits for its
    // players, or a waiting room holds the player. Only without all three is the lobby loaded.
    const NetworkSession* running = OstrelTableSession::Ensure(runtime).Runner();
    if ((running && running->IsRunning()) || StaticsOf(runtime).paidWaitingTableSceneMode ||
        LauncherScreens::Of(runtime).IsAnyWaitingRoomHoldingPlayer(runtime))
        return;
    runtime.GetLog().Warning("[OstrelTable] No table to show after the return; back to the lobby, keeping the saved "
                             "table.");
    Emit(QStringLiteral("table_scene_exit_without_table"));
    runtime.LoadScene(mainMenuSceneName);
}

} // namespace Velkaro::OstrelTable
