#pragma once
// The one table session of a device: the model of the current table that the screens read. Every peer
// of a networked table has it, the players' devices and the peer that holds state authority alike. It
// mirrors what the referee publishes (the seats, the public game state without hands, the local
// player's own hand), carries the game mode and entry fee of the next or current table, announces the
// local identity to the referee, and sends the local player's requests. On the peer with state
// authority it also seats the players before the first deal, deals it, charges a device-hosted paid
// table, keeps the migration backup and reports the table to the backend's monitor.
//
// A publication re-enters the session: by the time a call that makes the referee publish returns,
// State, GameState and LastSnapshot describe the published snapshot.

#include "backend/records/MonitorRecords.h"
#include "backend/records/TableRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/objects/Object.h"
#include "engine/text/Format.h"
#include "realtime/NetworkSession.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/LocalTableState.h"
#include "table/snapshot/TarneebTableSnapshot.h"

#include <QString>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::Backend
{
class BackendClient;
}

namespace Velkaro::OstrelTable
{

class TableAuthorityState;

class OstrelTableSession final : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "OstrelTableSession";
    static constexpr double MonitorUpsertMinIntervalSeconds = 30.0;
    static constexpr double CardPlayBatchRetrySeconds = 3.0;
    static constexpr int MaxQueuedCardPlayBatches = 2048;

    // ---- The device's one session, and the table chosen for the next or current start
    static OstrelTableSession& Ensure(Engine::Runtime& runtime);
    static OstrelTableSession* Instance(Engine::Runtime& runtime);
    static void SelectGameMode(Engine::Runtime& runtime, TarneebGameMode gameMode);
    static TarneebGameMode SelectedGameMode(Engine::Runtime& runtime);
    static void SetSelectedEntryFee(Engine::Runtime& runtime, int entryFee);
    static int SelectedEntryFee(Engine::Runtime& runtime);
    static int NormalizeSelectedEntryFee(int entryFee);
    // The backend's official seats and names of the table being joined, from a join reply.
    static void PrimeBackendRoster(Engine::Runtime& runtime, const Backend::GameTableJoinResponseDto& response);
    static int ResolveOfficialSeatForUser(Engine::Runtime& runtime, const QString& userId);

    // ---- The mirrored table (written by the session alone)
    Realtime::NetworkSession* Runner() const { return _runner.Get(); }
    const Table::LocalTableState* State() const { return _state ? &*_state : nullptr; }
    const TarneebGameState* GameState() const { return _gameState ? &*_gameState : nullptr; }
    const TarneebTableSnapshot* LastSnapshot() const { return _lastSnapshot ? &*_lastSnapshot : nullptr; }
    TableAuthorityState* AuthorityState() const { return _authorityState.Get(); }
    Engine::Event<Table::LocalTableState> StateChanged;
    Engine::Event<TarneebGameState> GameStateChanged;

    // ---- Binding and mirroring
    void BindRunner(Realtime::NetworkSession* runner);
    void BindAuthority(TableAuthorityState* authority);
    void ApplySnapshot(TarneebTableSnapshot snapshot);
    TarneebTableSnapshot ExportSnapshot();
    void ApplyLocalHandFromAuthority(int seatIndex, std::vector<int> cardIds);
    void ResetForFreshTable();

    // ---- Identities and the local player's requests
    void SetKnownPlayerIdentity(Realtime::PlayerRef player, QString userId, QString displayName, QString avatarKey);
    bool RequestPlayCard(int cardId);
    bool CanLocalPlayCard(int cardId, QString* reason = nullptr) const;
    void RequestBid(int bid);
    void RequestTarneebSuit(TarneebSuit suit);
    void RequestTrixContract(TrixContract contract);
    void RequestReturnToTable();
    void CancelLocalWaiting();
    void MarkLocalPlayerLeavingVoluntarily(bool backendConfirmedLeave);
    void MarkLocalPlayerTemporarilyDisconnected();
    void MarkPlayerLeft(Realtime::PlayerRef player, bool voluntary);
    bool HasState() const;
    int CurrentTurnSeat() const;
    bool IsLocalPlayersTurn() const;
    bool IsSeatAutoControlled(int seatIndex) const;
    bool IsLocalPlayerAutoControlled() const;
    bool IsLocalUserStillSeated() const;
    int GetCardCountForSeat(int seatIndex) const;
    std::vector<TarneebCard> GetLocalHandCards() const;

    // ---- Seating on the state authority and the first deal
    void RefreshFromRunner();
    void TryDealInitialHands();
    void FillEmptySeatsWithBots();

    // ---- The paid charge before the deal
    void MarkPaidTableReservedByBackend();

    // ---- The migration backup
    void ApplyAuthorityBackup(const TarneebTableSnapshot& snapshot, const TarneebGameState& privateGameState);
    // The newest backup, with a fresh copy of its game state.
    bool TryGetAuthorityBackup(TarneebTableSnapshot& snapshot, TarneebGameState& privateGameState);
    const TarneebTableSnapshot* MigrationBackupSnapshot() const
    {
        return _migrationBackupSnapshot ? &*_migrationBackupSnapshot : nullptr;
    }
    const TarneebGameState* MigrationBackupGameState() const
    {
        return _migrationBackupGameState ? &*_migrationBackupGameState : nullptr;
    }

    // ---- The table monitor
    void SendTableMonitorCheckpoint(QString status, QString lastError);
    void SendTableMonitorRound(int roundNumber, int winnerSeat, QString eventsSummary);
    // Queued now, sent from the next frame (one batch in flight at a time, in order), so that the
    // publication of the card that completed it leaves first.
    void QueueTableCardPlayBatch(Backend::TableCardPlayBatchDto batch);
    void CaptureMonitorOriginalSeatIdentities();
    QString ResolveMonitorOriginalUserId(int seatIndex);
    QString ResolveMonitorOriginalDisplayName(int seatIndex);

    // ---- Tuning; a designed object could override them, but the session is only made at run time.
    float disconnectedToBotSeconds = 30;
    bool convertDisconnectedToBotAfterTimeout = false;

protected:
    void OnAttached() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Statics;
    static Statics& StaticsOf(Engine::Runtime& runtime);
    double Now() const;
    // Asks for Update while one of its polls has something to wait for, and not otherwise: an idle
    // session must not keep its device stepping a frame every 16 ms.
    void RefreshFrameWork();
    void EmitEvent(const QString& text) const;
    // Formats the event only when the diagnostic log has an output on (see the referee's Diagnostic).
    bool EventsOn() const;
    template <class... Args>
    void EmitEvent(std::string_view pattern, const Args&... args) const
    {
        if (EventsOn())
            EmitEvent(Engine::FormatText(pattern, args...));
    }
    QString LocalUserId() const;

    // Mirroring (OstrelTableSessionMirror.cpp)
    void OnAuthoritySnapshotChanged(TarneebTableSnapshot snapshot);
    int ResolveLocalSeatFromSnapshot(const TarneebTableSnapshot& snapshot) const;
    void ApplyPendingLocalHandIfSeated();
    void ReceiveLocalHand(int seatIndex, std::vector<int> cardIds);
    void StopListeningToAuthority();

    // Identities (OstrelTableSessionIdentity.cpp)
    void RegisterLocalIdentity();
    void RequestLocalReconnectIfPossible();
    void RetryLocalReconnectIfDue();
    QString ResolveUserId(Realtime::PlayerRef player) const;
    QString ResolveAvatarKey(Realtime::PlayerRef player) const;
    QString ResolveDisplayName(Realtime::PlayerRef player) const;
    QString StoredAvatarKey() const;
    bool IsLocalPlayer(Realtime::PlayerRef player) const;
    bool HasReadyAuthority() const;

    // Seats held for departed players (OstrelTableSessionRequests.cpp)
    void ConvertSeatToBot(int seatIndex, const QString& reason);
    void MarkSeatDisconnected(int seatIndex, int playerId);
    void ConvertLongDisconnectedSeats();
    Table::TableSeatState* MutableSeat(int seatIndex);
    const Table::TableSeatState* FindSeat(int seatIndex) const;

    // Seating and the first deal (OstrelTableSessionSeating.cpp, ...Roster.cpp, ...Deal.cpp)
    bool MayChangeAuthority() const;
    bool IsDedicatedServerProcess() const;
    bool IsWaitingBeforeDeal() const;
    bool IsPlayerConnected(int playerId) const;
    std::vector<Realtime::PlayerRef> SortedActivePlayers() const;
    Table::TableSeatState PreservedOrEmptySeat(int seatIndex) const;
    void MapActivePlayerToSeat(Realtime::PlayerRef player);
    int FindSeatCarryingUser(const QString& userId) const;
    int LowestFreeSeat() const;
    void BuildSeatsFromActivePlayers();
    bool TryUseOfficialPaidAuthorityRosterForDeal();
    void HideActiveGameFromMatchmakingIfNeeded();
    void PublishToAuthorityIfAvailable();
    bool PassesFreeDealGates();
    void DealInitialHands(int readySeats);
    void LogDealtHands(const TarneebGameState& dealt);

    // The paid charge (OstrelTableSessionPaidCharge.cpp)
    void ChargePaidTableThenDeal();
    void FinishPaidTableCharge(const QString& tableId, const std::vector<QString>& users, bool succeeded);
    void CancelChargeOf(const QString& tableId, const QString& reason);
    std::vector<QString> SeatedHumanUserIds() const;
    bool HoldsChargedRoster();

    // The migration backup (OstrelTableSessionBackup.cpp)
    void PersistAuthorityBackupForFreeTable(const TarneebTableSnapshot& snapshot, const TarneebGameState& gameState);
    bool TryLoadPersistedAuthorityBackup(TarneebTableSnapshot& snapshot, TarneebGameState& gameState);

    // The table monitor (OstrelTableSessionMonitor.cpp)
    bool MayReportToMonitor() const;
    // The backend client and the token of a report, or false (with one warning a process) without them.
    bool ResolveMonitorAccess(const char* operation, Backend::BackendClient*& client, QString& token);
    void SendTableMonitorUpsert(QString statusOverride, QString lastError, bool force);
    void FinishTableMonitorUpsert();
    void SendOwedForcedUpsert();
    void SendNextCardPlayBatchIfDue();
    void FinishCardPlayBatch(int generation, const QString& dealKey, int groupIndex, const QString& error);

    Engine::Handle<Realtime::NetworkSession> _runner;
    Engine::Handle<TableAuthorityState> _authorityState;
    std::optional<Table::LocalTableState> _state;
    std::optional<TarneebGameState> _gameState;
    std::optional<TarneebTableSnapshot> _lastSnapshot;
    std::optional<TarneebTableSnapshot> _migrationBackupSnapshot;
    std::optional<TarneebGameState> _migrationBackupGameState;

    std::map<int, QString> _playerNames;
    std::map<int, QString> _playerUserIds;
    std::map<int, QString> _playerAvatarKeys;
    std::map<int, int> _playerSeats;
    std::map<QString, int> _userSeats;
    std::set<int> _botSeats;
    std::map<int, double> _disconnectedSeatSince;
    std::vector<int> _localHandIds;
    int _localHandSeatIndex = -1;
    std::vector<int> _pendingLocalHandIds;
    int _pendingLocalHandSeatIndex = -1;
    bool _localReconnectPending = false;
    double _nextLocalReconnectAt = 0;

    bool _paidTableStartCharged = true;
    bool _paidTableStartChargeInProgress = false;
    // The users that this device's charge took the fee from, in seat order; empty when the backend's
    // reservation charged the table. The deal waits until the seats hold exactly these users.
    std::vector<QString> _paidTableChargedUserIds;
    QString _paidTableChargedTableId;

    std::optional<QString> _lastMonitorSignature;
    bool _monitorUpsertInFlight = false;
    double _lastMonitorUpsertAt = -999;
    bool _missingMonitorTokenWarned = false;
    // A forced upsert asked for while another was in flight, sent once that one has finished.
    std::optional<QString> _owedForcedUpsertLastError;
    std::map<int, QString> _monitorOriginalUserIdsBySeat;
    std::map<int, QString> _monitorOriginalNamesBySeat;
    std::deque<Backend::TableCardPlayBatchDto> _cardPlayBatchQueue;
    bool _cardPlayBatchInFlight = false;
    double _nextCardPlayBatchRetryAt = 0;
    // Counts the tables: a batch reply of an earlier table must not touch this one's queue.
    int _cardPlayBatchGeneration = 0;
};

} // namespace Velkaro::OstrelTable
