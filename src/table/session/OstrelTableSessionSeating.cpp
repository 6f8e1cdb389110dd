// Seating before the first deal, on the peer that may change the referee: four seats built from the
// players who connected, with bots kept and the seats of departed players held, handed to the referee.
#include "table/session/OstrelTableSession.h"

#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "table/referee/TableAuthorityState.h"
#include "table/server/TableServerProcess.h"
#include "table/session/SessionStatics.h"
#include "table/session/SessionText.h"

#include <algorithm>
#include <set>

namespace Velkaro::OstrelTable
{

using SessionText::IsBlank;
using Table::TableSeatOccupantType;
using Table::TableSeatState;

namespace
{

QString DescribeSeats(const std::vector<TableSeatState>& seats)
{
    // Sorting a copy gives the log a fixed seat order and leaves the caller's seats untouched. A
    // bot in seat 1 begins as "S1:Bot West/bot-1/ref-1/Bot", where -1 is its playerRefId.
    std::vector<TableSeatState> ordered = seats;
    std::ranges::sort(ordered, {}, &TableSeatState::seatIndex);
    QStringList entries;
    for (const TableSeatState& seat : ordered)
        entries << Engine::FormatText("S{0}:{1}/{2}/ref{3}/{4}/auto{5}", seat.seatIndex, seat.displayName, seat.userId,
                                      seat.playerRefId, SessionText::Occupant(seat.occupantType),
                                      seat.isAutoControlled);
    return entries.join(QStringLiteral(" | "));
}

} // namespace

// ---- Gates shared by the seating and the deal

bool OstrelTableSession::MayChangeAuthority() const
{
    // False covers both no referee and a referee this peer may not change. Callers that must tell
    // the two apart also test _authorityState, as RefreshFromRunner does.
    return _authorityState && _authorityState->CanMutate();
}

bool OstrelTableSession::IsDedicatedServerProcess() const
{
    return TableServerProcess::IsDedicatedServerProcess(GetRuntime().GetEnvironment());
}

bool OstrelTableSession::IsWaitingBeforeDeal() const
{
    // A dealt game that is in the Waiting phase still counts as before the deal.
    return !_gameState || !_gameState->isDealt || _gameState->IsPhase(GamePhase::Waiting);
}

bool OstrelTableSession::IsPlayerConnected(int playerId) const
{
    // The test for a positive id answers for bots and unset references without asking the runner.
    return _runner && playerId > 0 && _runner->IsPlayerActive(Realtime::PlayerRef{playerId});
}

std::vector<Realtime::PlayerRef> OstrelTableSession::SortedActivePlayers() const
{
    std::vector<Realtime::PlayerRef> players = _runner ? _runner->ActivePlayers() : std::vector<Realtime::PlayerRef>();
    std::erase_if(players, [](Realtime::PlayerRef player) { return !player.IsRealPlayer(); });
    // Sorting comes before the cut, so the lowest ids stay whatever order the runner lists them
    // in. With four seats, players 7, 2, 5, 9 and 3 become 2, 3, 5 and 7, and 9 is left out.
    std::ranges::sort(players, {}, &Realtime::PlayerRef::id);
    if (players.size() > std::size_t(SeatCount))
        players.resize(SeatCount);
    return players;
}

void OstrelTableSession::PublishToAuthorityIfAvailable()
{
    if (!MayChangeAuthority() || !_lastSnapshot)
        return;
    TarneebTableSnapshot published = *_lastSnapshot; // the publication replaces _lastSnapshot as it runs
    _authorityState->AuthoritySetSnapshot(std::move(published), nullptr);
}

// ---- RefreshFromRunner

void OstrelTableSession::RefreshFromRunner()
{
    Engine::Log& log = GetRuntime().GetLog();
    if (!_runner)
    {
        log.Warning("[OstrelTableSession] Refresh skipped: runner is null.");
        return;
    }
    if (!_runner->IsRunning())
        return;
    // Binding comes first because the gates below depend on which referee is bound and whether
    // this peer may change it.
    BindAuthority(TableAuthorityState::Instance(GetRuntime()));
    RegisterLocalIdentity();
    // The runner is tested again after the two calls above because BuildSeatsFromActivePlayers
    // uses it without a check of its own.
    if (!_runner)
        return;
    if (IsDedicatedServerProcess() && !MayChangeAuthority())
    {
        log.Info("[OstrelTableSession] Dedicated refresh skipped until official authority snapshot source is ready.");
        return;
    }
    // On such a peer the seats come from the referee's snapshot, and seats built here would
    // compete with it. With no referee bound at all, a process that is not a dedicated server
    // passes this gate and builds its own.
    if (_authorityState && !MayChangeAuthority())
    {
        log.Info("[OstrelTableSession] Refresh skipped on non-authority client. Waiting for TableAuthorityState "
                 "snapshot.");
        return;
    }
    // After the deal a seat belongs to a running hand, so the list of connected players must no
    // longer rearrange the table.
    if (MayChangeAuthority() && _gameState && _gameState->isDealt)
    {
        log.Info("[OstrelTableSession] Refresh skipped after game start. Authority identity/reconnect flow will "
                 "preserve active seats.");
        return;
    }
    // The paid roster is tried before any seat building, so reserved seats win over the order in
    // which players connected.
    if (TryUseOfficialPaidAuthorityRosterForDeal())
        return;
    if (IsDedicatedServerProcess() && SelectedEntryFee(GetRuntime()) == 0 && IsWaitingBeforeDeal())
    {
        log.Info("[OstrelTableSession] Dedicated free waiting seats are controlled by the backend roster; "
                 "ActivePlayers seat synthesis skipped.");
        return;
    }
    BuildSeatsFromActivePlayers();
}

void OstrelTableSession::BuildSeatsFromActivePlayers()
{
    Engine::Log& log = GetRuntime().GetLog();
    const std::vector<Realtime::PlayerRef> players = SortedActivePlayers();
    const Realtime::PlayerRef local = _runner->LocalPlayer();
    log.Info("[OstrelTableSession] Building seats from ActivePlayers={0}, Local={1}", int(players.size()), local.id);

    std::vector<TableSeatState> seats;
    seats.reserve(SeatCount);
    // All seats are drawn from the old _state before it is replaced further down. Connected
    // players are written over them afterwards, so what remains is bots, held seats and empty
    // ones.
    for (int index = 0; index < SeatCount; ++index)
        seats.push_back(PreservedOrEmptySeat(index));
    // Every player is mapped before any seat is filled. A player who finds no free seat stays
    // unmapped and is passed over by the next loop.
    for (const Realtime::PlayerRef player : players)
        MapActivePlayerToSeat(player);
    for (const Realtime::PlayerRef player : players)
    {
        const auto mapped = _playerSeats.find(player.id);
        // Official seats are only tested for being non-negative when mapped, so the range check
        // belongs here. A player whose seat has been given to a bot does not take it back through
        // this path.
        if (mapped == _playerSeats.end() || !IsValidSeat(mapped->second) || _botSeats.contains(mapped->second))
            continue;
        const int s = mapped->second;
        TableSeatState& seat = seats[std::size_t(s)];
        seat = TableSeatState{.seatIndex = s,
                              .displayName = ResolveDisplayName(player),
                              .userId = ResolveUserId(player),
                              .avatarKey = ResolveAvatarKey(player),
                              .playerRefId = player.id,
                              .occupantType = TableSeatOccupantType::Human,
                              .isLocalPlayer = player == local,
                              .isAutoControlled = false};
        // The seat is remembered by user as well as by player id. Someone who sat in seat 2 as
        // player 4 and returns as player 9 is led back to seat 2 by MapActivePlayerToSeat.
        if (!IsBlank(seat.userId))
            _userSeats[seat.userId] = s;
        // The player is back, so the running disconnect time must go, or
        // ConvertLongDisconnectedSeats could still give the seat to a bot.
        _disconnectedSeatSince.erase(s);
        log.Info("[OstrelTableSession] Seat assigned from runner. Seat={0}, PlayerRef={1}, User={2}, Name={3}, "
                 "Human={4}, Auto={5}",
                 s, player.id, seat.userId, seat.displayName, true, false);
    }

    int localSeat = NoSeat;
    // The user id is tried first because it outlasts a change of player id. The player mapping
    // counts only while the local player is among the listed ones; a process whose local player is
    // not a real player thus gets NoSeat when its user id has no seat either.
    if (const auto byUser = _userSeats.find(LocalUserId()); !IsBlank(LocalUserId()) && byUser != _userSeats.end())
        localSeat = byUser->second;
    else if (const auto byPlayer = _playerSeats.find(local.id);
             byPlayer != _playerSeats.end() && std::ranges::find(players, local) != players.end())
        localSeat = byPlayer->second;

    const QString roomName = _runner->SessionName();
    // The seats are moved into _state here, so the lines below read them from there and no longer
    // from the local vector.
    _state = Table::LocalTableState{IsBlank(roomName) ? TarneebTableSnapshot::UnnamedTableId() : roomName, localSeat,
                                    std::move(seats)};
    log.Info("[OstrelTable] Seats refreshed: {0}", _state->tableId);
    log.Info("[OstrelTableSession] Snapshot seats after assign: {0}", DescribeSeats(_state->seats));

    _lastSnapshot = TarneebTableSnapshot::From(&*_state, _gameState ? &*_gameState : nullptr);
    PublishToAuthorityIfAvailable(); // on this peer the publication comes back and replaces _state
    if (_state)
    {
        const Table::LocalTableState state = *_state;
        StateChanged(state);
    }
    SendTableMonitorUpsert(QStringLiteral("waiting"), {}, false);
    // The deal is tried before the room is hidden because hiding needs a dealt game. In this order
    // a deal that succeeds now can hide the room in the same pass.
    TryDealInitialHands();
    HideActiveGameFromMatchmakingIfNeeded();
}

// The order of the cases decides who keeps a seat: a bot first, then a departed player known from
// _state, then a departed player known only from the mappings, and otherwise nobody. A connected
// player's seat also comes out empty here, and BuildSeatsFromActivePlayers fills it.
TableSeatState OstrelTableSession::PreservedOrEmptySeat(int index) const
{
    const TableSeatState* found = FindSeat(index);
    // Either source is enough to keep the bot. With neither name nor user id to reuse, index 2
    // gives "Bot 3" and "bot-2": the name counts from one, the id from zero.
    if (_botSeats.contains(index) || (found && found->occupantType == TableSeatOccupantType::Bot))
        return {.seatIndex = index,
                .displayName = found && !IsBlank(found->displayName) ? found->displayName
                                                                     : QStringLiteral("Bot %1").arg(index + 1),
                .userId = found && !IsBlank(found->userId) ? found->userId : QStringLiteral("bot-%1").arg(index),
                .avatarKey = found ? SessionText::OrEmpty(found->avatarKey) : QStringLiteral(""),
                .playerRefId = -1,
                .occupantType = TableSeatOccupantType::Bot,
                .isLocalPlayer = false,
                .isAutoControlled = true};

    const bool waiting = IsWaitingBeforeDeal();
    const bool paid = SelectedEntryFee(GetRuntime()) > 0;
    if (found &&
        (found->occupantType == TableSeatOccupantType::Human ||
         found->occupantType == TableSeatOccupantType::Disconnected) &&
        !IsPlayerConnected(found->playerRefId))
    {
        // The seat of a player who dropped out is held for a return.
        TableSeatState held{.seatIndex = index,
                            .displayName = IsBlank(found->displayName) ? QStringLiteral("Player %1").arg(index + 1)
                                                                       : found->displayName,
                            .userId = SessionText::OrEmpty(found->userId),
                            .avatarKey = SessionText::OrEmpty(found->avatarKey),
                            .playerRefId = found->playerRefId,
                            .occupantType = TableSeatOccupantType::Disconnected,
                            .isLocalPlayer = false,
                            .isAutoControlled = true};
        // Before the deal a dropped human stays Human, while a seat already Disconnected remains
        // so. On a free table the held seat is never auto-controlled. On a paid one, a seat with
        // playerRefId 6 that was not automatic stays manual, and one with playerRefId 0 becomes
        // automatic.
        if (waiting && found->occupantType == TableSeatOccupantType::Human)
        {
            held.occupantType = TableSeatOccupantType::Human;
            held.isAutoControlled = paid && (found->isAutoControlled || found->playerRefId <= 0);
        }
        return held;
    }

    // Reached when _state has no departed player for this seat but a mapping still does. The
    // details come from what was stored per player: with nothing stored, player 6 becomes "Player
    // 6" with user id "player-6".
    for (const auto& [playerId, seat] : _playerSeats)
    {
        if (seat != index || IsPlayerConnected(playerId))
            continue;
        const auto name = _playerNames.find(playerId);
        const auto user = _playerUserIds.find(playerId);
        const auto avatar = _playerAvatarKeys.find(playerId);
        return {.seatIndex = index,
                .displayName = name != _playerNames.end() && !IsBlank(name->second)
                                   ? name->second
                                   : QStringLiteral("Player %1").arg(playerId),
                .userId = user != _playerUserIds.end() && !IsBlank(user->second)
                              ? user->second
                              : QStringLiteral("player-%1").arg(playerId),
                .avatarKey = avatar != _playerAvatarKeys.end() ? avatar->second : QStringLiteral(""),
                .playerRefId = playerId,
                .occupantType = waiting ? TableSeatOccupantType::Human : TableSeatOccupantType::Disconnected,
                .isLocalPlayer = false,
                .isAutoControlled = !waiting};
    }
    return TableSeatState::Empty(index);
}

void OstrelTableSession::MapActivePlayerToSeat(Realtime::PlayerRef player)
{
    // A player id that already has a seat keeps it, so repeated refreshes do not move anyone.
    if (_playerSeats.contains(player.id))
        return;
    if (const QString userId = ResolveUserId(player); !IsBlank(userId))
    {
        // The official seat is asked before the remembered one and overwrites it in both maps, so
        // that later lookups by user or by player agree.
        if (const int official = ResolveOfficialSeatForUser(GetRuntime(), userId); official >= 0)
        {
            _playerSeats[player.id] = _userSeats[userId] = official;
            return;
        }
        if (const auto known = _userSeats.find(userId); known != _userSeats.end())
        {
            _playerSeats[player.id] = known->second;
            return;
        }
        if (const int carrying = FindSeatCarryingUser(userId); carrying >= 0)
        {
            _playerSeats[player.id] = _userSeats[userId] = carrying;
            return;
        }
    }
    // Nothing is stored when the table is full, so the search runs again at the next refresh and
    // can find a seat freed since.
    if (const int free = LowestFreeSeat(); free >= 0)
        _playerSeats[player.id] = free;
}

int OstrelTableSession::FindSeatCarryingUser(const QString& userId) const
{
    // The current seats are searched before the last snapshot, so the snapshot matters only when
    // _state is absent or does not hold the user. An absent source is a null pointer and is
    // skipped.
    for (const std::vector<TableSeatState>* seats :
         {_state ? &_state->seats : nullptr, _lastSnapshot ? &_lastSnapshot->seats : nullptr})
        if (seats)
            for (const TableSeatState& seat : *seats)
                if (seat.userId == userId)
                    return seat.seatIndex;
    return NoSeat;
}

int OstrelTableSession::LowestFreeSeat() const
{
    // Players mapped earlier in the same pass are not in _state yet, so without this set two
    // newcomers would get the same seat. Mappings of departed players count too, which keeps their
    // seats from being given away. With seats 0 and 1 mapped and seat 2 a bot, the result is 3 if
    // that seat is empty.
    std::set<int> taken;
    for (const auto& [playerId, seat] : _playerSeats)
        taken.insert(seat);
    for (int index = 0; index < SeatCount; ++index)
    {
        const TableSeatState* seat = FindSeat(index);
        if (!taken.contains(index) && !_botSeats.contains(index) &&
            (!seat || seat->occupantType == TableSeatOccupantType::Empty))
            return index;
    }
    return NoSeat;
}

} // namespace Velkaro::OstrelTable
