// Who sits where: identities and their seats, seats held for players who dropped out, bots, and the
// leave, cancel, disconnect and return requests. Seats are kept by index across every call that may
// publish, since a publication can deal and replace the seats.
#include "table/referee/TableAuthorityState.h"

#include "engine/core/Runtime.h"
#include "table/snapshot/PayloadText.h"

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;

// ---- Common seat edits

void TableAuthorityState::ClearSeat(int seatIndex)
{
    // The pointer may be null when the index names no seat of the current snapshot, so the edit is
    // skipped instead of creating a seat.
    TableSeatState* seat = SeatAt(seatIndex);
    if (!seat)
        return;
    seat->displayName = QStringLiteral("Empty");
    seat->userId = QStringLiteral("");
    seat->avatarKey = QStringLiteral("");
    seat->isLocalPlayer = false;
    seat->isAutoControlled = false;
    seat->playerRefId = -1;
    seat->occupantType = TableSeatOccupantType::Empty;
}

// Gives up a seat without publishing, so a caller can vacate several and publish once. Before the
// deal the seat simply becomes free; after it a bot has to take over, because the hand already
// dealt to that seat must still be played.
void TableAuthorityState::VacateSeat(int seatIndex, const char* reason)
{
    if (!IsTableDealt())
    {
        ClearSeat(seatIndex);
        return;
    }
    MakeBotSeat(seatIndex);
    if (IsValidSeat(seatIndex))
        _humanTimeoutCounts[seatIndex] = 0;
    Runtime().GetLog().Warning("[TableAuthorityState] Seat {0} converted to bot ({1}).", seatIndex, reason);
}

void TableAuthorityState::ClearDuplicatePlayerRef(int playerRefId, int keepSeatIndex)
{
    // Bots, free seats and held seats share the reference -1. Without this test, one call with -1
    // would match and vacate all of them.
    if (playerRefId <= 0 || !_snapshot)
        return;
    std::vector<int> duplicates;
    for (const TableSeatState& seat : _snapshot->seats)
        if (seat.seatIndex != keepSeatIndex && seat.playerRefId == playerRefId)
            duplicates.push_back(seat.seatIndex);
    // The indexes are collected first and the seats edited afterwards, so the walk over the seats
    // is finished before VacateSeat changes any of them.
    for (const int index : duplicates)
        VacateSeat(index, "duplicate player");
}

// Same scheme as for the player reference, keyed by user. It catches somebody who comes back on a
// new connection, where the reference differs but the user id is the same.
void TableAuthorityState::ClearDuplicateUserId(const QString& userId, int keepSeatIndex)
{
    if (PayloadText::IsBlank(userId) || !_snapshot)
        return;
    std::vector<int> duplicates;
    for (const TableSeatState& seat : _snapshot->seats)
        if (seat.seatIndex != keepSeatIndex && seat.userId == userId)
            duplicates.push_back(seat.seatIndex);
    for (const int index : duplicates)
        VacateSeat(index, "duplicate user");
}

void TableAuthorityState::SeatHuman(int seatIndex, int playerRefId, const QString& userId, const QString& displayName,
                                    const QString& avatarKey)
{
    // Both sweeps run before the seat is written, so one person holds at most one seat. A user in
    // seat 1 who is given seat 3 leaves seat 1 empty before the deal, or with a bot after it.
    ClearDuplicatePlayerRef(playerRefId, seatIndex);
    ClearDuplicateUserId(userId, seatIndex);
    TableSeatState* seat = SeatAt(seatIndex);
    if (!seat)
        return;
    // Has to be worked out before the fields below are overwritten. It is true when a bot, a free
    // seat or automatic play gives way to a person, and false when a human in manual control
    // merely announces itself again, which therefore does not touch the turn timer.
    const bool controlChanges = seat->occupantType != TableSeatOccupantType::Human || seat->isAutoControlled;
    seat->userId = userId;
    seat->playerRefId = playerRefId;
    // A blank name or avatar means the announcement did not carry one, so what the seat already
    // shows is kept.
    if (!PayloadText::IsBlank(displayName))
        seat->displayName = displayName;
    if (!PayloadText::IsBlank(avatarKey))
        seat->avatarKey = avatarKey;
    seat->isLocalPlayer = false;
    seat->isAutoControlled = false;
    seat->occupantType = TableSeatOccupantType::Human;
    if (IsValidSeat(seatIndex))
    {
        _disconnectedSince[seatIndex] = -1;
        _humanTimeoutCounts[seatIndex] = 0;
    }
    if (controlChanges)
        ClearAutoTurnForSeatRequest(seatIndex);
}

void TableAuthorityState::PreserveSeatForReconnect(int seatIndex, const char* reason, bool autoControlled)
{
    TableSeatState* seat = SeatAt(seatIndex);
    if (!seat)
        return;
    // The user id, name and avatar are deliberately left alone: the player is found again by user
    // id. Only the connection is dropped, by setting the reference to -1, so the old reference no
    // longer leads to this seat.
    seat->occupantType = TableSeatOccupantType::Human;
    seat->playerRefId = -1;
    seat->isLocalPlayer = false;
    seat->isAutoControlled = autoControlled;
    if (IsValidSeat(seatIndex))
    {
        // The time is recorded only when the seat goes over to automatic play. A seat held in
        // manual control gets -1, which means that no absence is being timed.
        _disconnectedSince[seatIndex] = autoControlled ? GetAuthorityTime() : -1;
        _humanTimeoutCounts[seatIndex] = 0;
    }
    Runtime().GetLog().Warning("[TableAuthorityState] Seat {0} preserved for reconnect ({1}). User={2}, Auto={3}",
                               seatIndex, reason, seat->userId, autoControlled);
}

void TableAuthorityState::MakeBotSeat(int seatIndex)
{
    TableSeatState* seat = SeatAt(seatIndex);
    if (!seat)
        return;
    seat->displayName = GetBotNameForSeat(seatIndex);
    // Replacing the user id is what ends the former player's claim, since lookups by that id no
    // longer find the seat. Seat 2 becomes "bot-2", and settlement refuses to pay any id with that
    // prefix.
    seat->userId = QStringLiteral("bot-%1").arg(seatIndex);
    seat->avatarKey = QStringLiteral("");
    seat->playerRefId = -1;
    seat->occupantType = TableSeatOccupantType::Bot;
    seat->isLocalPlayer = false;
    seat->isAutoControlled = true;
    if (IsValidSeat(seatIndex))
        _disconnectedSince[seatIndex] = -1;
    // An automatic turn pending for this seat was started for its former occupant, so it is
    // dropped and does not carry over to the bot.
    if (_autoTurnSeat == seatIndex)
        ClearAutoTurn();
}

// Makes the same edit as VacateSeat on a dealt table, but publishes it at once and then checks
// whether the paid table can end. It can therefore replace the seats, and callers must not keep a
// seat pointer across it.
void TableAuthorityState::ConvertSeatToBot(int seatIndex, const char* reason)
{
    if (!SeatAt(seatIndex))
        return;
    MakeBotSeat(seatIndex);
    if (IsValidSeat(seatIndex))
        _humanTimeoutCounts[seatIndex] = 0;
    Runtime().GetLog().Warning("[TableAuthorityState] Seat {0} converted to bot ({1}).", seatIndex, reason);
    PublishCurrent();
    TryFinishPaidTableForLastHuman();
}

// The room of a dealt paid table has a place for each player who paid, and no more. A connection that
// holds no seat is either one of them whose announcement went missing (the table's first reset forgets
// the announcements queued before it), who takes its seat again, or someone the backend never seated
// here, who is refused: it would keep a player who paid out of the room. One who gave its seat up to a
// bot keeps its connection and gets nothing back.
void TableAuthorityState::SeatOrRefuseUnseatedPaidPlayers()
{
    Realtime::NetworkSession* session = Session();
    if (!session || !IsPaidTable() || _reservedPaidSeatByUserId.empty() || !IsTableDealt())
        return;
    for (const Realtime::PlayerRef player : session->ActivePlayers())
    {
        // Skips the referee's own player and everybody who already holds a seat, which leaves only
        // connections without one.
        if (!player.IsRealPlayer() || player.id == LocalPlayerId() || FindSeatIndexByPlayerRef(player.id) != NoSeat)
            continue;
        const QString userId = session->GetPlayerUserId(player);
        if (!_reservedPaidSeatByUserId.contains(userId))
        {
            RejectLateJoinIfNeeded(player.id, userId, QString());
            continue;
        }
        // The lookup finds nothing once a bot has the seat, because MakeBotSeat replaced the user
        // id. That is how a player who gave the seat up gets nothing back, although the roster
        // still lists them.
        if (const Table::TableSeatState* held = SeatAt(FindSeatIndexByUserId(userId)))
            AuthorityReconnectPlayer(player.id, userId, held->displayName, held->avatarKey, held->seatIndex);
    }
}

// A table server that gave up a stalled link opens its room again on a new one, and the relay kept its
// players in the room meanwhile: they never left, so they never announce themselves again, and their
// seats, held when the old link went, would be played for them for ever. Only a seat held for this very
// user is given back; a player who marked itself away while staying in the room keeps its hold.
void TableAuthorityState::AuthorityReseatJoinedPlayer(Realtime::PlayerRef player)
{
    Realtime::NetworkSession* session = Session();
    if (!CanMutate() || !session || !player.IsRealPlayer() || player.id == LocalPlayerId())
        return;
    const QString userId = session->GetPlayerUserId(player);
    const TableSeatState* held = SeatAt(FindSeatIndexByUserId(userId));
    // Only a human seat whose reference was dropped qualifies. Once the player is seated the
    // reference is positive again, so a repeated call changes nothing.
    if (!held || held->occupantType != TableSeatOccupantType::Human || held->playerRefId > 0)
        return;
    // The name and avatar are passed by value, so they stay valid even if the call replaces the
    // seat that held points to.
    AuthorityReconnectPlayer(player.id, userId, held->displayName, held->avatarKey, held->seatIndex);
}

bool TableAuthorityState::PreserveInactiveHumanSeatsForReconnect(const char* reason)
{
    if (!_snapshot)
        return false;
    std::vector<int> inactive;
    // Seats already on hold have the reference -1 and are passed over. Repeated calls therefore do
    // not restart the time recorded when the player was first missed.
    for (const TableSeatState& seat : _snapshot->seats)
        if (seat.occupantType == TableSeatOccupantType::Human && seat.playerRefId > 0 &&
            !TryResolvePlayerRef(seat.playerRefId))
            inactive.push_back(seat.seatIndex);
    for (const int index : inactive)
    {
        PreserveSeatForReconnect(index, reason, IsPrivateDealt());
        // A player who drops out and comes back over and over may not hold the table up either.
        ClearAutoTurnForSeatRequest(index);
    }
    // True tells the caller that at least one seat was put on hold and that the change has already
    // been published.
    if (inactive.empty())
        return false;
    PublishCurrent();
    return true;
}

// Despite the name, the seats stay Human and keep their user ids: they are put under automatic
// control, so their players can still come back. Unlike PreserveInactiveHumanSeatsForReconnect,
// this uses automatic control whether or not the cards are dealt, and publishes nothing itself.
void TableAuthorityState::ConvertInactiveHumanSeatsToBots(const char* reason)
{
    if (!_snapshot)
        return;
    std::vector<int> inactive;
    for (const TableSeatState& seat : _snapshot->seats)
        if (seat.occupantType == TableSeatOccupantType::Human && !TryResolvePlayerRef(seat.playerRefId))
            inactive.push_back(seat.seatIndex);
    for (const int index : inactive)
        PreserveSeatForReconnect(index, reason, true);
}

void TableAuthorityState::ClearAutoTurnForSeatRequest(int seatIndex)
{
    // Only the seat being timed or the seat whose turn it is may affect the timer; a request from
    // any other seat must not give the current player more time.
    if (!IsPrivateDealt() || (_autoTurnSeat != seatIndex && _privateGameState->currentTurnSeat != seatIndex))
        return;
    // The turn, named by the deal, the cards played so far and the seat: a seat's own requests may
    // restart its timer once in it, so that no loop of requests stalls the table.
    const TarneebGameState& state = *_privateGameState;
    int cardsLeft = 0;
    for (int seat = 0; seat < SeatCount; ++seat)
        cardsLeft += state.GetCardCount(seat);
    // With seed 77, 30 cards left, seat 2 and no finished contract, the key is {77, 30, 2, 0}. A
    // second request from seat 2 before a card is played gives the same key and is ignored; once a
    // card falls the count is 29 and the key is new.
    const std::array<int, 4> turn{state.dealSeed, cardsLeft, seatIndex, state.CountCompletedTrixContracts()};
    if (_seatRequestTurnRestart == turn)
        return;
    _seatRequestTurnRestart = turn;
    ClearAutoTurn();
}

// ---- Identities

std::optional<int> TableAuthorityState::ResolveRosterSeat(const QString& userId) const
{
    // There are three possible answers. A seat index is the roster's own choice, NoSeat means a
    // roster applies but does not list this user, and nullopt means no roster applies, so the
    // announced seat stands. The free roster counts only until the deal, the paid one also after
    // it.
    if (!IsPaidTable() && IsWaitingBeforeDeal() && !_officialFreeRosterByUserId.empty())
    {
        const auto found = _officialFreeRosterByUserId.find(userId);
        return found == _officialFreeRosterByUserId.end() ? NoSeat : found->second.seatIndex;
    }
    if (IsPaidTable() && !_reservedPaidSeatByUserId.empty())
    {
        const auto found = _reservedPaidSeatByUserId.find(userId);
        return found == _reservedPaidSeatByUserId.end() ? NoSeat : found->second;
    }
    return std::nullopt;
}

void TableAuthorityState::ApplyRosterIdentity(PendingPlayerIdentity& identity) const
{
    // On a table with a roster the backend's seat is the one believed, never the announced one.
    if (const std::optional<int> rosterSeat = ResolveRosterSeat(identity.UserId))
        identity.PreferredSeatIndex = *rosterSeat;
    // Names come from the free roster alone, and only while the table waits. The paid map holds
    // nothing but seat indexes.
    if (IsPaidTable() || !IsWaitingBeforeDeal())
        return;
    const auto found = _officialFreeRosterByUserId.find(identity.UserId);
    if (found == _officialFreeRosterByUserId.end())
        return;
    identity.DisplayName = found->second.displayName;
    if (!PayloadText::IsBlank(found->second.avatarKey))
        identity.AvatarKey = found->second.avatarKey;
}

void TableAuthorityState::QueueIdentity(const PendingPlayerIdentity& identity)
{
    // Keyed by player reference, so a newer announcement on the same connection replaces the older
    // one.
    _pendingIdentities[identity.PlayerRefId] = identity;
}

void TableAuthorityState::AuthorityReconnectPlayer(int playerRefId, QString userId, QString displayName,
                                                   QString avatarKey, int preferredSeatIndex)
{
    // A player is seated only with both a user id and a live reference, since the duplicate sweeps
    // and the later lookups depend on them.
    if (!CanMutate() || PayloadText::IsBlank(userId) || playerRefId <= 0)
        return;
    auto& log = Runtime().GetLog();
    PendingPlayerIdentity identity{playerRefId, userId, displayName, avatarKey, preferredSeatIndex};
    ApplyRosterIdentity(identity);
    const bool freeWaiting = !IsPaidTable() && IsWaitingBeforeDeal();
    // A dedicated server seats nobody at a waiting free table until the roster names them.
    // ApplyPendingIdentities makes the same test and leaves the entry queued until it passes.
    if (IsDedicatedServerProcess() && freeWaiting && !_officialFreeRosterByUserId.contains(userId))
    {
        QueueIdentity(identity);
        log.Info("[TableAuthorityState] Free identity deferred until backend roster confirms it. PlayerRef={0}, "
                 "User={1}, Name={2}",
                 playerRefId, userId, identity.DisplayName);
        return;
    }
    if (!HasSeats())
    {
        QueueIdentity(identity);
        log.Info("[TableAuthorityState] Queued identity before snapshot. PlayerRef={0}, User={1}, Name={2}",
                 playerRefId, userId, identity.DisplayName);
        return;
    }
    // May reset the table, so it has to come before the seat search; an index found earlier could
    // belong to the old seats.
    EnsureDedicatedSnapshotMatchesCurrentRoom("identity reconnect");
    const int seat = FindSeatForIdentity(playerRefId, userId, identity.PreferredSeatIndex);
    if (seat < 0)
    {
        RejectLateJoinIfNeeded(playerRefId, userId, identity.DisplayName);
        return;
    }
    SeatHuman(seat, playerRefId, userId, identity.DisplayName, identity.AvatarKey);
    if (const TableSeatState* seated = SeatAt(seat))
        log.Info("[TableAuthorityState] Seat assigned as Human. Seat={0}, User={1}, Name={2}, PlayerRef={3}, "
                 "IsBot={4}, Auto={5}",
                 seat, userId, seated->displayName, playerRefId, false, seated->isAutoControlled);
    PublishReconnectSnapshotSafely(seat, playerRefId, "identity reconnect");
}

// Before the deal the preferred seat wins outright, then the seat the user or the connection
// already has, then a free one. A user in seat 1 whose roster seat is 3 gets 3, and SeatHuman
// clears seat 1. After the deal the preference is ignored and only a seat already theirs is
// returned; anyone else gets NoSeat.
int TableAuthorityState::FindSeatForIdentity(int playerRefId, const QString& userId, int preferredSeatIndex) const
{
    const bool dealt = IsTableDealt();
    if (!dealt && IsValidSeat(preferredSeatIndex) && SeatAt(preferredSeatIndex))
        return preferredSeatIndex;
    // Once the cards are out a bot keeps its seat: no identity takes one over.
    const auto usable = [&](int seat) {
        const TableSeatState* found = SeatAt(seat);
        return found && (!dealt || found->occupantType != TableSeatOccupantType::Bot);
    };
    if (const int byUser = FindSeatIndexByUserId(userId); byUser >= 0 && usable(byUser))
        return byUser;
    if (const int byPlayer = FindSeatIndexByPlayerRef(playerRefId); byPlayer >= 0 && usable(byPlayer))
        return byPlayer;
    return dealt ? NoSeat : FindSeatForHumanJoin();
}

int TableAuthorityState::FindSeatForHumanJoin() const
{
    if (!_snapshot)
        return NoSeat;
    // Two passes: the lowest free seat first, and a bot's seat only if none is free. With a human
    // in 0, a bot in 1 and seats 2 and 3 empty the answer is 2; with humans in 0 and 2 and bots in
    // 1 and 3 it is 1.
    for (const TableSeatOccupantType wanted : {TableSeatOccupantType::Empty, TableSeatOccupantType::Bot})
    {
        int best = NoSeat;
        for (const TableSeatState& seat : _snapshot->seats)
            if (seat.occupantType == wanted && (best < 0 || seat.seatIndex < best))
                best = seat.seatIndex;
        if (best >= 0)
            return best;
    }
    return NoSeat;
}

void TableAuthorityState::RejectLateJoinIfNeeded(int playerRefId, const QString& userId, const QString& displayName)
{
    auto& log = Runtime().GetLog();
    // If the snapshot belonged to an earlier room, it was the reason no seat was found. The table
    // has just been reset, so the player is not turned away on the strength of old seats.
    if (EnsureDedicatedSnapshotMatchesCurrentRoom("late join guard"))
    {
        log.Warning("[TableAuthorityState] Late join guard reset stale dedicated snapshot instead of rejecting. "
                    "PlayerRef={0}, User={1}, Name={2}",
                    playerRefId, userId, displayName);
        return;
    }
    // While the table waits, the identity is only ignored and the connection stays open;
    // disconnecting is kept for a table already dealt.
    if (!IsTableDealt())
    {
        log.Warning("[TableAuthorityState] Identity ignored: no available seat. PlayerRef={0}, User={1}, Name={2}",
                    playerRefId, userId, displayName);
        return;
    }
    log.Warning("[TableAuthorityState] Late join rejected after game start. PlayerRef={0}, User={1}, Name={2}",
                playerRefId, userId, displayName);
    if (TryResolvePlayerRef(playerRefId) && playerRefId != LocalPlayerId())
        Session()->Disconnect(Realtime::PlayerRef{playerRefId});
}

void TableAuthorityState::ApplyPendingIdentities()
{
    // The flag stops this method from running inside itself, since the calls below can reset the
    // table while the queue is being worked through.
    if (_pendingIdentities.empty() || !HasSeats() || _applyingIdentities)
        return;
    _applyingIdentities = true;
    // Works on a copy, because entries are erased during the loop. The copy also restores the
    // queue when the reset below has dropped it, so players who announced themselves early are not
    // forgotten.
    const auto queued = _pendingIdentities;
    if (EnsureDedicatedSnapshotMatchesCurrentRoom("queued identity apply"))
        _pendingIdentities = queued;
    auto& log = Runtime().GetLog();
    for (const auto& [playerRefId, original] : queued)
    {
        // Checked on each round, since refusing a player can reset the table and take the seats
        // away. The break still reaches the line that releases the flag.
        if (!HasSeats())
            break;
        const bool freeWaiting = !IsPaidTable() && IsWaitingBeforeDeal();
        if (IsDedicatedServerProcess() && freeWaiting && !_officialFreeRosterByUserId.contains(original.UserId))
            continue;
        PendingPlayerIdentity identity = original;
        ApplyRosterIdentity(identity);
        // Removed before the seat search, so a refused identity is not tried again. Those skipped
        // above for want of a roster entry stay queued.
        _pendingIdentities.erase(playerRefId);
        const int seat = FindSeatForIdentity(playerRefId, identity.UserId, identity.PreferredSeatIndex);
        if (seat < 0)
        {
            RejectLateJoinIfNeeded(playerRefId, identity.UserId, identity.DisplayName);
            continue;
        }
        SeatHuman(seat, playerRefId, identity.UserId, identity.DisplayName, identity.AvatarKey);
        log.Info("[TableAuthorityState] Applied queued identity. Seat={0}, User={1}, Name={2}, PlayerRef={3}, Auto={4}",
                 seat, identity.UserId, identity.DisplayName, playerRefId, false);
    }
    _applyingIdentities = false;
}

// ---- Leave, cancel, disconnect, return

void TableAuthorityState::AuthorityLeaveAsBot(int playerRefId, QString userId, bool backendConfirmedLeave)
{
    if (!CanMutate() || !HasSeats())
        return;
    auto& log = Runtime().GetLog();
    // The connection is tried first; the user id covers a player whose seat is already on hold and
    // so has no reference any more.
    int seat = FindSeatIndexByPlayerRef(playerRefId);
    if (seat < 0)
        seat = FindSeatIndexByUserId(userId);
    if (seat < 0)
    {
        log.Warning("[TableAuthorityState] Leave-as-bot ignored: no matching seat. PlayerRef={0}, User={1}",
                    playerRefId, userId);
        return;
    }
    // On such a free table, a leave the backend has not confirmed is treated like a dropped
    // connection: the seat stays the player's, and is played automatically only if the cards are
    // out.
    if (IsDedicatedFreeTrixComplexRoom() && !backendConfirmedLeave)
    {
        PreserveSeatForReconnect(seat, "unconfirmed free-table leave", IsTableDealt());
        ClearAutoTurnForSeatRequest(seat);
        PublishCurrent();
        log.Warning("[TableAuthorityState] Unconfirmed free table leave preserved for reconnect. Seat={0}, User={1}, "
                    "PlayerRef={2}",
                    seat, SeatAt(seat) ? SeatAt(seat)->userId : QString(), playerRefId);
        return;
    }
    // Before the cards are out, an unconfirmed leave must not cost a paid player the place. The
    // seat keeps its user id and waits in manual control with no absence timed, and the next
    // announcement from that user fills it again.
    if (IsPaidTable() && !IsPrivateDealt() && !backendConfirmedLeave)
    {
        if (TableSeatState* held = SeatAt(seat))
        {
            held->isLocalPlayer = false;
            held->isAutoControlled = false;
            held->playerRefId = -1;
            held->occupantType = TableSeatOccupantType::Human;
        }
        if (IsValidSeat(seat))
            _disconnectedSince[seat] = -1;
        PublishCurrent();
        log.Warning("[TableAuthorityState] Paid table leave before deal preserved as waiting human, not auto/bot. "
                    "Seat={0}, User={1}",
                    seat, SeatAt(seat) ? SeatAt(seat)->userId : QString());
        return;
    }
    ConvertSeatToBot(seat, "leave as bot");
}

void TableAuthorityState::AuthorityCancelWaiting(int playerRefId)
{
    if (!CanMutate() || !HasSeats())
        return;
    // Once the cards are dealt there is no waiting to cancel, so the request becomes a confirmed
    // leave and a bot takes the hand. Before that, the seat is emptied and another player may take
    // it.
    if (IsPrivateDealt())
    {
        AuthorityLeaveAsBot(playerRefId, QString(), true);
        return;
    }
    const int seat = FindSeatIndexByPlayerRef(playerRefId);
    if (seat < 0)
        return;
    ClearSeat(seat);
    if (IsValidSeat(seat))
        _disconnectedSince[seat] = -1;
    PublishCurrent();
    Runtime().GetLog().Info("[TableAuthorityState] Waiting player cancelled and seat cleared. Seat={0}, PlayerRef={1}",
                            seat, playerRefId);
}

void TableAuthorityState::AuthorityMarkDisconnected(int playerRefId)
{
    if (!CanMutate() || !HasSeats())
        return;
    const int seat = FindSeatIndexByPlayerRef(playerRefId);
    if (seat < 0)
        return;
    // A loss after the waiting phase puts the seat under automatic play, records the time and may
    // end a paid table. A loss while waiting only holds the seat, with nothing timed.
    if (!IsWaitingBeforeDeal())
    {
        PreserveSeatForReconnect(seat, "player disconnected", true);
        ClearAutoTurnForSeatRequest(seat);
        PublishCurrent();
        TryFinishPaidTableForLastHuman();
        return;
    }
    PreserveSeatForReconnect(seat, "waiting disconnect", false);
    PublishCurrent();
    Runtime().GetLog().Info("[TableAuthorityState] Waiting disconnect preserved as human. Seat={0}, User={1}, "
                            "PlayerRef={2}",
                            seat, SeatAt(seat) ? SeatAt(seat)->userId : QString(), playerRefId);
}

void TableAuthorityState::AuthorityReturnToTable(int playerRefId)
{
    if (!CanMutate() || !HasSeats())
        return;
    // Searched by connection only, so this serves a player who is still attached to the seat but
    // under automatic control. A seat whose reference was dropped is regained through
    // AuthorityReconnectPlayer instead.
    const int seat = FindSeatIndexByPlayerRef(playerRefId);
    TableSeatState* held = SeatAt(seat);
    if (!held || held->occupantType != TableSeatOccupantType::Human)
    {
        Runtime().GetLog().Warning("[TableAuthorityState] Return to table ignored: unknown/non-human player {0}.",
                                   playerRefId);
        return;
    }
    held->isLocalPlayer = false;
    held->isAutoControlled = false;
    if (IsValidSeat(seat))
    {
        _humanTimeoutCounts[seat] = 0;
        _disconnectedSince[seat] = -1;
    }
    // Gives the returning player a fresh turn timer if it is their turn, at most once in that
    // turn, and does so before the state is published. The seat pointer is not used after this
    // point.
    ClearAutoTurnForSeatRequest(seat);
    PublishReconnectSnapshotSafely(seat, playerRefId, "return to table");
    Diagnostic(Engine::FormatText("return_to_table seat={0} playerRef={1}", seat, playerRefId));
    Runtime().GetLog().Info("[TableAuthorityState] Seat {0} returned to manual control.", seat);
}

} // namespace Velkaro::OstrelTable
