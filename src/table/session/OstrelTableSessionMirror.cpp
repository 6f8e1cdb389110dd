// Binding to the network session and the referee, and the mirror of every published snapshot and of
// the local player's private hand.
#include "table/session/OstrelTableSession.h"

#include "account/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/SessionText.h"

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;

namespace
{

// The ids 0 to 51, in their order, and of those the first 13.
std::vector<int> FilterHandIds(const std::vector<int>& cardIds)
{
    // The limit counts the ids kept, not the positions read, so a rejected id uses up no place: a
    // -1 ahead of 13 valid ids still gives a hand of 13. Whatever is left over is dropped without
    // a log, and repeated ids are not merged.
    std::vector<int> kept;
    for (const int id : cardIds)
        if (IsValidCardId(id) && int(kept.size()) < HandSize)
            kept.push_back(id);
    return kept;
}

// Empty without session information.
QString DescribeRunnerRoom(const Realtime::NetworkSession* runner)
{
    return runner ? runner->SessionName() : QStringLiteral("");
}

} // namespace

void OstrelTableSession::BindRunner(Realtime::NetworkSession* runner)
{
    // Stored before the authority is bound: BindAuthority may apply a snapshot at once, and
    // without a runner ResolveLocalSeatFromSnapshot finds no seat. A null runner is accepted, and
    // the authority is still looked up and bound.
    _runner = Engine::Handle<Realtime::NetworkSession>(runner);
    BindAuthority(TableAuthorityState::Instance(GetRuntime()));
    const Realtime::NetworkSession* bound = _runner.Get();
    GetRuntime().GetLog().Info("[OstrelTableSession] Runner bound. Id={0}, Exists={1}, IsRunning={2}, Room={3}",
                               bound ? quintptr(&bound->GetObject()) : quintptr(0), bound != nullptr,
                               bound && bound->IsRunning(), DescribeRunnerRoom(bound));
    RefreshFromRunner();
}

// Moves the subscription from the old authority to the new one and takes over the new one's
// current snapshot. Passing null just ends the subscription; the table and game state mirrored so
// far stay as they are.
void OstrelTableSession::BindAuthority(TableAuthorityState* authority)
{
    // Binding the same authority again must not subscribe a second time, or each publication would
    // be applied twice. Such a call just gives the reconnect request another chance.
    if (_authorityState.Get() == authority)
    {
        if (authority)
            RequestLocalReconnectIfPossible();
        return;
    }
    // Must run before the handle is replaced, because it takes the handler off whatever authority
    // the handle still holds.
    StopListeningToAuthority();
    _authorityState = Engine::Handle<TableAuthorityState>(authority);
    if (!authority)
        return;
    authority->SnapshotChanged.Add(this, &OstrelTableSession::OnAuthoritySnapshotChanged);
    const bool hasStateAuthority = authority->CanMutate();
    const int localRef = _runner ? _runner->LocalPlayer().id : -1;
    GetRuntime().GetLog().Info("[OstrelTableSession] Authority bound. HasStateAuthority={0}, LocalRef={1}",
                               hasStateAuthority, localRef);
    EmitEvent("authority_bound hasStateAuthority={0} localRef={1}", hasStateAuthority, localRef);
    // A snapshot published before the subscription is applied here by hand, so a session that
    // binds late does not wait for the next publication to learn the table.
    if (const TarneebTableSnapshot* current = authority->Snapshot())
        ApplySnapshot(*current); // a copy: the publication may replace the referee's own
    RequestLocalReconnectIfPossible();
}

void OstrelTableSession::StopListeningToAuthority()
{
    if (TableAuthorityState* authority = _authorityState.Get())
        authority->SnapshotChanged.Remove(this, &OstrelTableSession::OnAuthoritySnapshotChanged);
}

void OstrelTableSession::OnAuthoritySnapshotChanged(TarneebTableSnapshot snapshot)
{
    ApplySnapshot(std::move(snapshot));
}

// Replaces the mirrored table and game state, then rebuilds all that is derived from them before
// any listener is told. The order matters: the hand check needs the new local seat, the seat loop
// needs emptied maps, and a pending hand can be matched only once the seat is known.
void OstrelTableSession::ApplySnapshot(TarneebTableSnapshot snapshot)
{
    Table::LocalTableState view;
    view.tableId = snapshot.tableId;
    // The local seat is worked out on this peer from its own identity; the snapshot does not say
    // which seat is ours.
    view.localSeatIndex = ResolveLocalSeatFromSnapshot(snapshot);
    view.seats = snapshot.seats;
    _state = std::move(view);
    _gameState = snapshot.ToGameState();

    // Every publication comes through here on the table's own peer: its description is built only
    // for a log or an event output that will take it.
    if (GetRuntime().GetLog().Passes(Engine::LogLevel::Info) || EventsOn())
    {
        const int localRef = _runner ? _runner->LocalPlayer().id : -1;
        const QString localUser = LocalUserId();
        const QString phase = SessionText::Phase(snapshot.gamePhase);
        const QString counts = SessionText::Counts4(snapshot.handCount);
        GetRuntime().GetLog().Info("[OstrelTableSession] Snapshot applied. LocalPlayerRef={0}, LocalUser={1}, "
                                   "LocalSeat={2}, Phase={3}, Dealt={4}, Counts={5}",
                                   localRef, localUser, _state->localSeatIndex, phase, snapshot.isDealt, counts);
        EmitEvent("snapshot_applied localRef={0} localUser={1} localSeat={2} phase={3} dealt={4} counts={5}", localRef,
                  localUser, _state->localSeatIndex, phase, snapshot.isDealt, counts);
    }

    // A new snapshot of the same deal and seat keeps the hand; anything else forgets it.
    if (!_gameState || !_gameState->isDealt || _localHandSeatIndex != _state->localSeatIndex)
    {
        _localHandIds.clear();
        _localHandSeatIndex = -1;
    }

    // Emptied and refilled from the seats, so that nobody who has left lingers. _playerUserIds is
    // not in this list: a user id learnt for a player reference outlasts the seat it was read
    // from.
    _playerSeats.clear();
    _playerNames.clear();
    _playerAvatarKeys.clear();
    _botSeats.clear();
    _userSeats.clear();
    _disconnectedSeatSince.clear();
    // Comes after the clearing, which would otherwise wipe what it registers, and before the loop,
    // so that a seat row has the last word on a key both of them write.
    RegisterLocalIdentity();
    for (Table::TableSeatState& seat : _state->seats)
    {
        // Set for each seat from the seat resolved above, whatever value the snapshot carried.
        seat.isLocalPlayer = seat.seatIndex == _state->localSeatIndex;
        if (!SessionText::IsBlank(seat.userId))
            _userSeats[seat.userId] = seat.seatIndex;
        // A reference of 0 or less stands for no player, so such a seat gets no entry keyed by
        // reference. Its user id, bot and disconnected entries do not depend on this.
        if (seat.playerRefId > 0)
        {
            _playerSeats[seat.playerRefId] = seat.seatIndex;
            _playerNames[seat.playerRefId] = seat.displayName;
            if (!SessionText::IsBlank(seat.avatarKey))
                _playerAvatarKeys[seat.playerRefId] = seat.avatarKey;
            if (!SessionText::IsBlank(seat.userId))
                _playerUserIds[seat.playerRefId] = seat.userId;
        }
        if (seat.occupantType == TableSeatOccupantType::Bot)
            _botSeats.insert(seat.seatIndex);
        if (seat.occupantType == TableSeatOccupantType::Disconnected)
            _disconnectedSeatSince[seat.seatIndex] = Now();
    }
    RefreshFrameWork();
    _lastSnapshot = TarneebTableSnapshot::From(&*_state, _gameState ? &*_gameState : nullptr);
    // A hand can arrive ahead of the snapshot that seats its player; this is where it is released.
    // Doing so raises GameStateChanged when there is a game, so that event may come before
    // StateChanged and then again after it.
    ApplyPendingLocalHandIfSeated();

    // Each event takes its own copy before any handler runs: a handler may make the referee publish
    // again, which replaces both.
    StateChanged(*_state);
    // Tested after the StateChanged handlers have run, since they may have caused another snapshot
    // to be applied and the game state to be replaced or removed.
    if (_gameState)
        GameStateChanged(*_gameState);
    GetRuntime().GetLog().Info("[OstrelTableSession] Applied migration-ready table snapshot.");
}

// Makes two passes, by user id and then by player reference. If our user id is in seat 3 under
// reference 4 while we now play as reference 9, the first pass gives seat 3. A matching row ends
// the search even when its index is invalid; the result is then NoSeat, without trying the
// reference.
int OstrelTableSession::ResolveLocalSeatFromSnapshot(const TarneebTableSnapshot& snapshot) const
{
    if (!_runner || snapshot.seats.empty())
        return NoSeat;
    // A row of a peer's text may carry any index; only the four seats are a place at the table.
    const auto seatOf = [](const Table::TableSeatState& seat) {
        return IsValidSeat(seat.seatIndex) ? seat.seatIndex : NoSeat;
    };
    // The user id wins: a player back under a new player reference still finds its seat.
    const QString userId = LocalUserId();
    if (!SessionText::IsBlank(userId))
        for (const Table::TableSeatState& seat : snapshot.seats)
            if (seat.userId == userId)
                return seatOf(seat);
    const int localId = _runner->LocalPlayer().id;
    if (localId > 0)
        for (const Table::TableSeatState& seat : snapshot.seats)
            if (seat.playerRefId == localId)
                return seatOf(seat);
    return NoSeat;
}

// Builds the snapshot afresh from the mirrored state rather than returning the stored one, and
// stores the result as the latest. It can be called before any state exists; both parts are then
// passed as null.
TarneebTableSnapshot OstrelTableSession::ExportSnapshot()
{
    _lastSnapshot = TarneebTableSnapshot::From(_state ? &*_state : nullptr, _gameState ? &*_gameState : nullptr);
    return *_lastSnapshot;
}

// Takes a hand at once if it is for the local seat, and otherwise keeps it until a snapshot puts
// the player there. There is room for one pending hand: a later one replaces it, whatever its
// seat.
void OstrelTableSession::ApplyLocalHandFromAuthority(int seatIndex, std::vector<int> cardIds)
{
    std::vector<int> hand = FilterHandIds(cardIds);
    if (_state && seatIndex == _state->localSeatIndex)
    {
        ReceiveLocalHand(seatIndex, std::move(hand));
        return;
    }
    _pendingLocalHandIds = std::move(hand);
    _pendingLocalHandSeatIndex = seatIndex;
    const int localSeat = _state ? _state->localSeatIndex : NoSeat;
    const int count = int(_pendingLocalHandIds.size());
    GetRuntime().GetLog().Info(
        "[OstrelTableSession] Stored pending private hand. IncomingSeat={0}, LocalSeat={1}, Count={2}", seatIndex,
        localSeat, count);
    EmitEvent("private_hand_pending incomingSeat={0} localSeat={1} count={2}", seatIndex, localSeat, count);
}

// Replaces the whole hand and announces it through GameStateChanged, as the hand has no event of
// its own here. The ids are not checked again, so callers must pass them through FilterHandIds
// first.
void OstrelTableSession::ReceiveLocalHand(int seatIndex, std::vector<int> cardIds)
{
    _localHandIds = std::move(cardIds);
    _localHandSeatIndex = seatIndex;
    const int count = int(_localHandIds.size());
    GetRuntime().GetLog().Info("[OstrelTableSession] Applied private local hand for seat {0}. Count={1}", seatIndex,
                               count);
    EmitEvent("private_hand_applied seat={0} count={1}", seatIndex, count);
    if (_gameState)
    {
        // Copied first, so that a handler that brings in a new snapshot cannot alter the state
        // being announced.
        const TarneebGameState gameState = *_gameState;
        GameStateChanged(gameState);
    }
}

void OstrelTableSession::ApplyPendingLocalHandIfSeated()
{
    // A negative seat means that nothing is pending. A hand for another seat stays stored and is
    // tried again with the next snapshot.
    if (!_state || _pendingLocalHandSeatIndex < 0 || _pendingLocalHandSeatIndex != _state->localSeatIndex)
        return;
    // Hand and seat are taken out before delivery: ReceiveLocalHand raises an event, and a
    // snapshot applied from its handler would otherwise find the same hand still pending and
    // deliver it again.
    std::vector<int> hand = std::exchange(_pendingLocalHandIds, {});
    const int seat = std::exchange(_pendingLocalHandSeatIndex, -1);
    ReceiveLocalHand(seat, std::move(hand));
}

} // namespace Velkaro::OstrelTable
