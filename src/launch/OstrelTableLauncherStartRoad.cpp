// The one start road of free, paid and saved tables: the busy and sign-in checks, the reconnect to a
// saved room, the shutdown of a leftover session, the backend's table with its capacity wait, the
// checks of the room it names, the waiting room, the client join with its retries, the delayed load of
// the table scene, and the clean-up that ends every start.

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
#include "table/session/OstrelTableSession.h"

#include <exception>

namespace Velkaro::OstrelTable
{

using Realtime::PeerMode;

// The busy check has to come before the fee is cleared: a paid road already under way still reads
// _pendingEntryFee in StartDedicatedRunnerWithRetry, and zeroing it here would switch off its
// check that the room is a paid one.
void OstrelTableLauncher::StartOstrelTable(TarneebGameMode gameMode)
{
    if (_isStarting)
        return;
    OnPlayerAskedForTable();
    _pendingEntryFee = 0; // a free start never charges, whatever an earlier road left behind
    StartRoutine(StartRoad(gameMode, true, false));
}

// A named table keeps the gameMode that was passed in. Without one, the mode selected in the
// session replaces it when there is one. A key of only spaces is trimmed to empty and stored as no
// key, so the backend request then carries an empty string.
void OstrelTableLauncher::StartPaidOstrelTable(TarneebGameMode gameMode, int entryFee, QString preferredTableKey)
{
    const App::GameSession* session = Session();
    // This path leaves the fee and key members alone and still starts the road, because StartRoad
    // is what reports the refusal: a missing login raises the ended event with false, while a busy
    // launcher just returns.
    if (_isStarting || !session || !session->IsLoggedIn())
    {
        // Refused at once by the road; the running start keeps its own fee and key.
        StartRoutine(StartRoad(gameMode, true, false));
        return;
    }
    OnPlayerAskedForTable();
    const QString key = preferredTableKey.trimmed();
    _preferredPaidTableKey = key.isEmpty() ? std::optional<QString>() : std::optional<QString>(key);
    if (key.isEmpty())
        if (const std::optional<TarneebGameMode> selected = session->TryGetSelectedGameMode())
            gameMode = *selected;
    // A negative fee becomes 0, so -5 takes the free branches further down, where the tests are
    // fee >= 1 or fee > 0.
    _pendingEntryFee = std::max(0, entryFee);
    StartRoutine(StartRoad(gameMode, true, false));
}

// Wraps one start: it claims _isStarting, draws a search id, publishes mode and fee, lets
// RunStartSteps do the work and reports through *succeeded. Both public starts pass false for
// allowSavedRoomReconnect, so from them reconnectRoom stays empty and the road goes to a fresh
// table.
Engine::Routine OstrelTableLauncher::StartRoad(TarneebGameMode gameMode, bool allowCreateAfterReconnectFail,
                                               bool allowSavedRoomReconnect)
{
    Engine::Runtime& runtime = Runtime();
    if (_isStarting)
        co_return;
    App::GameSession* session = Session();
    if (!session || !session->IsLoggedIn())
    {
        runtime.GetLog().Warning("[OstrelTable] Cannot enter table without a login session.");
        // Nothing has been claimed yet at this point, so only the panels and the ended event are
        // dealt with; the busy flag and the button are left as they are.
        EndRoadWithoutSuccess();
        co_return;
    }

    _isStarting = true;
    // The id marks this search as the current one. Later steps compare their copy with
    // _searchRequestId after each long wait; if this road holds 7 and the member has become 8, the
    // search has been given up and the road must undo what it gained.
    const int searchId = ++_searchRequestId;
    // Both flags must be declared before finish, which reads them by reference: locals are
    // destroyed in reverse order, so they are still alive when it runs.
    bool succeeded = false;
    bool completed = false;
    // A road ended with its launcher (a scene load, the program's end) only puts its own state back.
    const ScopeExit finish([this, &succeeded, &completed] {
        if (completed)
            FinishStartRoad(succeeded);
        _isStarting = false;
        _pendingEntryFee = 0;
    });
    LauncherScreens::Of(runtime).SuppressReturnPromptBriefly(runtime, TableLaunchReturnPromptSuppressSeconds);
    HideModeChoice();
    SetButtonInteractable(false);

    bool failed = false;
    QString failure;
    try
    {
        std::optional<QString> reconnectRoom;
        if (allowSavedRoomReconnect)
            reconnectRoom = TableRoomNames::TryGetSavedRoomName(gameMode, session);
        Emit(Engine::FormatText(
            "start_table_begin mode={0} createAllowed={1} savedReconnectAllowed={2} hasReconnect={3} "
            "reconnectRoom={4}",
            gameMode, allowCreateAfterReconnectFail, allowSavedRoomReconnect, reconnectRoom.has_value(),
            reconnectRoom.value_or(QString())));
        // Mode and fee must be set before RunStartSteps, since StartFreshTable takes its fee from
        // the table session's selection and not from _pendingEntryFee.
        OstrelTableSession::SelectGameMode(runtime, gameMode);
        OstrelTableSession::SetSelectedEntryFee(runtime, _pendingEntryFee);
        co_await RunStartSteps(gameMode, allowCreateAfterReconnectFail, reconnectRoom, searchId, &succeeded);
    }
    catch (const std::exception& error)
    {
        failed = true;
        failure = QString::fromUtf8(error.what());
    }
    // The clean-up stands outside the catch block because C++ does not allow co_await inside a
    // handler; the handler only records the failure. Resetting succeeded matters when an exception
    // comes after a step had already set it.
    if (failed)
    {
        succeeded = false;
        runtime.GetLog().Error("[OstrelTable] Failed to start Ostrel table: {0}", failure);
        co_await ShutDown(_runner);
        ClearLocalOstrelState(true);
    }
    completed = true;
}

// Tries the cheapest way first: resume a table that already runs, then reconnect to the saved
// room, then ask for a fresh table. *succeeded is written only on success, so a plain co_return
// means the start failed.
Engine::Routine OstrelTableLauncher::RunStartSteps(TarneebGameMode gameMode, bool allowCreateAfterReconnectFail,
                                                   std::optional<QString> reconnectRoom, int searchId, bool* succeeded)
{
    Engine::Runtime& runtime = Runtime();
    if (reconnectRoom && TryResumeRunningTable(gameMode, *reconnectRoom))
    {
        *succeeded = true;
        co_return;
    }
    if (reconnectRoom)
    {
        const QString room = *reconnectRoom;
        const bool dedicated = TableRoomNames::IsDedicatedTableRoom(gameMode, room);
        bool joined = false;
        if (dedicated)
            co_await StartDedicatedRunnerWithRetry(gameMode, room, searchId, &joined);
        else
            co_await StartRunner(gameMode, room, TableRoomNames::ResolveReconnectOstrelMode(gameMode, room), &joined);
        if (joined)
        {
            // Only a dedicated room gets the delayed scene load here. The waiting mode is cleared
            // first, because the player is now connected to the table and no longer waiting for
            // it.
            if (dedicated)
            {
                StaticsOf(runtime).paidWaitingTableSceneMode = false;
                StartTableSceneTransitionAfterRoomReady(room);
            }
            *succeeded = true;
            co_return;
        }
        runtime.GetLog().Warning("[OstrelTable] Could not reconnect to saved room: {0}", room);
        // A reconnect-only start stops before ClearLastTable, so the saved room survives and can
        // be tried again. When creating is allowed, the saved room is dropped and the road goes on
        // to a fresh table.
        if (!allowCreateAfterReconnectFail)
        {
            Emit(QStringLiteral("start_table_reconnect_failed_no_create room=") + room);
            runtime.GetLog().Warning(
                "[OstrelTable] Reconnect-only path failed; keeping saved table for retry. Room={0}", room);
            LoadLobbyIfInTableScene();
            co_return;
        }
        if (App::GameSession* session = Session())
            session->ClearLastTable();
    }
    else
    {
        co_await ShutdownExistingRunnerBeforeFreshStart(true);
    }
    co_await StartFreshTable(gameMode, searchId, succeeded);
}

// Modes without a dedicated table, and Concan in any case, are started here as a shared session.
// The others ask the backend for a seat in a loop that repeats only while the reply says capacity
// is full; every other reply leaves the loop and is checked below.
Engine::Routine OstrelTableLauncher::StartFreshTable(TarneebGameMode gameMode, int searchId, bool* succeeded)
{
    Engine::Runtime& runtime = Runtime();
    if (gameMode == TarneebGameMode::Concan || !TableRoomNames::ShouldUseDedicatedTable(gameMode))
    {
        // Hosted on this device under a fresh name; the table session charges a paid one itself.
        const QString room = TableRoomNames::ResolveFreshRoomName(runtime, gameMode, Pending());
        co_await StartRunner(gameMode, room, PeerMode::Shared, succeeded);
        co_return;
    }

    const int fee = std::max(0, OstrelTableSession::SelectedEntryFee(runtime));
    JoinReply reply;
    for (;;)
    {
        // Checked before each request, so a search cancelled in the meantime does not take another
        // seat that would have to be given back.
        if (searchId != _searchRequestId)
        {
            Emit(Engine::FormatText("start_table_cancelled_before_backend_join mode={0} fee={1}", gameMode, fee));
            co_return;
        }
        Emit(Engine::FormatText("start_table_request_backend_join mode={0} fee={1}", gameMode, fee));
        // Emptied on each pass, so a request that fills in nothing cannot leave the previous
        // round's capacity reply to be read as a new one.
        reply.reset();
        const QString preferredKey = _preferredPaidTableKey.value_or(QString());
        if (fee >= 1)
            co_await RequestPaidTable(gameMode, fee, preferredKey, &reply);
        else
            co_await RequestFreeTable(gameMode, &reply);
        if (searchId != _searchRequestId)
        {
            Emit(Engine::FormatText("start_table_cancelled_after_backend_join mode={0} fee={1}", gameMode, fee));
            // The backend seated (and charged) the player all the same: give that seat up.
            const QString discarded = LauncherReplies::ResolveProductionRoomName(reply ? &*reply : nullptr);
            // A capacity reply holds no seat, so there is nothing to leave. The leave runs as its
            // own routine and this road ends without waiting for it. The name is tested first
            // because *reply may only be read once a reply is known to exist.
            if (!discarded.trimmed().isEmpty() && !LauncherReplies::IsCapacityFullResponse(&*reply))
                StartRoutine(LeaveDiscardedTable(discarded, fee >= 1));
            co_return;
        }
        // From here to the end of the loop the reply is dereferenced without a test, so a null
        // reply must not count as capacity full.
        if (!LauncherReplies::IsCapacityFullResponse(reply ? &*reply : nullptr))
            break;
        const int retry = LauncherReplies::ResolveCapacityRetrySeconds(&*reply);
        runtime.GetLog().Info("[OstrelTable] Table capacity is full. Retrying in {0}s. Mode={1}, Fee={2}, Active={3}, "
                              "Limit={4}",
                              retry, gameMode, fee, reply->activeCount, reply->capacityLimit);
        Emit(Engine::FormatText("table_capacity_full_wait mode={0} fee={1} retry={2} active={3} limit={4}", gameMode,
                                fee, retry, reply->activeCount, reply->capacityLimit));
        bool again = false;
        // The wait reports false when the search was given up. Otherwise the loop starts over with
        // the same search id, mode and fee.
        co_await WaitForCapacityRetry(searchId, retry, fee > 0, &again);
        if (!again)
        {
            Emit(Engine::FormatText("table_capacity_retry_cancelled mode={0} fee={1}", gameMode, fee));
            co_return;
        }
    }

    const QString room = LauncherReplies::ResolveProductionRoomName(reply ? &*reply : nullptr);
    if (room.trimmed().isEmpty())
    {
        // Reads the table key from either nested table of the reply through a member pointer, and
        // gives an empty string when the reply or that table is absent, so the log line can be
        // built from a partial answer.
        const auto key =
            [&reply](const std::optional<Backend::GameTableDto> Backend::GameTableJoinResponseDto::*field) {
                return reply && ((*reply).*field) ? ((*reply).*field)->tableKey : QString();
            };
        runtime.GetLog().Warning("[OstrelTable] Backend did not return a production table room. ok={0}, topTable={1}, "
                                 "topRoom={2}, dataTable={3}, tableTable={4}, status={5}",
                                 reply ? QString::fromLatin1(reply->ok ? "yes" : "no") : QString(),
                                 reply ? reply->tableKey : QString(), reply ? reply->roomName : QString(),
                                 key(&Backend::GameTableJoinResponseDto::data),
                                 key(&Backend::GameTableJoinResponseDto::table), reply ? reply->status : QString());
        co_return;
    }
    if (fee >= 1)
    {
        // The room is checked before the balance, the waiting room and the saved table are
        // touched, so a refused room leaves no trace in the session.
        if (!TableRoomNames::IsDedicatedPaidTableRoom(gameMode, room))
        {
            runtime.GetLog().Error(
                "[OstrelTable] Refusing paid join because backend room is not a paid room. Room={0}, "
                "Fee={1}",
                room, fee);
            Emit(Engine::FormatText("paid_table_room_rejected_not_paid room={0} fee={1}", room, fee));
            co_return;
        }
        // A reply without a balance says nothing about the wallet.
        if (reply->balance)
            if (App::GameSession* session = Session())
                session->SetWalletBalance(*reply->balance);
    }
    PrimeWaitingRoom(*reply);
    // The room is saved before the join for two reasons: a failed join can be retried from it, and
    // TableSceneTransitionAfterRoomReady loads the scene only if the session's last room is still
    // this one.
    if (App::GameSession* session = Session())
        session->SetLastTable(gameMode, room);
    co_await JoinBackendTable(gameMode, room, fee, LauncherReplies::ResolveTableStatus(&*reply), searchId, succeeded);
}

// Chooses by fee and status. Fee 50 with "waiting" enters the waiting scene without connecting;
// fee 50 with "Playing" connects at once, as case is ignored; fee 0 connects in either case and
// shows the waiting room first when the table is not playing yet.
Engine::Routine OstrelTableLauncher::JoinBackendTable(TarneebGameMode gameMode, QString room, int fee, QString status,
                                                      int searchId, bool* succeeded)
{
    Engine::Runtime& runtime = Runtime();
    LauncherScreens& screens = LauncherScreens::Of(runtime);
    const bool playing = status.compare(u"playing", Qt::CaseInsensitive) == 0;
    if (fee >= 1 && !playing)
    {
        // The waiting room polls the backend from the table scene and comes back once the table plays.
        screens.EnsureWaitingRoomInScene(runtime);
        Emit(Engine::FormatText("paid_waiting_room_polling table={0} status={1} requiresDedicated={2}", room, status,
                                true));
        // Counts as success although no session is connected: the seat is held by the backend, and
        // true as the second argument marks the table scene as showing a waiting paid table.
        EnterBackendWaitingTableScene(room, true, QStringLiteral("paid_waiting_table_scene_enter"));
        *succeeded = true;
        co_return;
    }
    if (fee >= 1)
    {
        screens.HoldPaidPreparingPanelUntilGameReady(runtime);
        Emit(QStringLiteral("paid_table_join_returned_playing_join_ostrel table=") + room + QStringLiteral(" status=") +
             status);
    }
    else if (!playing)
    {
        screens.EnsureWaitingRoomInScene(runtime);
        Emit(QStringLiteral("free_waiting_room_wait_for_live_join table=") + room + QStringLiteral(" status=") +
             status);
    }

    bool joined = false;
    co_await StartDedicatedRunnerWithRetry(gameMode, room, searchId, &joined);
    if (joined)
    {
        StaticsOf(runtime).paidWaitingTableSceneMode = false;
        StartTableSceneTransitionAfterRoomReady(room);
        runtime.GetLog().Info("[OstrelTable] Joined production dedicated table. Room={0}", room);
        Emit(QStringLiteral("start_table_dedicated_joined room=") + room);
        *succeeded = true;
        co_return;
    }
    // The join reports false both when its attempts run out and when the search was given up, so
    // the id is compared again to tell them apart. Only a given-up search leaves the seat;
    // otherwise the seat and the saved room are kept.
    if (searchId != _searchRequestId)
    {
        // The player gave the search up while the room was being joined.
        StartRoutine(LeaveDiscardedTable(room, fee >= 1));
        co_return;
    }
    runtime.GetLog().Warning("[OstrelTable] Dedicated room is not live yet. Keeping saved room for retry. Room={0}",
                             room);
    Emit(QStringLiteral("start_table_dedicated_not_live_keep_saved room=") + room);
    ClearLocalOstrelState(false);
}

// The ended event is raised while _isStarting is still true, so a listener that calls a start from
// inside it is turned away as busy. The flag and fee are reset again by the scope guard, which
// does no harm.
void OstrelTableLauncher::FinishStartRoad(bool succeeded)
{
    if (!succeeded)
        EndRoadWithoutSuccess();
    else
        StartRoadEnded(Runtime())(true);
    _isStarting = false;
    SetButtonInteractable(true);
    _pendingEntryFee = 0;
}

// Also called for a missing login, before a road has claimed anything, so it must not touch
// _isStarting, the button or the fee.
void OstrelTableLauncher::EndRoadWithoutSuccess()
{
    SetFreeSearchingPanelVisible(false);
    LauncherScreens::Of(Runtime()).ClearPaidPreparingHold(Runtime());
    StartRoadEnded(Runtime())(false);
}

// Sleeps in short steps so that a cancel is noticed within about a quarter second. A free search
// also ends when its searching panel is hidden; a paid one depends on the search id alone. A retry
// time of 0 or less still waits one second, so the backend is not asked in a tight loop.
Engine::Routine OstrelTableLauncher::WaitForCapacityRetry(int searchRequestId, int retrySeconds, bool paidSearch,
                                                          bool* retry)
{
    const double deadline = Now() + std::max(1, retrySeconds);
    const auto stillWanted = [&] {
        return _searchRequestId == searchRequestId && (paidSearch || IsFreeSearchingPanelVisible());
    };
    while (Now() < deadline)
    {
        if (!stillWanted())
        {
            *retry = false;
            co_return;
        }
        // The last step is shortened to end at the deadline: with 0.1 seconds left it sleeps 0.1,
        // not 0.25.
        co_await Engine::WaitRealtime(std::min(0.25, deadline - Now()));
    }
    *retry = stillWanted();
}

// A searchRequestId below zero means there is no search to cancel; TournamentEntry passes -1.
// *joined becomes true only when a client session started and the search was still wanted
// afterwards.
Engine::Routine OstrelTableLauncher::StartDedicatedRunnerWithRetry(TarneebGameMode gameMode, QString roomName,
                                                                   int searchRequestId, bool* joined)
{
    Engine::Runtime& runtime = Runtime();
    *joined = false;
    // Rests on _pendingEntryFee, which must therefore stay set until the join is over. Tournament
    // entries come through here with a fee of at least 1, so the funded test has to accept their
    // rooms as well as paid ones.
    if (_pendingEntryFee > 0 && !TableRoomNames::IsDedicatedFundedTableRoom(gameMode, roomName))
    {
        runtime.GetLog().Error("[OstrelTable] Refusing paid connection to a room that is not paid. Room={0}, Fee={1}",
                               roomName, _pendingEntryFee);
        co_return;
    }
    const bool tournament = TableRoomNames::IsDedicatedTournamentTableRoom(gameMode, roomName);
    const auto searchGivenUp = [&] { return searchRequestId >= 0 && searchRequestId != _searchRequestId; };
    for (int attempt = 1; attempt <= DedicatedJoinAttempts; ++attempt)
    {
        // The pause comes before each repeat and not after a failure, so the last failed attempt
        // returns without a needless wait.
        if (attempt > 1)
        {
            runtime.GetLog().Info("[OstrelTable] Retrying dedicated room join {0}/{1}. Room={2}", attempt,
                                  DedicatedJoinAttempts, roomName);
            co_await Engine::WaitRealtime(DedicatedJoinRetrySeconds);
        }
        // Asked again on every attempt, the first included, because the match can end, the player
        // can be turned away or another room can be saved during the pauses. The caller must have
        // saved this room in the session beforehand, or the first attempt already stops here.
        if (tournament)
        {
            const App::GameSession* session = Session();
            if (IsReconnectSuppressed() || LauncherScreens::Of(runtime).IsTournamentReturningToLobby(runtime) ||
                !session || session->LastRoomName() != roomName || roomName == _refusedTournamentRoom)
                co_return;
        }
        if (searchGivenUp())
            co_return;
        bool started = false;
        co_await StartRunner(gameMode, roomName, PeerMode::Client, &started);
        if (!started)
            continue;
        // The search can be cancelled while StartRunner is awaited, so a session that did start is
        // shut down again and *joined stays false.
        if (searchGivenUp())
        {
            // The session's start brought the table scene; the room given up takes it away again.
            co_await ShutDownQuietly(_runner);
            ClearLocalOstrelState(false, false);
            LoadLobbyIfInTableScene();
            co_return;
        }
        *joined = true;
        co_return;
    }
}

// Does nothing when the table scene is already shown. An earlier pending transition is stopped
// first, so at most one is waiting, and the launcher's object is kept across loads so that it
// outlives the scene change it triggers.
void OstrelTableLauncher::StartTableSceneTransitionAfterRoomReady(const QString& roomName)
{
    if (IsTableSceneActive() || roomName.trimmed().isEmpty())
        return;
    StopTableSceneTransition();
    Runtime().KeepAcrossLoads(GetObject());
    _tableSceneTransitionRoutine = StartRoutine(TableSceneTransitionAfterRoomReady(roomName));
}

// The name is taken by value because the routine runs on after its caller has returned, when a
// reference could dangle.
Engine::Routine OstrelTableLauncher::TableSceneTransitionAfterRoomReady(QString roomName)
{
    co_await Engine::WaitRealtime(TableSceneTransitionAfterRoomReadySeconds);
    // The wait is over, so the handle is dropped and a later StopTableSceneTransition no longer
    // reaches this routine.
    _tableSceneTransitionRoutine = {};
    const App::GameSession* session = Session();
    if (IsTableSceneActive() || !session || session->LastRoomName() != roomName)
        co_return; // another road has moved on
    SetFreeSearchingPanelVisible(false);
    Emit(QStringLiteral("table_scene_transition_after_room_ready room=") + roomName);
    Runtime().GetLog().Info("[OstrelTable] Transitioning to table scene after backend room is ready. Room={0}",
                            roomName);
    Runtime().LoadScene(tableSceneName);
}

void OstrelTableLauncher::StopTableSceneTransition()
{
    _tableSceneTransitionRoutine.Stop();
    _tableSceneTransitionRoutine = {};
}

void OstrelTableLauncher::EnterBackendWaitingTableScene(const QString& roomName, bool skipAutoReconnect,
                                                        const QString& logKey)
{
    if (roomName.trimmed().isEmpty())
        return;
    // Stored before the scene test, so the mode is also updated when the table scene is already
    // open and no load follows.
    StaticsOf(Runtime()).paidWaitingTableSceneMode = skipAutoReconnect;
    SetFreeSearchingPanelVisible(false);
    if (IsTableSceneActive())
        return;
    Runtime().KeepAcrossLoads(GetObject());
    Emit(logKey + QStringLiteral(" room=") + roomName);
    Runtime().LoadScene(tableSceneName);
}

} // namespace Velkaro::OstrelTable
