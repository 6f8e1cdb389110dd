/*
 * Plays one seat from what the referee sends. A routine repeats the identity until a snapshot
 * seats the player; from then on each snapshot or hand message leads to ConsiderTurn, which starts
 * one pause when the turn is ours, and Act sends a card or a contract after it. Two flags keep
 * this to one move at a time: _pausing covers the wait before a move, _awaitingAnswer the time
 * from sending until a snapshot settles it.
 */
#include "peer/TablePlayer.h"

#include "table/snapshot/TableAuthoritySnapshotDto.h"

#include <QList>

namespace Velkaro::Bench
{

using OstrelTable::GamePhase;
using OstrelTable::TarneebGameState;
using Realtime::NetworkSession;

namespace
{

Engine::Routine AnnounceUntilSeated(Engine::Handle<TablePlayer> self)
{
    // The handle is tested again after each wait, as the player may be gone by then. The first
    // announcement goes out at once.
    while (self && !self->AnnounceUnlessSeated())
        co_await Engine::WaitRealtime(TablePlayer::IdentityRetrySeconds);
}

Engine::Routine ActAfterPause(Engine::Handle<TablePlayer> self, double seconds)
{
    co_await Engine::WaitRealtime(seconds);
    if (self)
        self->Act();
}

} // namespace

void TablePlayer::Bind(PlayerSeat& seat, std::uint64_t seed)
{
    _seat = &seat;
    _random = Engine::Random(seed);
}

void TablePlayer::Start()
{
    StartRoutine(AnnounceUntilSeated(this));
}

int TablePlayer::LocalId() const
{
    const NetworkSession* session = Session();
    return session ? session->LocalPlayer().id : 0;
}

int TablePlayer::OwnSeat() const
{
    const int local = LocalId();
    if (!_snapshot || local <= 0)
        return OstrelTable::NoSeat;
    // The seat at the table comes from the snapshot, matched by player id, and may differ from the
    // roster seat.
    for (const Table::TableSeatState& seat : _snapshot->seats)
        if (seat.playerRefId == local && seat.occupantType == Table::TableSeatOccupantType::Human)
            return seat.seatIndex;
    return OstrelTable::NoSeat;
}

bool TablePlayer::AnnounceUnlessSeated()
{
    if (_seated || !_seat)
        return _seated;
    Realtime::MessageWriter identity = NewMessage(Message::RPC_RequestReconnectPlayer);
    identity.Int(LocalId()).Text(_seat->userId).Text(_seat->displayName).Text(QString()).Int(_seat->rosterSeat);
    Send(NetworkSession::MessageTarget::StateAuthority, identity);
    return false;
}

bool TablePlayer::OnMessage(int index, const Realtime::MessageInfo& info, Realtime::MessageReader& arguments)
{
    // Read before the payload is decoded, so that this device's own parsing does not count as play
    // time.
    const PlayClock::Clock::time_point at = PlayClock::Clock::now();
    if (!info.fromStateAuthority)
        return false;
    if (index == Message::RPC_PublishSnapshot)
    {
        const QString text = arguments.Text();
        if (arguments.Ok())
            TakeSnapshot(text, at);
        return true;
    }
    if (index == Message::RPC_SendLocalHand)
    {
        const int target = arguments.Int();
        arguments.Int(); // the seat: the snapshot says which is ours
        const QString cardIds = arguments.Text();
        if (arguments.Ok() && target == LocalId())
            TakeHand(cardIds);
        return true;
    }
    return false;
}

void TablePlayer::TakeSnapshot(const QString& text, PlayClock::Clock::time_point at)
{
    const std::optional<OstrelTable::TableAuthoritySnapshotDto> record =
        OstrelTable::TableAuthoritySnapshotDto::FromPayload(text);
    if (!record || !_seat)
        return;
    _snapshot = record->ToSnapshot();
    // The clock knows the receiving player by roster seat, while Sent and Shows take the table
    // seat, which indexes the hand counts.
    _seat->clock->Received(_seat->rosterSeat, *_snapshot, at);
    const int seat = OwnSeat();
    if (seat != OstrelTable::NoSeat && !std::exchange(_seated, true) && _seat->onSeated)
        _seat->onSeated();
    if (_awaitingAnswer)
    {
        // A snapshot made before the referee took the card still has our turn and the old hand
        // count, so the wait goes on and no second card is sent.
        const bool cardShown = _sentCard >= 0 && PlayClock::Shows(*_snapshot, seat, _sentCard, _sentHandCount);
        const bool contractChosen = _sentCard < 0 && _snapshot->gamePhase != GamePhase::TrixChoosing;
        if (cardShown || contractChosen || _snapshot->currentTurnSeat != seat)
            _awaitingAnswer = false;
    }
    ConsiderTurn();
}

void TablePlayer::TakeHand(const QString& cardIdsCsv)
{
    _hand.clear();
    for (const QStringView piece : QStringView(cardIdsCsv).split(u','))
    {
        bool readable = false;
        const int cardId = piece.toInt(&readable);
        if (readable && OstrelTable::IsValidCardId(cardId) && _hand.size() < std::size_t(OstrelTable::CardsPerSuit))
            _hand.push_back(cardId);
    }
    // The hand may come after the snapshot that gave us the turn. Act sends no card from an empty
    // hand, so the new hand has to be able to start a pause itself.
    ConsiderTurn();
}

std::optional<TarneebGameState> TablePlayer::OwnState() const
{
    const int seat = OwnSeat();
    if (seat == OstrelTable::NoSeat)
        return std::nullopt;
    // OwnSeat finds a seat only when there is a snapshot, so the access is valid here. The hand
    // from its own message is then put in for the rules to judge.
    std::optional<TarneebGameState> state = _snapshot->ToGameState();
    if (state)
        state->hands[std::size_t(seat)] = _hand;
    return state;
}

void TablePlayer::ConsiderTurn()
{
    if (_pausing || _awaitingAnswer || !_snapshot || OwnSeat() == OstrelTable::NoSeat)
        return;
    const GamePhase phase = _snapshot->gamePhase;
    if (_snapshot->currentTurnSeat != OwnSeat() || (phase != GamePhase::Playing && phase != GamePhase::TrixChoosing))
        return;
    _pausing = true;
    // A random value of 0.25 gives 0.8 + 0.8 * 0.25 = 1.0 second.
    StartRoutine(ActAfterPause(this, PauseMinSeconds + (PauseMaxSeconds - PauseMinSeconds) * _random.Value()));
}

void TablePlayer::Act()
{
    // Cleared before any return, or a turn that moved on during the pause would block every later
    // one.
    _pausing = false;
    const std::optional<TarneebGameState> state = OwnState();
    const int seat = OwnSeat();
    if (!state || state->currentTurnSeat != seat)
        return;
    if (state->IsWaitingForTrixContract())
    {
        const OstrelTable::TrixContract contract = state->ChooseSmartTrixContractForSeat(seat, _random);
        Realtime::MessageWriter choice = NewMessage(Message::RPC_RequestTrixContract);
        choice.Int(LocalId()).Int(int(contract));
        // A choice that could not be sent awaits no answer, so the next snapshot may start another
        // try.
        _awaitingAnswer = Send(NetworkSession::MessageTarget::StateAuthority, choice);
        _sentCard = -1;
        return;
    }
    if (!state->IsPhase(GamePhase::Playing))
        return;
    std::vector<int> legal;
    for (const int cardId : _hand)
        if (state->CanPlayCard(seat, cardId))
            legal.push_back(cardId);
    if (legal.empty())
        return; // on the layout board the referee passes a seat without a card
    const int cardId = legal[std::size_t(_random.Next(int(legal.size())))];
    Realtime::MessageWriter play = NewMessage(Message::RPC_RequestPlayCard);
    play.Int(LocalId()).Int(cardId);
    // Taken before Send, so that sending is part of the play time. The clock hears of the card
    // only if Send succeeds; a failed one is neither sent nor lost.
    const PlayClock::Clock::time_point at = PlayClock::Clock::now();
    if (!Send(NetworkSession::MessageTarget::StateAuthority, play))
        return;
    _awaitingAnswer = true;
    _sentCard = cardId;
    // The count still includes the card just sent, as _hand changes only with the next hand
    // message; Shows needs this earlier count to notice the drop.
    _sentHandCount = state->GetCardCount(seat);
    _seat->clock->Sent(seat, cardId, _sentHandCount, at);
    if (_seat->onPlayed)
        _seat->onPlayed();
}

} // namespace Velkaro::Bench
