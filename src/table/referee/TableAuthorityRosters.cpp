// The seats that the backend decides on a table server: a paid table's reserved seats and a free
// table's official roster, applied while the table waits for its deal.
#include "table/referee/TableAuthorityState.h"

#include "engine/core/Runtime.h"
#include "table/snapshot/PayloadText.h"

#include <set>

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;

namespace
{

// Falls back to the user id when the name is blank: user id "42" is shown as "Player 42".
QString RosterName(const TableSeatState& entry)
{
    return PayloadText::IsBlank(entry.displayName) ? QStringLiteral("Player ") + entry.userId : entry.displayName;
}

// Builds a whole new seat, so assigning it replaces everything the seat held before. The player id
// is -1, for nobody connected; callers that know a live player must put the id back afterwards.
TableSeatState RosterSeat(const TableSeatState& entry)
{
    return {.seatIndex = entry.seatIndex,
            .displayName = RosterName(entry),
            .userId = entry.userId,
            .avatarKey = entry.avatarKey.isNull() ? QStringLiteral("") : entry.avatarKey,
            .playerRefId = -1,
            .occupantType = TableSeatOccupantType::Human};
}

} // namespace

void TableAuthorityState::SeedReservedPaidSeats(const QList<TableSeatState>& reservedSeats)
{
    // Seats can be reserved only before the private deal. Entries with an unknown seat or a blank
    // user are skipped, and seats not named in the list stay as they are.
    if (!CanMutate() || !HasSeats() || IsPrivateDealt())
        return;
    int written = 0;
    for (const TableSeatState& entry : reservedSeats)
    {
        TableSeatState* seat = SeatAt(entry.seatIndex);
        if (!seat || PayloadText::IsBlank(entry.userId))
            continue;
        // Must be worked out before the seat is overwritten. A seat that already holds this user
        // with live player id 3 keeps 3 and manual control; any other gets -1 and auto control.
        const bool keep = seat->userId == entry.userId && TryResolvePlayerRef(seat->playerRefId);
        const int playerRefId = keep ? seat->playerRefId : -1;
        *seat = RosterSeat(entry);
        seat->playerRefId = playerRefId;
        seat->isAutoControlled = !keep;
        if (IsValidSeat(entry.seatIndex))
            _disconnectedSince[entry.seatIndex] = -1;
        // Keeps the reservation by user id as well, apart from the seat itself.
        _reservedPaidSeatByUserId[entry.userId] = entry.seatIndex;
        ++written;
    }
    if (written == 0)
        return;
    PublishCurrent();
    Runtime().GetLog().Info("[TableAuthorityState] Paid reserved seats seeded. Count={0}, Table={1}", written,
                            _snapshot ? _snapshot->tableId : QString());
}

void TableAuthorityState::UpdateOfficialFreeRoster(const QList<TableSeatState>& officialSeats)
{
    if (!CanMutate() || IsPaidTable() || !HasSeats() || IsTableDealt())
        return;
    // The roster is rebuilt from the new list, not merged with the old one, and a lock set by
    // SeedLockedFreeSeats is lifted.
    _freeOfficialRosterLocked = false;
    _officialFreeRosterBySeat.clear();
    _officialFreeRosterByUserId.clear();
    QList<TableSeatState> ordered = officialSeats;
    // The stable sort keeps entries for the same seat in their given order, and the first usable
    // one wins: with users A and B both at seat 2, A gets it and B is skipped.
    std::ranges::stable_sort(ordered, {}, &TableSeatState::seatIndex);
    for (const TableSeatState& entry : ordered)
    {
        if (!SeatAt(entry.seatIndex) || PayloadText::IsBlank(entry.userId) ||
            _officialFreeRosterBySeat.contains(entry.seatIndex) || _officialFreeRosterByUserId.contains(entry.userId))
            continue;
        const TableSeatState rosterSeat = RosterSeat(entry);
        _officialFreeRosterBySeat[entry.seatIndex] = rosterSeat;
        _officialFreeRosterByUserId[entry.userId] = rosterSeat;
    }
    // The queue length is kept so that a shorter queue afterwards shows that waiting identities
    // were applied. Nothing is published if neither the seats nor the queue changed.
    const std::size_t queuedBefore = _pendingIdentities.size();
    bool changed = false;
    CanonicalizeFreeRosterSeats(changed);
    ApplyPendingIdentities();
    if (changed || _pendingIdentities.size() < queuedBefore)
        PublishCurrent();
}

void TableAuthorityState::CanonicalizeFreeRosterSeats(bool& changed)
{
    // The connected roster players, by user id: the seat they are in now tells their player id.
    std::map<QString, std::pair<int, QString>> connected;
    // This pass must finish before the next one writes any seat. A player moving from seat 2 to
    // seat 0 would otherwise lose the player id when one of the two is overwritten.
    for (const TableSeatState& seat : _snapshot->seats)
        if (_officialFreeRosterByUserId.contains(seat.userId) && TryResolvePlayerRef(seat.playerRefId) &&
            !connected.contains(seat.userId))
            connected[seat.userId] = {seat.playerRefId, seat.avatarKey.isNull() ? QString("") : seat.avatarKey};

    for (TableSeatState& seat : _snapshot->seats)
    {
        const auto roster = _officialFreeRosterBySeat.find(seat.seatIndex);
        if (roster == _officialFreeRosterBySeat.end())
        {
            // Judged before ClearSeat empties the seat. A seat that was already empty does not
            // count as a change.
            changed = changed || seat.IsOccupied() || !PayloadText::IsBlank(seat.userId) || seat.playerRefId > 0;
            const int index = seat.seatIndex;
            ClearSeat(index);
            continue;
        }
        const TableSeatState& official = roster->second;
        const auto live = connected.find(official.userId);
        const int playerRefId = live == connected.end() ? -1 : live->second.first;
        const bool same = seat.userId == official.userId && seat.displayName == official.displayName &&
                          seat.playerRefId == playerRefId && seat.occupantType == TableSeatOccupantType::Human &&
                          !seat.isAutoControlled;
        changed = changed || !same;
        // The roster's avatar comes first; if it is blank, the one the connected player already
        // had is kept.
        QString avatar = official.avatarKey;
        if (PayloadText::IsBlank(avatar) && live != connected.end())
            avatar = live->second.second;
        seat = official;
        seat.avatarKey = avatar.isNull() ? QString("") : avatar;
        // Has to follow the copy of the roster entry, which brings -1 with it and would disconnect
        // a live player.
        seat.playerRefId = playerRefId;
        if (IsValidSeat(seat.seatIndex))
        {
            _disconnectedSince[seat.seatIndex] = -1;
            _humanTimeoutCounts[seat.seatIndex] = 0;
        }
    }
    if (!connected.empty())
        Runtime().GetLog().Info("[TableAuthorityState] Free official roster canonicalized connected players. "
                                "Count={0}, Table={1}",
                                int(connected.size()), _snapshot->tableId);
}

bool TableAuthorityState::SeedLockedFreeSeats(const QList<TableSeatState>& officialSeats)
{
    if (!CanMutate() || EntryFee() >= 1 || officialSeats.size() != 4 || !HasSeats() || IsTableDealt())
        return false;
    // The whole list is checked before anything is changed, so a refused list leaves the table as
    // it was. A repeated seat or user makes insert report false and refuses all four entries, not
    // just the duplicate.
    std::set<int> seats;
    std::set<QString> users;
    for (const TableSeatState& entry : officialSeats)
    {
        if (!SeatAt(entry.seatIndex) || PayloadText::IsBlank(entry.userId) || !seats.insert(entry.seatIndex).second ||
            !users.insert(entry.userId).second)
            return false;
    }
    // Live player ids are collected before the seats are cleared, as they cannot be read from the
    // seats afterwards.
    std::map<QString, int> connected;
    for (const TableSeatState& seat : _snapshot->seats)
        if (users.contains(seat.userId) && TryResolvePlayerRef(seat.playerRefId))
            connected.emplace(seat.userId, seat.playerRefId);

    _officialFreeRosterBySeat.clear();
    _officialFreeRosterByUserId.clear();
    // The loop runs over a copy because ClearSeat changes the seats of the snapshot being walked.
    for (const TableSeatState& seat : std::vector<TableSeatState>(_snapshot->seats))
        ClearSeat(seat.seatIndex);
    QList<TableSeatState> ordered = officialSeats;
    std::ranges::sort(ordered, {}, &TableSeatState::seatIndex);
    for (const TableSeatState& entry : ordered)
    {
        TableSeatState* seat = SeatAt(entry.seatIndex);
        const auto live = connected.find(entry.userId);
        *seat = RosterSeat(entry);
        seat->playerRefId = live == connected.end() ? -1 : live->second;
        // A roster player who is not connected yet has an auto-controlled seat; a connected one
        // keeps the player id and manual control.
        seat->isAutoControlled = live == connected.end();
        if (IsValidSeat(entry.seatIndex))
        {
            _disconnectedSince[entry.seatIndex] = -1;
            _humanTimeoutCounts[entry.seatIndex] = 0;
        }
        _officialFreeRosterBySeat[entry.seatIndex] = RosterSeat(entry);
        _officialFreeRosterByUserId[entry.userId] = RosterSeat(entry);
    }
    // Set only after all four seats are written. A later UpdateOfficialFreeRoster that passes its
    // checks clears it again.
    _freeOfficialRosterLocked = true;
    PublishCurrent();
    Runtime().GetLog().Info("[TableAuthorityState] Free locked roster seeded. Count={0}, UniqueUserIds={1}, "
                            "Locked={2}, Connected={3}, Table={4}",
                            OfficialFreeRosterCount(), OfficialFreeUniqueUserIdCount(), IsFreeOfficialRosterLocked(),
                            int(connected.size()), _snapshot ? _snapshot->tableId : QString());
    return true;
}

} // namespace Velkaro::OstrelTable
