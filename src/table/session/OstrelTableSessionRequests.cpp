// What the local player asks of the referee, the table screen's read-only view, and the seats the
// session itself holds for players who left a table without a referee.
#include "table/session/OstrelTableSession.h"

#include "engine/core/Runtime.h"
#include "engine/text/Format.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/SessionText.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;

namespace
{

// The name a known seat gets when it becomes a bot, by its index.
QString BotNameForSeat(int seatIndex)
{
    // Seat 0 has no case of its own and takes the default, so it becomes "Bot South". FillBotName
    // counts from West at 0 instead, so the same seat can carry a different name depending on
    // which path made it a bot.
    switch (seatIndex)
    {
    case 1: return QStringLiteral("Bot West");
    case 2: return QStringLiteral("Bot North");
    case 3: return QStringLiteral("Bot East");
    default: return QStringLiteral("Bot South");
    }
}

} // namespace

// ---- Requests

bool OstrelTableSession::RequestPlayCard(int cardId)
{
    // A ready authority may be registered but not yet bound here, so a play first tries to bind
    // it. This must come before the checks below, which then judge the newly bound one.
    if (!HasReadyAuthority())
        if (TableAuthorityState* registered = TableAuthorityState::Instance(GetRuntime()))
            BindAuthority(registered);
    // The four conditions are read once into locals so that the warning reports exactly the values
    // the decision was made on. Whether the card is legal is not asked here; CanLocalPlayCard
    // answers that separately.
    const bool hasRunner = bool(_runner);
    const bool hasAuthority = bool(_authorityState);
    const bool isReady = HasReadyAuthority();
    const bool isLocalTurn = IsLocalPlayersTurn();
    if (hasRunner && isReady && isLocalTurn)
        return _authorityState->RequestPlayCard(_runner->LocalPlayer(), cardId);
    GetRuntime().GetLog().Warning("[OstrelTableSession] Play request blocked. HasRunner={0}, HasAuthority={1}, "
                                  "IsAuthorityReady={2}, IsLocalTurn={3}, Card={4}",
                                  hasRunner, hasAuthority, isReady, isLocalTurn, cardId);
    return false;
}

// Answers on this peer without sending anything. The optional reason is cleared first and then
// holds either the failed gate or the text the rules gave.
bool OstrelTableSession::CanLocalPlayCard(int cardId, QString* reason) const
{
    if (reason)
        *reason = QStringLiteral("");
    // The hand ids are kept together with the seat they belong to, and a hand kept for another
    // seat counts as not ready. The test for a negative seat also protects the hands[seat] access
    // further down.
    const bool handReady = _gameState && _gameState->isDealt && _state && _state->localSeatIndex >= 0 &&
                           _state->localSeatIndex == _localHandSeatIndex && !_localHandIds.empty();
    if (!handReady)
    {
        if (reason)
            *reason = QStringLiteral("local hand is not ready");
        return false;
    }
    if (!_gameState->IsPhase(GamePhase::Playing))
    {
        if (reason)
            *reason = QStringLiteral("phase is ") + SessionText::Phase(_gameState->gamePhase);
        return false;
    }
    // The rules' answer with only the local hand known.
    TarneebGameState mirror = _gameState->Clone();
    // The hands are emptied in the clone, not in the game state, before the local one goes in. The
    // counts are refreshed after that, so that they are taken from the hands the rules are about
    // to see.
    for (Hand& hand : mirror.hands)
        hand.Clear();
    const int seat = _state->localSeatIndex;
    mirror.hands[seat] = _localHandIds;
    mirror.RefreshHandCounts();
    std::string why;
    const bool allowed = mirror.CanPlayCard(seat, cardId, &why);
    if (reason)
        *reason = QString::fromStdString(why);
    return allowed;
}

void OstrelTableSession::RequestBid(int bid)
{
    // A bid outside the two bidding phases, or before runner, referee, seats and game state are
    // all present, is dropped without a log line or a return value. The bid's own value is passed
    // on unchecked.
    if (_runner && _authorityState && _state && _gameState &&
        (_gameState->IsPhase(GamePhase::Bidding) || _gameState->IsPhase(GamePhase::ClassicBidding)))
        _authorityState->RequestBid(_runner->LocalPlayer(), bid);
}

void OstrelTableSession::RequestTarneebSuit(TarneebSuit suit)
{
    if (_runner && _authorityState && _state && _gameState && _gameState->IsWaitingForClassicTrumpSuit())
        _authorityState->RequestTarneebSuit(_runner->LocalPlayer(), suit);
}

void OstrelTableSession::RequestTrixContract(TrixContract contract)
{
    if (_runner && _authorityState && _state && _gameState && _gameState->IsWaitingForTrixContract())
        _authorityState->RequestTrixContract(_runner->LocalPlayer(), contract);
}

void OstrelTableSession::RequestReturnToTable()
{
    // Unlike the bid, suit and contract requests, this one needs no game state or phase, so it can
    // be sent at whatever stage the table is in.
    if (_runner && _authorityState)
        _authorityState->RequestReturnToTable(_runner->LocalPlayer());
}

void OstrelTableSession::CancelLocalWaiting()
{
    if (_runner && _authorityState)
        _authorityState->RequestCancelWaiting(_runner->LocalPlayer());
}

void OstrelTableSession::MarkLocalPlayerLeavingVoluntarily(bool backendConfirmedLeave)
{
    if (!_runner)
        return;
    const Realtime::PlayerRef local = _runner->LocalPlayer();
    EmitEvent(
        Engine::FormatText("local_leave_request backendConfirmed={0} player={1}", backendConfirmedLeave, local.id));
    // With a referee bound, the caller's backendConfirmedLeave travels with the request. Without
    // one, MarkPlayerLeft turns the mapped seat into a bot on this peer.
    if (TableAuthorityState* authority = _authorityState.Get())
        authority->RequestLeaveAsBot(local, ResolveUserId(local), backendConfirmedLeave);
    else
        MarkPlayerLeft(local, true);
}

void OstrelTableSession::MarkLocalPlayerTemporarilyDisconnected()
{
    // Passing false keeps the departure involuntary, so the seat is reported or marked as
    // disconnected and not handed to a bot at once.
    if (_runner)
        MarkPlayerLeft(_runner->LocalPlayer(), false);
}

void OstrelTableSession::MarkPlayerLeft(Realtime::PlayerRef player, bool voluntary)
{
    // A reference that is not a real player is treated like an unmapped one: no seat is touched
    // and only the refresh at the end runs.
    const auto mapped = player.IsRealPlayer() ? _playerSeats.find(player.id) : _playerSeats.end();
    if (mapped != _playerSeats.end())
    {
        const int seat = mapped->second;
        const Table::TableSeatState* current = FindSeat(seat);
        // If player 3 is mapped to seat 2 but that seat now carries player 5, only the mapping of
        // 3 is dropped and the seat of 5 stays as it is. A bot's playerRefId of -1 does not count
        // as another player.
        if (current && current->playerRefId > 0 && current->playerRefId != player.id)
            _playerSeats.erase(mapped); // the seat has another player now: the mapping is stale
        else
        {
            // A request acts for whoever sends it, so a peer without state authority speaks only for
            // its own player; another player's departure reaches the referee through the relay.
            TableAuthorityState* authority = _authorityState.Get();
            const bool mayAsk = authority && (authority->CanMutate() || IsLocalPlayer(player));
            if (voluntary)
            {
                if (mayAsk)
                {
                    authority->RequestLeaveAsBot(player, ResolveUserId(player), true);
                    return;
                }
                // The local conversion is only for a table with no referee. When one is bound but
                // this peer may not ask for the player, the seat is left alone here and only the
                // refresh follows.
                if (!authority)
                    ConvertSeatToBot(seat, QStringLiteral("player left voluntarily"));
            }
            else
            {
                // A request that returns false falls through to the local marking, so the
                // disconnect is still recorded.
                if (mayAsk && authority->RequestMarkDisconnected(player))
                    return;
                MarkSeatDisconnected(seat, player.id);
            }
        }
    }
    RefreshFromRunner();
}

// ---- Seats held without a referee

Table::TableSeatState* OstrelTableSession::MutableSeat(int seatIndex)
{
    if (!_state)
        return nullptr;
    // Seats are matched by their seatIndex field, not by their position in the vector. The
    // returned pointer is good only until _state or its seats are replaced, which a refresh can
    // do.
    for (Table::TableSeatState& seat : _state->seats)
        if (seat.seatIndex == seatIndex)
            return &seat;
    return nullptr;
}

const Table::TableSeatState* OstrelTableSession::FindSeat(int seatIndex) const
{
    // The cast is sound because MutableSeat changes nothing itself, and the return type makes the
    // result const again.
    return const_cast<OstrelTableSession*>(this)->MutableSeat(seatIndex);
}

void OstrelTableSession::ConvertSeatToBot(int seatIndex, const QString& reason)
{
    // The seat is recorded as a bot even when _state has no such seat, so PreservedOrEmptySeat
    // will produce a bot there at the next building. Dropping the disconnect time keeps the
    // timeout from converting it again.
    _botSeats.insert(seatIndex);
    _disconnectedSeatSince.erase(seatIndex);
    if (Table::TableSeatState* seat = MutableSeat(seatIndex))
    {
        seat->displayName = BotNameForSeat(seatIndex);
        seat->userId = QStringLiteral("bot-%1").arg(seatIndex);
        seat->avatarKey = QStringLiteral("");
        seat->isLocalPlayer = false;
        seat->isAutoControlled = true;
        seat->playerRefId = -1;
        seat->occupantType = TableSeatOccupantType::Bot;
    }
    GetRuntime().GetLog().Warning("[OstrelTableSession] Seat {0} converted to bot ({1}).", seatIndex, reason);
}

void OstrelTableSession::MarkSeatDisconnected(int seatIndex, int playerId)
{
    // try_emplace keeps the first time: a seat reported at 10 and again at 25 still counts from
    // 10, so repeated reports cannot put off the timeout.
    _disconnectedSeatSince.try_emplace(seatIndex, Now());
    RefreshFrameWork();
    GetRuntime().GetLog().Warning(
        "[OstrelTableSession] Seat {0} disconnected for player {1}. Seat preserved and auto-controlled.", seatIndex,
        playerId);
}

void OstrelTableSession::ConvertLongDisconnectedSeats()
{
    if (!convertDisconnectedToBotAfterTimeout || _disconnectedSeatSince.empty())
        return;
    // The due seats are collected first because ConvertSeatToBot erases from
    // _disconnectedSeatSince, which would invalidate the iterator of a loop still walking that
    // map.
    std::vector<int> due;
    for (const auto& [seat, since] : _disconnectedSeatSince)
        if (Now() - since >= disconnectedToBotSeconds)
            due.push_back(seat);
    for (const int seat : due)
    {
        ConvertSeatToBot(seat, QStringLiteral("disconnect timeout"));
        PublishToAuthorityIfAvailable();
        RefreshFromRunner();
    }
}

// ---- The table screen's view

bool OstrelTableSession::HasState() const
{
    return _runner && _runner->IsRunning() && _state;
}

int OstrelTableSession::CurrentTurnSeat() const
{
    return _gameState && _gameState->isDealt ? _gameState->currentTurnSeat : NoSeat;
}

bool OstrelTableSession::IsLocalPlayersTurn() const
{
    // The phase test makes this false during bidding even when currentTurnSeat is the local seat.
    // The test for a negative seat keeps an unseated player from matching a turn that has no seat.
    return _state && _state->localSeatIndex >= 0 && _gameState && _gameState->isDealt &&
           _gameState->currentTurnSeat == _state->localSeatIndex && _gameState->IsPhase(GamePhase::Playing);
}

bool OstrelTableSession::IsSeatAutoControlled(int seatIndex) const
{
    if (seatIndex < 0)
        return false;
    const Table::TableSeatState* seat = FindSeat(seatIndex);
    return seat && seat->isAutoControlled;
}

bool OstrelTableSession::IsLocalPlayerAutoControlled() const
{
    return IsSeatAutoControlled(_state ? _state->localSeatIndex : NoSeat);
}

bool OstrelTableSession::IsLocalUserStillSeated() const
{
    const QString userId = LocalUserId();
    if (!_state || _state->seats.empty() || SessionText::IsBlank(userId))
        return false;
    // The first seat with the user's id decides, so a player whose seat is now Bot or Disconnected
    // is no longer seated, even if localSeatIndex still points there.
    for (const Table::TableSeatState& seat : _state->seats)
        if (seat.userId.compare(userId, Qt::CaseInsensitive) == 0)
            return seat.occupantType == TableSeatOccupantType::Human;
    // Seats mirrored from text carry no user ids: the local seat answers for the player.
    const Table::TableSeatState* local = FindSeat(_state->localSeatIndex);
    return _state->localSeatIndex >= 0 && local && local->occupantType == TableSeatOccupantType::Human;
}

int OstrelTableSession::GetCardCountForSeat(int seatIndex) const
{
    return _gameState && _gameState->isDealt ? _gameState->GetCardCount(seatIndex) : 0;
}

std::vector<TarneebCard> OstrelTableSession::GetLocalHandCards() const
{
    if (!_gameState || !_gameState->isDealt || !_state || _localHandSeatIndex != _state->localSeatIndex ||
        _localHandIds.empty())
        return {};
    std::vector<TarneebCard> cards;
    for (const int id : _localHandIds)
        cards.push_back(TarneebCard::FromId(id));
    // Comparing pairs sorts by suit first and by rank only within a suit, so a high card of suit
    // value 0 comes before a low card of suit value 1.
    std::ranges::sort(cards, [](const TarneebCard& a, const TarneebCard& b) {
        return std::pair(int(a.Suit), a.NormalizedRank()) < std::pair(int(b.Suit), b.NormalizedRank());
    });
    return cards;
}

} // namespace Velkaro::OstrelTable
