// The host's table: the referee it binds or spawns, the first waiting table, and the resets of a table
// that its players have left.

#include "engine/core/Runtime.h"
#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "realtime/NetworkObject.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

#include <exception>

namespace Velkaro::OstrelTable
{

using namespace Qt::StringLiterals;
using Host = DedicatedTrixComplexServerBootstrap;
using Table::TableSeatOccupantType;

namespace
{

// The two overloads ask two separate sources the same question: the referee's snapshot and the
// session's own game state. Null counts as not dealt, so callers pass whatever pointer they hold
// without checking it first.
bool IsDealt(const TarneebTableSnapshot* snapshot)
{
    return snapshot && snapshot->isDealt;
}

bool IsDealt(const TarneebGameState* state)
{
    return state && state->isDealt;
}

} // namespace

// ---- The referee

void Host::EnsureTableAuthorityState()
{
    // The loop and the session callbacks call this repeatedly, so each call takes at most one
    // step: bind the registered referee, look at the pending spawn, or request a new one. It
    // returns nothing; callers look the referee up again through MutableAuthority or the session
    // and must cope with finding none.
    if (!IsRunnerRunning())
        return;
    Engine::Runtime& runtime = GetRuntime();
    if (!_sceneLoadedForAuthority)
    {
        // Objects spawned now would go with the scene that is about to load.
        if (!_sceneWaitLogged)
            runtime.GetLog().Info("[DedicatedTable] Waiting for scene load before spawning TableAuthorityState. "
                                  "Room={0}",
                                  _roomName);
        // OnSceneLoadDone clears this flag again, so one wait gives one log line however many
        // passes it lasts.
        _sceneWaitLogged = true;
        return;
    }
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(runtime);
    if (TableAuthorityState* registered = TableAuthorityState::Instance(runtime))
    {
        if (registered->IsReady() && registered->CanMutate())
        {
            // A spawned referee registers itself; its spawn is then done with.
            _authoritySpawnPending = false;
            tableSession.BindAuthority(registered);
            return;
        }
        runtime.GetLog().Warning("[DedicatedTable] Ignoring stale TableAuthorityState without state authority. "
                                 "Room={0}",
                                 _roomName);
        // Control falls through after this: the same call goes on to the pending spawn, or
        // requests a new one.
        ForgetAuthority();
    }
    // At most one spawn is outstanding, and the operation is only dereferenced here while this
    // flag is set. Without the return for a queued request, each loop pass would ask for another
    // referee.
    if (_authoritySpawnPending)
    {
        switch (_authoritySpawnOp->status)
        {
        case Realtime::SpawnStatus::Queued: return;
        case Realtime::SpawnStatus::Spawned:
            _authoritySpawnPending = false;
            RegisterSpawnedAuthority(_authoritySpawnOp->object.Get());
            return;
        case Realtime::SpawnStatus::Failed:
            // Clearing the flag is what makes the retry happen: the next call finds nothing
            // pending and requests a new spawn.
            _authoritySpawnPending = false;
            runtime.GetLog().Warning("[DedicatedTable] Authority async spawn failed, will retry. Status={0}, Room={1}",
                                     _authoritySpawnOp->failure, _roomName);
            return;
        }
    }
    try
    {
        const QString resource = QString::fromLatin1(TableAuthorityResourcesPath);
        runtime.GetLog().Info("[DedicatedTable] Spawning TableAuthorityState from {0}. Room={1}", resource, _roomName);
        // This return comes before anything is marked pending, so a later pass looks for the
        // template again.
        if (!Realtime::HasTemplate(runtime, resource))
        {
            runtime.GetLog().Error("[DedicatedTable] TableAuthorityState template is missing: {0}. Room={1}", resource,
                                   _roomName);
            return;
        }
        // The running check at the top has already shown that _runner is not null.
        _authoritySpawnOp = _runner->SpawnAsync(resource);
        _authoritySpawnPending = true;
        runtime.GetLog().Info(
            "[DedicatedTable] Authority async spawn requested. Queued={0}, Spawned={1}, Failed={2}, Room={3}",
            _authoritySpawnOp->status == Realtime::SpawnStatus::Queued,
            _authoritySpawnOp->status == Realtime::SpawnStatus::Spawned,
            _authoritySpawnOp->status == Realtime::SpawnStatus::Failed, _roomName);
        // The operation may already be finished when SpawnAsync returns. Binding the referee in
        // this same call lets the TryResetInitialWaitingTable that follows in the callers find it
        // at once instead of a pass later.
        if (_authoritySpawnOp->status == Realtime::SpawnStatus::Spawned)
        {
            _authoritySpawnPending = false;
            RegisterSpawnedAuthority(_authoritySpawnOp->object.Get());
        }
        else if (_authoritySpawnOp->status == Realtime::SpawnStatus::Failed)
        {
            _authoritySpawnPending = false;
            runtime.GetLog().Warning(
                "[DedicatedTable] Authority async spawn failed immediately, will retry. Status={0}, Room={1}",
                _authoritySpawnOp->failure, _roomName);
        }
    }
    catch (const std::exception& failure)
    {
        // The exception may come before or after the flag was set, or halfway through registering.
        // Clearing both the flag and the registration lets the next pass start over.
        _authoritySpawnPending = false;
        ForgetAuthority();
        runtime.GetLog().Warning("[DedicatedTable] Authority spawn failed, will retry.\n{0}", failure.what());
    }
}

void Host::RegisterSpawnedAuthority(Realtime::NetworkObject* spawned)
{
    Engine::Runtime& runtime = GetRuntime();
    // A null object, or one without the component, gives a null authority, which is then
    // registered and bound just as ForgetAuthority does.
    TableAuthorityState* authority = spawned ? spawned->GetObject().GetComponent<TableAuthorityState>() : nullptr;
    runtime.GetLog().Info("[DedicatedTable] Authority spawned. HasObject={0}, HasTableAuthorityState={1}, Room={2}",
                          spawned != nullptr, authority != nullptr, _roomName);
    TableAuthorityState::RegisterInstance(runtime, authority);
    OstrelTableSession& tableSession = OstrelTableSession::Ensure(runtime);
    tableSession.BindAuthority(authority);
    // Read back from the session instead of reusing the local, so the log line tells what the
    // session really holds.
    const TableAuthorityState* bound = tableSession.AuthorityState();
    runtime.GetLog().Info("[DedicatedTable] Snapshot source registered. Bound={0}, CanMutate={1}, Room={2}",
                          bound != nullptr, bound && bound->CanMutate(), _roomName);
}

void Host::ForgetAuthority()
{
    // Both places are cleared together: EnsureTableAuthorityState looks in the registry, while
    // MutableAuthority goes through the session. Clearing one alone would leave the two
    // disagreeing about the referee.
    TableAuthorityState::RegisterInstance(GetRuntime(), nullptr);
    OstrelTableSession::Ensure(GetRuntime()).BindAuthority(nullptr);
}

// ---- The first waiting table

void Host::TryResetInitialWaitingTable()
{
    // Runs once per host, though the loop and three callbacks call it. The flag is set only after
    // a referee that can be changed was found, so earlier calls leave the work to a later one.
    if (_initialTableResetDone)
        return;
    TableAuthorityState* authority = MutableAuthority();
    if (!authority)
        return;
    Engine::Log& log = GetRuntime().GetLog();
    const TarneebTableSnapshot* snapshot = authority->Snapshot();
    // HasMeaningfulSnapshot is false for null, so it must come before tableId is read. Seats or a
    // deal under another table id do not count: such a snapshot is reset below.
    if (HasMeaningfulSnapshot(snapshot) && snapshot->tableId == _roomName)
    {
        // This room's table is already there (the referee came back): keep it as it is. Players who
        // connected before this first pass may have been seated from the connections, in the order they
        // came and whoever they are; before the deal the backend's seats still go in over them, or a
        // paid table could deal in someone who never paid and shut out someone who did.
        _initialTableResetDone = true;
        _emptyStartedTable.End();
        log.Info("[DedicatedTable] Initial waiting reset skipped; preserving existing snapshot. Room={0}, Phase={1}, "
                 "Dealt={2}",
                 _roomName, PhaseName(snapshot->gamePhase), snapshot->isDealt);
        if (!snapshot->isDealt)
            SeedBackendRosters(*authority);
        return;
    }
    authority->ResetToWaitingTable(_roomName, _gameMode);
    SeedBackendRosters(*authority);
    _initialTableResetDone = true;
    ReopenAsWaitingTable();
    log.Info("[DedicatedTable] Initial waiting snapshot registered. Room={0}", _roomName);
}

void Host::SeedBackendRosters(TableAuthorityState& authority)
{
    Engine::Log& log = GetRuntime().GetLog();
    if (IsFreeTable() && !_officialRosterSeats.isEmpty())
    {
        authority.UpdateOfficialFreeRoster(_officialRosterSeats);
        log.Info("[DedicatedTable] Free official roster cache primed. Room={0}, Seats={1}", _roomName,
                 DescribeRosterSeats(_officialRosterSeats));
    }
    // A paid roster goes in whole or not at all. If ParseRosterSeats skipped an entry, say for a
    // blank user id, and the count falls short of PlayerCount, no seat is seeded. A free roster
    // needs just one seat.
    if (!IsFreeTable() && _paidRosterSeats.size() == PlayerCount)
    {
        authority.SeedReservedPaidSeats(_paidRosterSeats);
        log.Info("[DedicatedTable] Paid official roster seeded. Room={0}, Seats={1}", _roomName,
                 DescribeRosterSeats(_paidRosterSeats));
    }
}

void Host::ReopenAsWaitingTable()
{
    // Ending the quiet period here keeps time counted for the old table from being held against
    // the new one.
    _emptyStartedTable.End();
    if (Realtime::NetworkSession* runner = _runner.Get())
    {
        runner->SetIsOpen(true);
        runner->SetIsVisible(true);
    }
    OstrelTableSession::Ensure(GetRuntime()).SendTableMonitorCheckpoint(u"waiting"_s, QString());
}

// ---- A table that its players have left

void Host::TryResetFinishedEmptyTable()
{
    TableAuthorityState* authority = IsRunnerRunning() ? MutableAuthority() : nullptr;
    const TarneebTableSnapshot* snapshot = authority ? authority->Snapshot() : nullptr;
    if (!snapshot || snapshot->seats.empty())
    {
        // Without a running session, a referee or seats there is nothing to judge, so the quiet
        // period ends and has to begin anew.
        _emptyStartedTable.End();
        return;
    }
    NoteDealtTable();
    // One human seat outweighs the rest: Human, Bot, Bot, Bot keeps the table, while Disconnected,
    // Bot, Bot, Bot starts the quiet period. Four empty seats do neither. A held seat counts with
    // the bots here but as human in HasHumanSeat, which is why OnPlayerLeft spares a table that
    // this pass later resets.
    bool human = false;
    bool botOrHeld = false;
    for (const Table::TableSeatState& seat : snapshot->seats)
    {
        human = human || seat.occupantType == TableSeatOccupantType::Human;
        botOrHeld = botOrHeld || seat.occupantType == TableSeatOccupantType::Bot ||
                    seat.occupantType == TableSeatOccupantType::Disconnected;
    }
    if (human)
    {
        _emptyStartedTable.End();
        if (CountConnectedRealPlayers() > 0)
            _noConnectedClientsPreservedLogged = false; // a new spell without clients logs again
        else if (snapshot->isDealt)
            LogPreservingTableOnce("[DedicatedTable] No connected clients, but human seats remain. Preserving table "
                                   "for reconnect. Room={0}");
        return;
    }
    _noConnectedClientsPreservedLogged = false;
    if (botOrHeld)
    {
        ResetTableAfterQuietPeriod(*authority, u"only bots remain"_s);
        return;
    }
    _emptyStartedTable.End();
}

void Host::ResetTableAfterQuietPeriod(TableAuthorityState&, const QString& reason)
{
    // Called on each pass that finds only bots or held seats. A pass that sees a human seat calls
    // End, so the quiet time has to be unbroken.
    if (_emptyStartedTable.Elapse(Now()))
        ResetDedicatedTableNow(reason);
}

void Host::ResetDedicatedTableNow(const QString& reason)
{
    Engine::Log& log = GetRuntime().GetLog();
    TableAuthorityState* authority = MutableAuthority();
    if (!authority)
    {
        log.Warning("[DedicatedTable] Reset skipped: authority not ready ({0}).", reason);
        return;
    }
    // OnPlayerLeft can come here between two loop passes, after a deal that
    // TryResetFinishedEmptyTable has not seen yet. Noting it first keeps a paid game from being
    // reset.
    NoteDealtTable();
    if (_paidGamePlayed)
    {
        // The players paid for one game: the table keeps its end and takes nobody new, so nothing can deal
        // it again uncharged. The server waits to be stopped.
        _emptyStartedTable.End();
        if (Realtime::NetworkSession* runner = _runner.Get())
        {
            runner->SetIsOpen(false);
            runner->SetIsVisible(false);
        }
        if (!_paidGamePlayedLogged)
            log.Warning("[DedicatedTable] Paid table has played its game; it is neither reset nor dealt again. "
                        "Room={0}, Reason={1}",
                        _roomName, reason);
        _paidGamePlayedLogged = true;
        return;
    }
    if (authority->IsPaidSettlementOpen())
    {
        // A reset would forget a settlement that the backend has not accepted yet; a later pass retries.
        log.Info("[DedicatedTable] Reset waits for the paid settlement ({0}). Room={1}", reason, _roomName);
        // The quiet period is left as it stands, unlike in the paid branch above.
        return;
    }
    const OstrelTableSession* tableSession = OstrelTableSession::Instance(GetRuntime());
    // Must be read before the reset, which replaces the game it asks about. A dealt paid table has
    // already returned above, so this is true only for free tables. A free table that was
    // abandoned before its deal keeps its roster.
    const bool dealt = IsDealt(authority->Snapshot()) || (tableSession && IsDealt(tableSession->GameState()));
    authority->ResetToWaitingTable(_roomName, _gameMode);
    if (dealt)
    {
        // The last game's players are not dealt in again by the gate: a new roster has to name them.
        _officialRosterSeats.clear();
        _paidRosterSeats.clear();
        _lastFreeOfficialRosterSignature.clear();
    }
    ReopenAsWaitingTable();
    log.Info("[DedicatedTable] Table reset and reopened for a fresh player ({0}).", reason);
}

void Host::NoteDealtTable()
{
    // Once true, the flag is not computed again; otherwise a later snapshot that is no longer
    // dealt would turn it back to false. Free tables are left out because they may be dealt again.
    if (IsFreeTable() || _paidGamePlayed)
        return;
    const TableAuthorityState* authority = MutableAuthority();
    const OstrelTableSession* tableSession = OstrelTableSession::Instance(GetRuntime());
    // Either source is enough, so a deal is still noticed through the session's game state while
    // no referee can be changed.
    _paidGamePlayed =
        (authority && IsDealt(authority->Snapshot())) || (tableSession && IsDealt(tableSession->GameState()));
}

// ---- Reading a snapshot

bool Host::HasMeaningfulSnapshot(const TarneebTableSnapshot* snapshot)
{
    if (!snapshot)
        return false;
    if (snapshot->isDealt)
        return true;
    // Before the deal one occupied seat is enough, be it a bot or a held one. Four empty seats
    // give false, so TryResetInitialWaitingTable sets up a new table.
    for (const Table::TableSeatState& seat : snapshot->seats)
        if (seat.occupantType != TableSeatOccupantType::Empty)
            return true;
    return false;
}

bool Host::HasHumanSeat(const TarneebTableSnapshot* snapshot)
{
    // With no snapshot OnPlayerLeft therefore goes on to ResetDedicatedTableNow, which itself
    // stops when there is no referee to change.
    if (!snapshot)
        return false;
    for (const Table::TableSeatState& seat : snapshot->seats)
        if (seat.occupantType == TableSeatOccupantType::Human ||
            seat.occupantType == TableSeatOccupantType::Disconnected)
            return true;
    return false;
}

} // namespace Velkaro::OstrelTable
