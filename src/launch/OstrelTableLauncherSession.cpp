// The device's side of a table's network session: its start in a room, the take-over of one that still
// runs there, the referee that it binds (spawned where this peer may hold the state authority), the
// shutdown of a leftover session before a fresh start, and the session's callbacks.

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "launch/LauncherScreens.h"
#include "launch/OstrelTableLauncher.h"
#include "launch/OstrelTableLauncherCallbacks.h"
#include "launch/RoomNames.h"
#include "realtime/NetworkObject.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <exception>

namespace Velkaro::OstrelTable
{

using Realtime::NetworkSession;
using Realtime::PeerMode;
using Realtime::ShutdownReason;
using RunnerHandle = Engine::Handle<NetworkSession>;

namespace
{

// The gate for spawning the referee: a server, or the master client of a shared session. Other
// peers can only wait for the referee to reach them. The answer can change during a session, so
// callers ask again instead of keeping it.
bool MayHoldAuthority(const NetworkSession& runner)
{
    return runner.IsServer() || runner.IsSharedModeMasterClient();
}

} // namespace

// Makes the runner on a persistent object, so that it outlives the change to the table scene, and
// attaches the launcher's callbacks before anyone can start it. It overwrites _runner without
// stopping an earlier session; closing that one is the work of
// ShutdownExistingRunnerBeforeFreshStart.
NetworkSession* OstrelTableLauncher::CreateRunner()
{
    ResolveTableAuthorityTemplate(); // every peer builds its copy of the referee from the template
    auto& runner = Runtime().CreatePersistentObject(QStringLiteral("VelkaroRunner")).AddComponent<NetworkSession>();
    runner.AddCallbacks(_callbacks.get());
    _runner = RunnerHandle(&runner);
    // A new runner may log its wait for the referee once more; EnsureTableAuthorityState raises
    // this flag after the first message.
    _authorityWaitLogged = false;
    return &runner;
}

// Registers the template only when it is absent, then asks again, so the result tells whether the
// template is really there and not merely that registration was tried.
bool OstrelTableLauncher::ResolveTableAuthorityTemplate()
{
    const QString name = QString::fromLatin1(TableAuthorityResourcesPath);
    if (!Realtime::HasTemplate(Runtime(), name))
        TableAuthorityState::RegisterTemplate(Runtime());
    return Realtime::HasTemplate(Runtime(), name);
}

void OstrelTableLauncher::SetKnownLocalIdentity(NetworkSession& runner)
{
    if (const App::GameSession* session = Session())
        OstrelTableSession::Ensure(Runtime()).SetKnownPlayerIdentity(runner.LocalPlayer(), session->UserId(),
                                                                     session->DisplayName(), QString());
}

// The outcome goes through started, which is written after suspensions too, so the caller must
// keep the bool alive until the routine ends. It turns true only on the last line; each early exit
// leaves it false. The room name is taken by value because it is read again after the waits.
Engine::Routine OstrelTableLauncher::StartRunner(TarneebGameMode gameMode, QString roomName, PeerMode ostrelMode,
                                                 bool* started)
{
    Engine::Runtime& runtime = Runtime();
    *started = false;
    _lastRunnerStartShutdownReason = ShutdownReason::Ok;
    const bool funded = TableRoomNames::IsDedicatedFundedTableRoom(gameMode, roomName);
    // A funded room needs a fee of at least 1. With a pending fee of 0 the saved fee is looked up,
    // and if that is also 0 the join is refused before a runner is made. A pending fee of 50 skips
    // the lookup, and an unfunded room passes with 0.
    if (_pendingEntryFee < 1 && funded)
        _pendingEntryFee = TableRoomNames::ResolveSavedEntryFee(runtime.GetSettings(), roomName);
    if (funded && _pendingEntryFee < 1)
    {
        runtime.GetLog().Error("[OstrelTable] Refusing paid room join without a valid entry fee. Room={0}", roomName);
        co_return;
    }
    const QString lobby = TableRoomNames::ResolveLobbyName(gameMode, ostrelMode, Pending());

    // The session start names the table scene, so the launcher's object has to survive that load
    // for the steps after the wait to run.
    runtime.KeepAcrossLoads(GetObject());
    // Stays empty until the start has succeeded, so a failed or abandoned join never looks like a
    // confirmed room.
    _confirmedJoinedRoomName.clear();
    // Held as a handle, not a pointer, because the runner can be destroyed while the start is
    // awaited; the handle then tests false.
    const RunnerHandle runner(CreateRunner());
    OstrelTableSession::Ensure(runtime).BindRunner(runner.Get());
    Realtime::StartArgs args{.mode = ostrelMode,
                             .sessionName = roomName,
                             .playerCount = maxPlayers,
                             .lobbyName = lobby,
                             .fillRoom = true,
                             .isOpen = true,
                             .isVisible = true,
                             .scene = tableSceneName};
    const Realtime::StartResult result = co_await runner->StartGame(std::move(args));
    // Stored before the runner is tested, so the reason is kept even if the runner vanished during
    // the wait.
    _lastRunnerStartShutdownReason = result.shutdownReason;
    if (!runner)
        co_return;

    // The player may have left the tournament while the start was pending. This test comes before
    // the result is looked at, so even a successful join is dropped if reconnecting is suppressed,
    // the return to the lobby has begun, or the account's last room is no longer this one. The
    // caller must therefore have saved the room before starting.
    if (TableRoomNames::IsDedicatedTournamentTableRoom(gameMode, roomName))
    {
        const App::GameSession* session = Session();
        if (IsReconnectSuppressed() || LauncherScreens::Of(runtime).IsTournamentReturningToLobby(runtime) || !session ||
            session->LastRoomName() != roomName)
        {
            co_await ShutDownQuietly(runner);
            co_return;
        }
    }

    if (!result.ok)
    {
        runtime.GetLog().Warning("[OstrelTable] Session start failed ({0}, {1}, Lobby={2}): {3}", ostrelMode, roomName,
                                 lobby, result.shutdownReason);
        // The failed runner is closed before the local state is cleared, while its callbacks are
        // still attached.
        co_await ShutDown(runner);
        // The searching panel stays while the join is retried; the road hides it when it gives up.
        ClearLocalOstrelState(false, false);
        co_return;
    }

    // The session's own name is preferred, since it can differ from the one asked for. A blank
    // name, such as two spaces, falls back to roomName; otherwise the name is kept untrimmed.
    const QString entered = runner->SessionName().trimmed().isEmpty() ? roomName : runner->SessionName();
    _confirmedJoinedRoomName = entered;
    runtime.GetLog().Info("[OstrelTable] Session start succeeded. Mode={0}, Room={1}, Lobby={2}", ostrelMode, entered,
                          lobby);
    Emit(Engine::FormatText("room_entered mode={0} ostrelMode={1} room={2} lobby={3} localRef={4}", gameMode,
                            ostrelMode, entered, lobby, runner->LocalPlayer().id));
    LauncherScreens::Of(runtime).SuppressReturnPromptBriefly(runtime, 5);
    // Saves the room really entered, so that a later return looks for that one and not for the
    // requested name.
    if (App::GameSession* session = Session())
        session->SetLastTable(gameMode, entered);
    BindStartedRunner(gameMode, *runner);
    OstrelTableSession::Ensure(runtime).RefreshFromRunner();
    *started = true;
}

// The common tail of a fresh start and a resumed table. The mode is selected before the ensure
// loop starts because the loop reads it back when it gives up. The direct call tries for a referee
// at once, and the loop covers the case where it is not ready yet.
void OstrelTableLauncher::BindStartedRunner(TarneebGameMode gameMode, NetworkSession& runner)
{
    _runnerBoundAt = Now();
    OstrelTableSession::SelectGameMode(Runtime(), gameMode);
    OstrelTableSession::SetSelectedEntryFee(Runtime(), _pendingEntryFee);
    OstrelTableSession::Ensure(Runtime()).BindRunner(&runner);
    EnsureTableAuthorityState(&runner);
    StartAuthorityEnsureLoop(&runner);
    SetKnownLocalIdentity(runner);
}

// Takes over a session only if it is running and its name matches the room exactly. On false
// nothing has been changed, so the caller can go on to a full start.
bool OstrelTableLauncher::TryResumeRunningTable(TarneebGameMode gameMode, const QString& roomName)
{
    Engine::Runtime& runtime = Runtime();
    NetworkSession* running = OstrelTableSession::Ensure(runtime).Runner();
    if (!running || !running->IsRunning() || running->SessionName() != roomName)
        return false;
    // Callbacks move only when the runner differs. Adding them again to the same runner could
    // report events twice, and leaving them on the previous one would let an old session drive
    // this launcher.
    if (_runner != running)
    {
        if (NetworkSession* previous = _runner.Get())
            previous->RemoveCallbacks(_callbacks.get());
        running->AddCallbacks(_callbacks.get());
    }
    _runner = RunnerHandle(running);
    runtime.KeepAcrossLoads(GetObject());
    BindStartedRunner(gameMode, *running);
    LauncherScreens::Of(runtime).SuppressReturnPromptBriefly(runtime, 5);
    if (App::GameSession* session = Session())
        session->SetLastTable(gameMode, roomName);
    // A device already at the table keeps its scene; only one coming from elsewhere loads it.
    if (!IsTableSceneActive())
        runtime.LoadScene(tableSceneName);
    OstrelTableSession::Ensure(runtime).RefreshFromRunner();
    runtime.GetLog().Info("[OstrelTable] Resumed already-running table. Room={0}", roomName);
    return true;
}

// Safe to call repeatedly, which the callbacks rely on: a referee that already exists is bound
// again and no second one is spawned.
void OstrelTableLauncher::EnsureTableAuthorityState(NetworkSession* runner)
{
    Engine::Runtime& runtime = Runtime();
    if (!runner || !runner->IsRunning())
        return;
    if (TableAuthorityState* instance = TableAuthorityState::Instance(runtime))
    {
        OstrelTableSession::Ensure(runtime).BindAuthority(instance);
        return;
    }
    if (!MayHoldAuthority(*runner))
    {
        // The exchange returns the old value, so the first call logs and later ones for this
        // runner stay quiet while the ensure loop goes on retrying.
        if (!std::exchange(_authorityWaitLogged, true))
            runtime.GetLog().Info("[TableAuthorityState] Waiting for authority object from host/state authority.");
        return;
    }
    try
    {
        if (!ResolveTableAuthorityTemplate())
        {
            runtime.GetLog().Warning("[OstrelTable] The referee template is missing. Expected resource: {0}",
                                     TableAuthorityResourcesPath);
            return;
        }
        Realtime::NetworkObject* spawned = runner->Spawn(QString::fromLatin1(TableAuthorityResourcesPath));
        // The spawn may give no object, or one without the component. The state is then null, is
        // registered as such, and the log shows Spawned as false; the ensure loop can try again.
        TableAuthorityState* state = spawned ? spawned->GetObject().GetComponent<TableAuthorityState>() : nullptr;
        TableAuthorityState::RegisterInstance(runtime, state);
        OstrelTableSession::Ensure(runtime).BindAuthority(state);
        runtime.GetLog().Info("[OstrelTable] Referee spawn requested. Spawned={0}", state != nullptr);
    }
    catch (const std::exception& failure)
    {
        // Clearing the instance keeps a half-made referee from being found by the next attempt,
        // which would then skip the spawn. The exception ends here, so the start or callback that
        // asked for the referee carries on.
        TableAuthorityState::RegisterInstance(runtime, nullptr);
        runtime.GetLog().Warning("[OstrelTable] Referee spawn failed; register its template with the network "
                                 "session. {0}",
                                 failure.what());
    }
}

void OstrelTableLauncher::StartAuthorityEnsureLoop(NetworkSession* runner)
{
    if (!runner || !runner->IsRunning())
        return;
    // Stopping the old routine first keeps one loop per launcher, however many callbacks ask for
    // it. The new loop starts with its full count of attempts.
    _authorityEnsureRoutine.Stop();
    _authorityEnsureRoutine = StartRoutine(EnsureAuthorityUntilReady(RunnerHandle(runner)));
}

// Polls until the referee exists and, on a peer that may hold authority, can also be changed by
// it. Both kinds of waiting use up the same attempts. The handle is tested again on each pass
// because the runner can stop or vanish during a wait.
Engine::Routine OstrelTableLauncher::EnsureAuthorityUntilReady(RunnerHandle runner)
{
    Engine::Runtime& runtime = Runtime();
    bool migrationLogged = false;
    for (int attempt = 0; attempt < AuthorityEnsureAttempts; ++attempt)
    {
        if (!runner || !runner->IsRunning())
            co_return;
        TableAuthorityState* instance = TableAuthorityState::Instance(runtime);
        if (!instance)
        {
            // Only a peer that may hold authority tries to spawn here. The others spend the
            // attempt waiting for the referee to arrive over the network.
            if (MayHoldAuthority(*runner))
                EnsureTableAuthorityState(runner.Get());
            co_await Engine::WaitSeconds(AuthorityEnsureRetrySeconds);
            continue;
        }
        OstrelTableSession& tableSession = OstrelTableSession::Ensure(runtime);
        tableSession.BindAuthority(instance);
        tableSession.RefreshFromRunner();
        // For an ordinary client the referee's existence is enough. A possible authority holder
        // waits on until CanMutate is true, for example after the former master client has left
        // and the authority is still moving over.
        if (!MayHoldAuthority(*runner) || instance->CanMutate())
            co_return;
        if (!std::exchange(migrationLogged, true))
            runtime.GetLog().Info("[TableAuthorityState] Authority object exists, waiting for state authority "
                                  "migration.");
        co_await Engine::WaitSeconds(AuthorityEnsureRetrySeconds);
    }
    runtime.GetLog().Warning("[OstrelTable] The referee was not ready after {0} attempts.", AuthorityEnsureAttempts);
    // Running out of attempts does not remove a peer that may hold authority. Only a waiting
    // client goes further, and it leaves only a dedicated room; in other rooms it stays.
    if (!runner || MayHoldAuthority(*runner))
        co_return;
    const QString room = runner->SessionName();
    const TarneebGameMode mode = OstrelTableSession::SelectedGameMode(runtime);
    if (!TableRoomNames::IsDedicatedTableRoom(mode, room))
        co_return;
    if (TableRoomNames::IsDedicatedTournamentTableRoom(mode, room))
    {
        LauncherScreens& screens = LauncherScreens::Of(runtime);
        // A tournament client stays put if the launcher has moved on to another runner, the return
        // to the lobby has begun, or the recovery has taken the case. The recovery attempt comes
        // last, so it is not started when either earlier test already settles the matter.
        if (runner != _runner.Get() || screens.IsTournamentReturningToLobby(runtime) ||
            screens.TryRecoverTournamentConnection(runtime, room))
            co_return;
    }
    co_await LeaveRoomWithoutAuthority(runner);
}

// Closes the session before wiping the referee and the table state, so that callbacks arriving
// during the shutdown cannot fill them again afterwards. Unlike
// ShutdownExistingRunnerBeforeFreshStart, it does not clear the account's last table.
Engine::Routine OstrelTableLauncher::LeaveRoomWithoutAuthority(RunnerHandle runner)
{
    Engine::Runtime& runtime = Runtime();
    runtime.GetLog().Warning("[OstrelTable] Leaving dedicated table room because official authority snapshot source "
                             "was not received.");
    co_await ShutDown(runner);
    TableAuthorityState::RegisterInstance(runtime, nullptr);
    OstrelTableSession::Ensure(runtime).ResetForFreshTable();
    SetFreeSearchingPanelVisible(false);
    LoadLobbyIfInTableScene(); // the saved table stays for a later return
}

// A handle whose session is gone makes this a no-op, so callers need not test first.
Engine::Routine OstrelTableLauncher::ShutDown(RunnerHandle runner)
{
    if (NetworkSession* session = runner.Get())
    {
        // The session may have been destroyed during this wait, so the pointer taken before it
        // must not be used afterwards; the handle is asked again.
        co_await session->Shutdown(true, ShutdownReason::Ok);
        // A session that never ran completes at once; its object goes all the same.
        if (NetworkSession* left = runner.Get(); left && !left->IsRunning())
            Runtime().Destroy(left->GetObject());
    }
}

// Detaches the launcher first, so the closing session's events no longer reach it. Used where the
// launcher has already decided to drop the session, such as a tournament join that is no longer
// wanted.
Engine::Routine OstrelTableLauncher::ShutDownQuietly(RunnerHandle runner)
{
    if (NetworkSession* session = runner.Get())
        session->RemoveCallbacks(_callbacks.get());
    co_await ShutDown(runner);
}

// Leaves no trace of the last table before a fresh one. The saved table, the referee and the table
// state are cleared even when no session was running; only the shutdown and its log line depend on
// that.
Engine::Routine OstrelTableLauncher::ShutdownExistingRunnerBeforeFreshStart(bool voluntaryLeave)
{
    Engine::Runtime& runtime = Runtime();
    const RunnerHandle existing(OstrelTableSession::Ensure(runtime).Runner());
    const bool running = existing && existing->IsRunning();
    if (running)
    {
        if (voluntaryLeave)
        {
            // The seat is given up while the connection still works, and the wait lets the notice
            // arrive. Shutting down first would cut the notice off.
            OstrelTableSession::Ensure(runtime).MarkLocalPlayerLeavingVoluntarily(false);
            co_await WaitForLocalLeaveToReachAuthority(2500);
            co_await ShutDown(existing);
        }
        else
        {
            co_await ShutDownQuietly(existing);
        }
    }
    if (App::GameSession* session = Session())
        session->ClearLastTable();
    TableAuthorityState::RegisterInstance(runtime, nullptr);
    OstrelTableSession::Ensure(runtime).ResetForFreshTable();
    if (running)
        runtime.GetLog().Info("[OstrelTable] Previous runner closed before starting a fresh table.");
}

// Returns when the seat is free, the table session is gone or the time is up, without telling the
// caller which. With 2500 the deadline is 2.5 seconds away; dividing by 1000.0 keeps the half
// second that whole-number division would drop. At a check every 0.25 seconds that makes about ten
// requests.
Engine::Routine OstrelTableLauncher::WaitForLocalLeaveToReachAuthority(int timeoutMilliseconds)
{
    Engine::Runtime& runtime = Runtime();
    const double deadline = Now() + timeoutMilliseconds / 1000.0;
    for (;;)
    {
        // Fetched anew on each pass, and with Instance instead of Ensure, so the wait neither
        // holds a stale pointer nor creates a table session just to leave it.
        OstrelTableSession* tableSession = OstrelTableSession::Instance(runtime);
        if (!tableSession || Now() >= deadline || !tableSession->IsLocalUserStillSeated())
            co_return;
        // Repeated on each pass, so one lost request does not use up the whole wait.
        tableSession->MarkLocalPlayerLeavingVoluntarily(false);
        co_await Engine::WaitRealtime(0.25);
    }
}

// ---- Callbacks

void OstrelTableLauncher::SessionCallbacks::OnPlayerJoined(NetworkSession& runner, Realtime::PlayerRef player)
{
    Engine::Runtime& runtime = _launcher.Runtime();
    const bool isLocal = player == runner.LocalPlayer();
    const App::GameSession* session = _launcher.Session();
    // The local user's id comes from the signed-in account when there is one; for others the
    // runner is asked. The name is known only for the local player and is logged empty for the
    // rest.
    const QString user = isLocal && session ? session->UserId() : runner.GetPlayerUserId(player);
    const QString name = isLocal && session ? session->DisplayName() : QString();
    runtime.GetLog().Info("[OstrelTable] Player joined: {0} isLocal={1} user={2} name={3}", player.id, isLocal, user,
                          name);
    _launcher.Emit(Engine::FormatText("on_player_joined playerRef={0} isLocal={1} user={2} name={3}", player.id,
                                      isLocal, user, name));
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(runtime);
    // The runner is bound and the local identity set before the refresh, so the refresh already
    // works with both.
    tableSession.BindRunner(&runner);
    if (isLocal && session)
        tableSession.SetKnownPlayerIdentity(player, session->UserId(), session->DisplayName(), QString());
    tableSession.RefreshFromRunner();
}

void OstrelTableLauncher::SessionCallbacks::OnPlayerLeft(NetworkSession& runner, Realtime::PlayerRef player)
{
    Engine::Runtime& runtime = _launcher.Runtime();
    runtime.GetLog().Info("[OstrelTable] Player left: {0}", player.id);
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(runtime);
    tableSession.BindRunner(&runner);
    tableSession.MarkPlayerLeft(player, false);
    // The player who left may have been the one holding authority, and this peer may now be
    // allowed to spawn or take over the referee. The check therefore runs at once, and the loop
    // restarts with a full count.
    _launcher.EnsureTableAuthorityState(&runner);
    _launcher.StartAuthorityEnsureLoop(&runner);
}

void OstrelTableLauncher::SessionCallbacks::OnConnectedToServer(NetworkSession& runner)
{
    Engine::Runtime& runtime = _launcher.Runtime();
    const App::GameSession* session = _launcher.Session();
    const QString user = session ? session->UserId() : QString();
    const QString name = session ? session->DisplayName() : QString();
    runtime.GetLog().Info("[OstrelTable] Connected. LocalRef={0}, User={1}, Name={2}", runner.LocalPlayer().id, user,
                          name);
    _launcher.Emit(
        Engine::FormatText("connected_to_ostrel localRef={0} user={1} name={2}", runner.LocalPlayer().id, user, name));
    OstrelTableSession::Ensure(runtime).BindRunner(&runner);
    // The same steps run again on scene load and after StartRunner, since the order of these
    // events is not relied on. Each step can be repeated: an existing referee is just rebound, and
    // the loop replaces itself.
    _launcher.EnsureTableAuthorityState(&runner);
    _launcher.StartAuthorityEnsureLoop(&runner);
    _launcher.SetKnownLocalIdentity(runner);
}

void OstrelTableLauncher::SessionCallbacks::OnSceneLoadDone(NetworkSession& runner)
{
    Engine::Runtime& runtime = _launcher.Runtime();
    _launcher.Emit(Engine::FormatText("scene_load_done localRef={0} scene={1}", runner.LocalPlayer().id,
                                      runtime.ActiveScene().Name()));
    OstrelTableSession::Ensure(runtime).BindRunner(&runner);
    _launcher.EnsureTableAuthorityState(&runner);
    _launcher.StartAuthorityEnsureLoop(&runner);
    _launcher.SetKnownLocalIdentity(runner);
    // Comes last, so the refresh sees the runner, any referee found or spawned above, and the
    // local identity.
    OstrelTableSession::Ensure(runtime).RefreshFromRunner();
}

void OstrelTableLauncher::SessionCallbacks::OnHostMigration(NetworkSession& runner)
{
    Engine::Runtime& runtime = _launcher.Runtime();
    runtime.GetLog().Warning("[OstrelTable] Host migration requested. Current table snapshot remains available in "
                             "OstrelTableSession for the next authority.");
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(runtime);
    tableSession.BindRunner(&runner);
    // The snapshot is exported before the referee is looked for, so the table is captured as this
    // device last knew it and not after a new authority has been bound.
    tableSession.ExportSnapshot();
    _launcher.EnsureTableAuthorityState(&runner);
    _launcher.StartAuthorityEnsureLoop(&runner);
}

} // namespace Velkaro::OstrelTable
