// The referee's life on a peer: its one registered instance, the facts every part asks (readiness, the
// clock, the table's terms, the seats), the per-tick step and when its ticks may sleep, the two
// table-level resets (a stale table server room, a migration restore) and the table the table session
// hands over.
#include "table/referee/TableAuthorityState.h"

#include "account/ClientDebugLogger.h"
#include "engine/core/Runtime.h"
#include "table/server/TableServerProcess.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;

namespace
{

struct RefereeStatics
{
    Engine::Handle<TableAuthorityState> instance;
};

bool IsGameOver(const TarneebGameState& state)
{
    return state.gamePhase == GamePhase::GameOver;
}

} // namespace

// ---- Registration and the one instance

void TableAuthorityState::RegisterTemplate(Engine::Runtime& runtime)
{
    Realtime::RegisterTemplate(runtime, QString::fromLatin1(TemplateName),
                               [](Engine::Object& object) { object.AddComponent<TableAuthorityState>(); });
}

TableAuthorityState* TableAuthorityState::Instance(Engine::Runtime& runtime)
{
    return runtime.Statics<RefereeStatics>().instance.Get();
}

void TableAuthorityState::RegisterInstance(Engine::Runtime& runtime, TableAuthorityState* state)
{
    runtime.Statics<RefereeStatics>().instance = Engine::Handle<TableAuthorityState>(state);
}

void TableAuthorityState::OnAttached()
{
    // The key is drawn once for the referee's life: every live deal of this table shuffles with it.
    Runtime().GetRandom().Fill(_shuffleKey);
    TableAuthorityState* current = Instance(Runtime());
    if (current && current != this && !current->IsDestroyed())
    {
        Runtime().Destroy(GetObject());
        return;
    }
    RegisterInstance(Runtime(), this);
}

void TableAuthorityState::OnDestroy()
{
    if (Instance(Runtime()) == this)
        RegisterInstance(Runtime(), nullptr);
}

void TableAuthorityState::Spawned()
{
    RegisterInstance(Runtime(), this);
    Runtime().GetLog().Info("[TableAuthorityState] Spawned. HasStateAuthority={0}", HasStateAuthority());
    Diagnostic(Engine::FormatText("authority_spawned hasStateAuthority={0} localRef={1}", HasStateAuthority(),
                                  LocalPlayerId()));
    OstrelTableSession::Ensure(Runtime()).BindAuthority(this);
    if (CanMutate() && TryRestoreAuthorityBackupIfNeeded())
        return;
    if (_snapshot)
        PublishCurrent();
}

// ---- Readiness, the clock and the table's terms

Engine::Runtime& TableAuthorityState::Runtime() const
{
    return GetRuntime();
}

bool TableAuthorityState::IsReady() const
{
    return Object() && Session();
}

bool TableAuthorityState::CanMutate() const
{
    return IsReady() && HasStateAuthority();
}

const TarneebTableSnapshot* TableAuthorityState::Snapshot() const
{
    return _snapshot ? &*_snapshot : nullptr;
}

double TableAuthorityState::GetAuthorityTime() const
{
    if (const Realtime::NetworkSession* session = Session())
        return session->SimulationTime();
    return GetRuntime().GetClock().RealTime();
}

bool TableAuthorityState::IsWaitingBeforeDeal() const
{
    return !_privateGameState || !_privateGameState->isDealt || _privateGameState->gamePhase == GamePhase::Waiting;
}

int TableAuthorityState::EntryFee() const
{
    return OstrelTableSession::SelectedEntryFee(Runtime());
}

TarneebGameMode TableAuthorityState::SelectedGameMode() const
{
    return OstrelTableSession::SelectedGameMode(Runtime());
}

bool TableAuthorityState::IsDedicatedServerProcess() const
{
    return TableServerProcess::IsDedicatedServerProcess(Runtime().GetEnvironment());
}

bool TableAuthorityState::IsDedicatedFreeTrixComplexRoom() const
{
    const Realtime::NetworkSession* session = Session();
    return session && session->IsServer() &&
           session->SessionName().startsWith(QStringLiteral("free-trix-complex-"), Qt::CaseInsensitive);
}

QString TableAuthorityState::SessionName() const
{
    const Realtime::NetworkSession* session = Session();
    return session ? session->SessionName() : QString();
}

int TableAuthorityState::LocalPlayerId() const
{
    const Realtime::NetworkSession* session = Session();
    return session ? session->LocalPlayer().id : -1;
}

bool TableAuthorityState::TryResolvePlayerRef(int playerRefId) const
{
    const Realtime::NetworkSession* session = Session();
    return session && playerRefId > 0 && session->IsPlayerActive(Realtime::PlayerRef{playerRefId});
}

void TableAuthorityState::Diagnostic(const QString& event) const
{
    Backend::ClientDebugLogger::Log(Runtime(), event);
}

bool TableAuthorityState::DiagnosticsOn() const
{
    return Backend::ClientDebugLogger::IsEnabled(Runtime());
}

// ---- Seats

TableSeatState* TableAuthorityState::SeatAt(int seatIndex)
{
    if (!_snapshot)
        return nullptr;
    for (TableSeatState& seat : _snapshot->seats)
        if (seat.seatIndex == seatIndex)
            return &seat;
    return nullptr;
}

const TableSeatState* TableAuthorityState::SeatAt(int seatIndex) const
{
    return const_cast<TableAuthorityState*>(this)->SeatAt(seatIndex);
}

int TableAuthorityState::FindSeatIndexByPlayerRef(int playerRefId) const
{
    // Ids of 0 or less are nobody: the room's server sends as 0, and must never own a seat.
    if (playerRefId <= 0 || !_snapshot)
        return NoSeat;
    for (const TableSeatState& seat : _snapshot->seats)
        if (seat.playerRefId == playerRefId)
            return seat.seatIndex;
    return NoSeat;
}

int TableAuthorityState::FindSeatIndexByUserId(const QString& userId) const
{
    if (PayloadText::IsBlank(userId) || !_snapshot)
        return NoSeat;
    for (const TableSeatState& seat : _snapshot->seats)
        if (seat.userId == userId)
            return seat.seatIndex;
    return NoSeat;
}

bool TableAuthorityState::TakesPartInAutoActions(int seatIndex) const
{
    const TableSeatState* seat = SeatAt(seatIndex);
    return seat && (seat->IsOccupied() || seat->isAutoControlled);
}

bool TableAuthorityState::IsManualHuman(int seatIndex) const
{
    const TableSeatState* seat = SeatAt(seatIndex);
    return seat && seat->occupantType == TableSeatOccupantType::Human && !seat->isAutoControlled;
}

QString TableAuthorityState::GetBotNameForSeat(int seatIndex)
{
    switch (seatIndex)
    {
    case 1: return QStringLiteral("Bot West");
    case 2: return QStringLiteral("Bot North");
    case 3: return QStringLiteral("Bot East");
    default: return QStringLiteral("Bot South");
    }
}

// ---- The network tick

void TableAuthorityState::FixedUpdateNetwork()
{
    TryRestoreAuthorityBackupIfNeeded();
    EnsureDedicatedSnapshotMatchesCurrentRoom("fixed update");
    if (!CanMutate() || !HasSeats())
        return;
    if (_privateGameState && IsGameOver(*_privateGameState))
    {
        TrySettlePaidTableIfGameOver();
        return;
    }
    ConvertTimedOutDisconnectedSeats();
    if (TryFinishPaidTableForLastHuman())
        return;
    PreserveInactiveHumanSeatsForReconnect("inactive player ref");
    SeatOrRefuseUnseatedPaidPlayers();
    TryAutoBidBots();
    TryAutoChooseTrixContractBots();
    TryAutoChooseClassicSuitBots();
    TryAutoPlayCurrentTurn();
    TryCollectCompletedTrick();
    TryStartNextRound();
}

// A table server's empty table, waiting for its players, has nothing to step: every step of the tick
// above needs a deal, a taken or held seat, a running timer or a stale snapshot, and its restore
// step has had its say. Its ticks sleep until something changes that.
bool TableAuthorityState::WantsTicks() const
{
    if (!IsDedicatedServerProcess())
        return true;
    if (!CanMutate())
        return false;
    if (_privateGameState || !_dedicatedBackupRestoreSkippedLogged || IsDedicatedSnapshotStale())
        return true;
    if (!HasSeats())
        return false;
    if (_snapshot->isDealt)
        return true;
    const auto busy = [](const TableSeatState& seat) { return seat.IsOccupied() || seat.isAutoControlled; };
    const auto running = [](double due) { return due >= 0; };
    return std::ranges::any_of(_snapshot->seats, busy) || std::ranges::any_of(_disconnectedSince, running) ||
           std::ranges::any_of(_autoBidReadyAt, running);
}

// ---- The tables handed over

void TableAuthorityState::AuthoritySetSnapshot(TarneebTableSnapshot snapshot, const TarneebGameState* privateGameState)
{
    if (!CanMutate())
    {
        Runtime().GetLog().Warning("[TableAuthorityState] Non-authority tried to set snapshot.");
        return;
    }
    if (privateGameState && privateGameState->isDealt)
    {
        _privateGameState = privateGameState->Clone();
        // A new deal: whatever was pending belongs to the one before.
        ClearAllTimers();
    }
    PublishSnapshot(std::move(snapshot), false);
}

void TableAuthorityState::ResetToWaitingTable(QString tableId, TarneebGameMode gameMode)
{
    if (!CanMutate())
        return;
    if (IsPaidSettlementOpen())
    {
        // The backend has not yet accepted who won; a fresh table now would lose the result.
        Runtime().GetLog().Warning("[TableAuthorityState] Table reset refused while the paid settlement is open. "
                                   "Table={0}, Attempt={1}",
                                   _snapshot ? _snapshot->tableId : QString(), _paidTableSettlementAttempt);
        return;
    }
    Table::LocalTableState view;
    view.tableId = PayloadText::IsBlank(tableId) ? TarneebTableSnapshot::UnnamedTableId() : tableId;
    view.localSeatIndex = NoSeat;
    for (int seat = 0; seat < SeatCount; ++seat)
        view.seats.push_back(TableSeatState::Empty(seat));

    _privateGameState.reset();
    TarneebTableSnapshot snapshot = TarneebTableSnapshot::From(&view, nullptr);
    snapshot.gameMode = gameMode;

    // Players still in the room who announced themselves before the fresh table existed are not asked
    // again: their identities wait for it (its publication below seats them, or keeps them queued
    // until the backend's roster names them). Those who have gone are forgotten.
    std::erase_if(_pendingIdentities, [this](const auto& entry) { return !TryResolvePlayerRef(entry.first); });
    _officialFreeRosterByUserId.clear();
    _officialFreeRosterBySeat.clear();
    _freeOfficialRosterLocked = false;
    _reservedPaidSeatByUserId.clear();
    _backupChunks.clear();
    ResetSettlement();
    _backupVersion = -1;
    _backupChunkCount = 0;
    _hasLastReconnectSnapshotHash = false;
    _lastReconnectSnapshotHash = 0;
    _lastReconnectSnapshotSentAt = -1;
    _disconnectedSince.fill(-1);
    _humanTimeoutCounts.fill(0);
    ClearAllTimers();

    PublishSnapshot(std::move(snapshot), false);
    Runtime().GetLog().Info("[TableAuthorityState] Table reset to waiting. Table={0}, Mode={1}", view.tableId,
                            ModeName(gameMode));
}

void TableAuthorityState::ClearAllTimers()
{
    ClearAutoTurn();
    ClearAutoBidTimes();
    ClearAutoTrixContract();
    _collectTrickAt = -1;
    _nextRoundAt = -1;
    _seatRequestTurnRestart.reset();
}

// ---- Restores and resets

bool TableAuthorityState::TryRestoreAuthorityBackupIfNeeded()
{
    if (!CanMutate() || _privateGameState)
        return false;
    OstrelTableSession* session = OstrelTableSession::Instance(Runtime());
    if (!session)
        return false;
    if (IsDedicatedServerProcess() || IsDedicatedFreeTrixComplexRoom())
    {
        if (!std::exchange(_dedicatedBackupRestoreSkippedLogged, true))
            Runtime().GetLog().Info("[TableAuthorityState] Dedicated room ignores migration backup restore. Room={0}",
                                    SessionName());
        return false;
    }
    TarneebTableSnapshot snapshot;
    TarneebGameState state;
    if (!session->TryGetAuthorityBackup(snapshot, state))
        return false;

    _snapshot = std::move(snapshot);
    _privateGameState = state.Clone();
    ApplyPendingIdentities();
    ConvertInactiveHumanSeatsToBots("authority migration");
    ArmTimersAfterRestore();
    PublishCurrent();
    Runtime().GetLog().Info("[TableAuthorityState] Restored table from migration backup on new authority.");
    return true;
}

void TableAuthorityState::ArmTimersAfterRestore()
{
    // The old authority's due times died with it. A table taken over while a full trick lay on it, or
    // between two deals, would otherwise never move again.
    if (!_privateGameState)
        return;
    const double now = GetAuthorityTime();
    if (_privateGameState->isCollectingTrick)
        _collectTrickAt = now + std::max(0.1, double(collectTrickDelaySeconds));
    const GamePhase phase = _privateGameState->gamePhase;
    // The backup text writes "RoundOver" as "Waiting": a dealt table in either is between deals.
    if (_privateGameState->isDealt && (phase == GamePhase::RoundOver || phase == GamePhase::Waiting))
        _nextRoundAt = now + 2;
}

bool TableAuthorityState::IsDedicatedSnapshotStale() const
{
    if (!CanMutate() || !_snapshot || !IsDedicatedFreeTrixComplexRoom())
        return false;
    const QString room = SessionName();
    if (PayloadText::IsBlank(room))
        return false;
    return _snapshot->isDealt ? (!_privateGameState || _snapshot->tableId != room) : _snapshot->tableId != room;
}

bool TableAuthorityState::EnsureDedicatedSnapshotMatchesCurrentRoom(const char* reason)
{
    if (!IsDedicatedSnapshotStale())
        return false;
    const QString room = SessionName();
    Runtime().GetLog().Warning("[TableAuthorityState] Resetting stale dedicated snapshot before accepting players. "
                               "Reason={0}, Room={1}, SnapshotTable={2}, SnapshotDealt={3}, HasPrivateState={4}",
                               reason, room, _snapshot->tableId, _snapshot->isDealt, _privateGameState.has_value());
    ResetToWaitingTable(room, TarneebGameMode::TrixComplex);
    return !_privateGameState && _snapshot && _snapshot->tableId == room;
}

// ---- Rosters, as counted

int TableAuthorityState::OfficialFreeRosterCount() const
{
    return int(_officialFreeRosterBySeat.size());
}

int TableAuthorityState::OfficialFreeUniqueUserIdCount() const
{
    return int(_officialFreeRosterByUserId.size());
}

bool TableAuthorityState::IsFreeOfficialRosterLocked() const
{
    if (!_freeOfficialRosterLocked || _officialFreeRosterBySeat.size() != 4 ||
        _officialFreeRosterByUserId.size() != 4 || !HasSeats())
        return false;
    for (const auto& [index, rosterSeat] : _officialFreeRosterBySeat)
    {
        const TableSeatState* seat = SeatAt(index);
        if (!seat || seat->occupantType != TableSeatOccupantType::Human || PayloadText::IsBlank(seat->userId) ||
            seat->userId != rosterSeat.userId)
            return false;
    }
    return true;
}

} // namespace Velkaro::OstrelTable
