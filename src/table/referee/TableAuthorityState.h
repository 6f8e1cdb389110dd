#pragma once
// The networked referee of one table. Every peer of the table's network session has a copy, spawned
// by the state authority from the template "OstrelTable/TableAuthorityState"; only the copy on the
// peer that holds state authority (the table server, or the player's device that hosts the table)
// changes the table. That copy alone holds the private game state with all four hands, steps the game
// once a network tick, checks the players' requests, and publishes the public snapshot, each player's
// own hand and, on a player-hosted table, a migration backup. Every other copy holds the last snapshot
// it received and forwards the local player's requests.
//
// Requests are fire-and-forget: a rejection is a warning in the authority's log, and the sender learns
// the outcome from the next published snapshot. A request received from another peer acts for its
// sender, as the relay stamped it, and for the user id that the relay verified for that sender.

#include "backend/records/MonitorRecords.h"
#include "backend/records/TableRecords.h"
#include "engine/core/Event.h"
#include "engine/text/Format.h"
#include "realtime/NetworkObject.h"
#include "rules/Deck.h"
#include "rules/TarneebBidReadinessGate.h"
#include "rules/TarneebGameState.h"
#include "table/snapshot/TarneebTableSnapshot.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::OstrelTable
{

class TableAuthorityState final : public Realtime::NetworkBehaviour
{
public:
    static constexpr const char* TemplateName = "OstrelTable/TableAuthorityState";
    static constexpr int PublicSnapshotTargetBytes = 440;
    static constexpr double ReconnectSnapshotDedupSeconds = 1.0;
    static constexpr double PaidFinalizationRetrySeconds = 3.0;
    static constexpr int BackupChunkLength = 340;

    // The message indices of the referee.
    enum Message : int
    {
        RPC_RequestLeaveAsBot = 1,
        RPC_RequestCancelWaiting = 2,
        RPC_RequestReconnectPlayer = 3,
        RPC_RequestMarkDisconnected = 4,
        RPC_RequestPlayCard = 5,
        RPC_RequestReturnToTable = 6,
        RPC_RequestBid = 7,
        RPC_RequestTrixContract = 8,
        RPC_RequestTarneebSuit = 9,
        RPC_PublishSnapshot = 10,
        RPC_SendLocalHand = 11,
        RPC_PublishMigrationBackup = 12,
        RPC_BidHandReady = 13,
    };

    // Registers the networked template on a device; every peer of a table needs it.
    static void RegisterTemplate(Engine::Runtime& runtime);

    // ---- Tuning; the lower bounds apply where a value is used.
    float disconnectedToBotSeconds = 30;
    bool convertDisconnectedToBotAfterTimeout = false;
    float autoBotPlayDelaySeconds = 1.25f;
    float autoHumanPlayDelaySeconds = 10;
    float autoControlledHumanPlayDelaySeconds = 3;
    float autoHumanBidDelaySeconds = 10;
    float autoBotTrixContractDelaySeconds = 5;
    float autoHumanTrixContractDelaySeconds = 10;
    int humanTimeoutsBeforeAutoControl = 2;
    float collectTrickDelaySeconds = 1.2f;

    // ---- The registered referee of the device's current table
    static TableAuthorityState* Instance(Engine::Runtime& runtime);
    static void RegisterInstance(Engine::Runtime& runtime, TableAuthorityState* state);

    // The networked object and its network session both exist.
    bool IsReady() const;
    // IsReady, and this peer holds state authority over the referee's object.
    bool CanMutate() const;
    // The current public snapshot; none before the first one.
    const TarneebTableSnapshot* Snapshot() const;
    // Raised whenever this peer publishes or receives a snapshot. The snapshot is passed by value: a
    // handler may publish again before the raise returns.
    Engine::Event<TarneebTableSnapshot> SnapshotChanged;

    // The referee clock: the network session's simulation time, else real time since start-up.
    double GetAuthorityTime() const;

    // The table's secret shuffle key, drawn from the device's random source when the referee is made;
    // every live deal of this table uses it. Never sent, stored or logged.
    const DeckKey& ShuffleKey() const { return _shuffleKey; }

    // ---- For the table session and the table server (state authority only)
    void AuthoritySetSnapshot(TarneebTableSnapshot snapshot, const TarneebGameState* privateGameState);
    void ResetToWaitingTable(QString tableId, TarneebGameMode gameMode);
    // A settlement with the backend has begun and is not yet accepted: the table must not be reset.
    bool IsPaidSettlementOpen() const;

    // ---- Rosters written by the table server
    void SeedReservedPaidSeats(const QList<Table::TableSeatState>& reservedSeats);
    void UpdateOfficialFreeRoster(const QList<Table::TableSeatState>& officialSeats);
    bool SeedLockedFreeSeats(const QList<Table::TableSeatState>& officialSeats);
    int OfficialFreeRosterCount() const;
    int OfficialFreeUniqueUserIdCount() const;
    bool IsFreeOfficialRosterLocked() const;

    // ---- Requests: acted on here on the state authority, sent as a message elsewhere
    void RequestLeaveAsBot(Realtime::PlayerRef player, QString userId, bool backendConfirmedLeave);
    void RequestCancelWaiting(Realtime::PlayerRef player);
    void RequestReconnectPlayer(Realtime::PlayerRef player, QString userId, QString displayName, QString avatarKey,
                                int preferredSeatIndex);
    bool RequestMarkDisconnected(Realtime::PlayerRef player);
    bool RequestPlayCard(Realtime::PlayerRef player, int cardId);
    void RequestReturnToTable(Realtime::PlayerRef player);
    void RequestBid(Realtime::PlayerRef player, int bid);
    void RequestTrixContract(Realtime::PlayerRef player, TrixContract contract);
    void RequestTarneebSuit(Realtime::PlayerRef player, TarneebSuit suit);
    bool ReportBidHandReady(int dealSeed, quint64 handMask);

    // ---- Authority operations reached by the requests (state authority only)
    bool AuthorityPlayCard(int playerRefId, int cardId);
    void AuthoritySetBid(int playerRefId, int bid);
    void AuthoritySetTrixContract(int playerRefId, TrixContract contract);
    void AuthoritySetTarneebSuit(int playerRefId, TarneebSuit suit);
    void AcceptBidHandReady(int playerRefId, int dealSeed, quint64 handMask);
    void AuthorityReconnectPlayer(int playerRefId, QString userId, QString displayName, QString avatarKey,
                                  int preferredSeatIndex);
    // A player who has just come into the room takes back the seat held for its verified user, without
    // waiting for its own announcement.
    void AuthorityReseatJoinedPlayer(Realtime::PlayerRef player);
    void AuthorityLeaveAsBot(int playerRefId, QString userId, bool backendConfirmedLeave);
    void AuthorityCancelWaiting(int playerRefId);
    void AuthorityMarkDisconnected(int playerRefId);
    void AuthorityReturnToTable(int playerRefId);

    // The private state of the state authority; none elsewhere and before the deal.
    const TarneebGameState* PrivateGameState() const { return _privateGameState ? &*_privateGameState : nullptr; }
    static QString GetBotNameForSeat(int seatIndex);

    struct PendingPlayerIdentity
    {
        int PlayerRefId = -1;
        QString UserId;
        QString DisplayName;
        QString AvatarKey;
        int PreferredSeatIndex = -1;
    };

    struct FreeRosterConnectedAssignment
    {
        Table::TableSeatState CanonicalSeat;
        int PlayerRefId = -1;
        QString AvatarKey;
    };

protected:
    void OnAttached() override;
    void OnDestroy() override;
    void Spawned() override;
    void FixedUpdateNetwork() override;
    bool WantsTicks() const override;
    bool OnMessage(int index, const Realtime::MessageInfo& info, Realtime::MessageReader& arguments) override;

private:
    // The settlement of a paid game, fixed when its game is first seen over: whoever leaves or turns
    // into a bot afterwards, every retry pays the same people.
    struct PaidSettlementPlan
    {
        bool forfeitedToSystem = false;
        int winnerSeat = NoSeat;
        std::vector<QString> payoutUserIds;
        bool finalize = false;
        Backend::PaidTableFinalizeRequestDto finalizeRequest; // its table key and room are set per attempt
    };

    // ---- Common facts (TableAuthorityState.cpp)
    Engine::Runtime& Runtime() const;
    bool HasSeats() const { return _snapshot && !_snapshot->seats.empty(); }
    bool IsPrivateDealt() const { return _privateGameState && _privateGameState->isDealt; }
    bool IsTableDealt() const { return IsPrivateDealt() || (_snapshot && _snapshot->isDealt); }
    bool IsWaitingBeforeDeal() const;
    int EntryFee() const;
    bool IsPaidTable() const { return EntryFee() > 0; }
    TarneebGameMode SelectedGameMode() const;
    bool IsDedicatedServerProcess() const;
    bool IsDedicatedFreeTrixComplexRoom() const;
    QString SessionName() const;
    int LocalPlayerId() const;
    bool TryResolvePlayerRef(int playerRefId) const;
    void Diagnostic(const QString& event) const;
    // Formats the event only when the diagnostic log has an output on: the referee emits events on
    // every publication, and text that nobody writes must cost nothing.
    bool DiagnosticsOn() const;
    template <class... Args>
    void Diagnostic(std::string_view pattern, const Args&... args) const
    {
        if (DiagnosticsOn())
            Diagnostic(Engine::FormatText(pattern, args...));
    }
    // A seat of the snapshot by its index; none for an index that no seat has. Valid only until the
    // next publication, which may replace the seats.
    Table::TableSeatState* SeatAt(int seatIndex);
    const Table::TableSeatState* SeatAt(int seatIndex) const;
    int FindSeatIndexByPlayerRef(int playerRefId) const;
    int FindSeatIndexByUserId(const QString& userId) const;
    bool TakesPartInAutoActions(int seatIndex) const;
    bool IsManualHuman(int seatIndex) const;

    // ---- Lifecycle (TableAuthorityState.cpp)
    bool TryRestoreAuthorityBackupIfNeeded();
    bool IsDedicatedSnapshotStale() const;
    bool EnsureDedicatedSnapshotMatchesCurrentRoom(const char* reason);
    void ArmTimersAfterRestore();
    void ClearAllTimers();

    // ---- Requests and their checks (TableAuthorityRequests.cpp)
    bool HandleRequestMessage(int index, const Realtime::MessageInfo& info, Realtime::MessageReader& arguments);
    void HandleRemoteIdentity(int sender, const QString& verifiedUserId, Realtime::MessageReader& arguments);
    bool AuthorityPlaySeatCard(int seatIndex, int cardId, const QString& source);
    void FinishAcceptedTrixBoardCard(int seatIndex, int cardId, const QString& source,
                                     std::optional<Backend::TableCardPlayDto> play);
    void FinishAcceptedTrickCard(int seatIndex, int cardId, const QString& source,
                                 std::optional<Backend::TableCardPlayDto> play);
    bool AuthoritySetSeatBid(int seatIndex, int bid, const QString& source);
    bool AuthoritySetSeatTrixContract(int seatIndex, TrixContract contract, const QString& source);
    bool AuthoritySetSeatTarneebSuit(int seatIndex, TarneebSuit suit, const QString& source);
    void ResetHumanAutoControl(int seatIndex, const QString& reason);

    // ---- Seating (TableAuthoritySeating.cpp)
    void ClearSeat(int seatIndex);
    // Before the deal the seat is emptied; once the cards are out a seat never becomes Empty (it holds
    // cards that someone must play), so it becomes a bot instead.
    void VacateSeat(int seatIndex, const char* reason);
    void ClearDuplicatePlayerRef(int playerRefId, int keepSeatIndex);
    void ClearDuplicateUserId(const QString& userId, int keepSeatIndex);
    void SeatHuman(int seatIndex, int playerRefId, const QString& userId, const QString& displayName,
                   const QString& avatarKey);
    void PreserveSeatForReconnect(int seatIndex, const char* reason, bool autoControlled);
    void MakeBotSeat(int seatIndex);
    void ConvertSeatToBot(int seatIndex, const char* reason);
    bool PreserveInactiveHumanSeatsForReconnect(const char* reason);
    void ConvertInactiveHumanSeatsToBots(const char* reason);
    void SeatOrRefuseUnseatedPaidPlayers();
    int FindSeatForIdentity(int playerRefId, const QString& userId, int preferredSeatIndex) const;
    int FindSeatForHumanJoin() const;
    void RejectLateJoinIfNeeded(int playerRefId, const QString& userId, const QString& displayName);
    // The seat that a roster gives the user: the free roster's or a reserved paid seat; -1 for none,
    // and nothing when the table has no roster (then the announced seat stands).
    std::optional<int> ResolveRosterSeat(const QString& userId) const;
    void ApplyRosterIdentity(PendingPlayerIdentity& identity) const;
    void ApplyPendingIdentities();
    void QueueIdentity(const PendingPlayerIdentity& identity);
    // A seat's own request (return, disconnect, identity) may restart its turn timer once a turn.
    void ClearAutoTurnForSeatRequest(int seatIndex);
    void CanonicalizeFreeRosterSeats(bool& changed);

    // ---- The turn driver (TableAuthorityTurnDriver.cpp)
    bool TryFinishPaidTableForLastHuman();
    void ConvertTimedOutDisconnectedSeats();
    void TryAutoBidBots();
    void TryAutoBidClassicCurrentSeat();
    bool IsAutoBidReady(int seatIndex, const char* label);
    void AdvanceClassicBiddingAfterAcceptedBid(int seatIndex);
    void TryContinueClassicAutoFlow(bool wasClassicBidding);
    void ResolveBiddingIfReady();
    void RedealForInvalidBids(int total);
    void TryAutoChooseTrixContractBots();
    void TryAutoChooseClassicSuitBots();
    void TryAutoPlayCurrentTurn();
    void RegisterHumanTimeoutAutoPlay(int seatIndex);
    int ResolveNextTurnSeat(int currentSeatIndex) const;
    void TryCollectCompletedTrick();
    bool ScoreDealIfOver();
    void TryStartNextRound();
    void ReportRound(int roundNumber, int winnerSeat, const QString& summary);
    int MakeDealSeed() const;
    void ClearAutoTurn();
    void ClearAutoBidTimes();
    void ClearAutoTrixContract();
    bool IsAutoChoiceDue(int seat, double delay);

    // ---- The publisher (TableAuthorityPublisher.cpp)
    void PublishSnapshot(TarneebTableSnapshot snapshot, bool isReconnectPublish);
    void PublishCurrent() { PublishSnapshot(*_snapshot, false); }
    void Republish();
    void PublishReconnectSnapshotSafely(int seatIndex, int playerRefId, const char* reason);
    void SendSnapshotText(bool isReconnectPublish);
    void SendPrivateHands();
    void PublishMigrationBackup();
    void ReceiveSnapshot(const Realtime::MessageInfo& info, Realtime::MessageReader& arguments);
    void ReceiveLocalHand(Realtime::MessageReader& arguments);
    void ReceiveBackupChunk(const Realtime::MessageInfo& info, Realtime::MessageReader& arguments);
    static Table::LocalTableState ToLocalTableState(const TarneebTableSnapshot* snapshot);

    // ---- The settlement (TableAuthoritySettlement.cpp)
    void TrySettlePaidTableIfGameOver();
    bool IsPayableHumanSeat(int seatIndex) const;
    PaidSettlementPlan BuildPaidSettlementPlan() const;
    Backend::PaidTableFinalizeRequestDto BuildPaidFinalizeRequest(const std::vector<QString>& payoutWinnerUserIds,
                                                                  bool winnerForfeitedToSystem) const;
    QString ResolvePaidTableBackendToken() const;
    void StartPaidSettlementCall(const QString& token, const QString& room);
    void HandlePaidSettlementResponse(const QString& room, std::optional<Backend::PaidTableSettleResponseDto> reply);
    void HandlePaidCancelResponse(const QString& room, std::optional<Backend::PaidTableCancelResponseDto> reply);
    void SchedulePaidSettlementRetry(const QString& room, const QString& reason);
    void CompletePaidSettlement();
    void CapturePaidFinalRoundIfNeeded(int roundNumber, int winnerSeat, const QString& eventsSummary);
    void ResetSettlement();

    // ---- The card-play recorder (TableAuthorityCardPlays.cpp)
    std::optional<Backend::TableCardPlayDto> BuildCardPlayMonitorEntry(int seatIndex, int cardId,
                                                                       const QString& source) const;
    void RecordAcceptedCardPlay(std::optional<Backend::TableCardPlayDto> play, int winnerSeat, bool completedGroup);
    void FlushPendingCardPlayBatch(int winnerSeat);
    QString ResolveCardPlayContractKey() const;

    DeckKey _shuffleKey{};

    std::optional<TarneebTableSnapshot> _snapshot;
    std::optional<TarneebGameState> _privateGameState;
    BySeat<double> _disconnectedSince{-1, -1, -1, -1};
    BySeat<int> _humanTimeoutCounts{};
    BySeat<double> _autoBidReadyAt{-1, -1, -1, -1};
    TarneebBidReadinessGate _bidReadiness;
    int _autoTurnSeat = NoSeat;
    double _autoTurnReadyAt = -1;
    int _autoTrixContractSeat = NoSeat;
    double _autoTrixContractReadyAt = -1;
    int _classicAutoBidDepth = 0;
    double _collectTrickAt = -1;
    double _nextRoundAt = -1;
    std::map<int, PendingPlayerIdentity> _pendingIdentities;
    std::map<QString, Table::TableSeatState> _officialFreeRosterByUserId;
    std::map<int, Table::TableSeatState> _officialFreeRosterBySeat;
    bool _freeOfficialRosterLocked = false;
    // The reserved seats of a paid table by user id: the backend's roster of that table.
    std::map<QString, int> _reservedPaidSeatByUserId;
    std::map<int, QString> _backupChunks;
    int _backupVersion = -1;
    int _backupChunkCount = 0;
    int _nextBackupVersion = 0;
    bool _paidTableSettlementInFlight = false;
    bool _paidTableSettlementCompleted = false;
    double _paidTableSettlementRetryAt = -1;
    int _paidTableSettlementAttempt = 0;
    std::optional<PaidSettlementPlan> _paidSettlementPlan;
    bool _paidFinalRoundPending = false;
    int _paidFinalRoundNumber = 0;
    int _paidFinalRoundWinnerSeat = NoSeat;
    QString _paidFinalRoundEventsSummary;
    bool _dedicatedBackupRestoreSkippedLogged = false;
    bool _hasLastReconnectSnapshotHash = false;
    std::uint32_t _lastReconnectSnapshotHash = 0;
    double _lastReconnectSnapshotSentAt = -1;
    std::vector<Backend::TableCardPlayDto> _pendingCardPlayBatch;
    QString _pendingCardPlayDealKey;
    int _pendingCardPlayGroupIndex = -1;
    QString _pendingCardPlayGroupType;
    QString _pendingCardPlayContractKey;
    std::optional<Backend::TableCardPlayContextDto> _pendingCardPlayContext;
    // The turn in which a seat's own request last restarted the turn timer, and whose seat it was.
    std::optional<std::array<int, 4>> _seatRequestTurnRestart;
    bool _applyingIdentities = false;
    // Raised by every publication, so that a caller sees whether one ran inside a call.
    int _publicationCount = 0;
};

} // namespace Velkaro::OstrelTable
