// The players' requests: how each is sent or acted on here, whom a received one acts for, and the
// checks and results of playing a card, bidding, and choosing the Trix contract or the Classic trump.
#include "table/referee/TableAuthorityState.h"

#include "engine/core/Runtime.h"
#include "table/referee/TableAuthorityNames.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"

namespace Velkaro::OstrelTable
{

using Realtime::MessageInfo;
using Realtime::MessageReader;
using Target = Realtime::NetworkSession::MessageTarget;
using Table::TableSeatOccupantType;

namespace
{

// Makes the label that marks who caused a play or choice in the log lines and the card play entry:
// player id 7 gives "player 7".
QString PlayerSource(int playerRefId)
{
    return QStringLiteral("player ") + QString::number(playerRefId);
}

QString Std(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// ---- The request operations

void TableAuthorityState::RequestLeaveAsBot(Realtime::PlayerRef player, QString userId, bool backendConfirmedLeave)
{
    // CanMutate is asked first, so the peer that holds the authority acts at once and sends itself
    // no message. Any other peer sends the request if the object is ready, and otherwise the
    // request is dropped with a warning, not queued. The order id, text, bool must stay the same
    // as the reads in HandleRequestMessage.
    if (CanMutate())
        AuthorityLeaveAsBot(player.id, std::move(userId), backendConfirmedLeave);
    else if (IsReady())
        Send(Target::StateAuthority, NewMessage(RPC_RequestLeaveAsBot)
                                         .Int(player.id)
                                         .Text(userId.isNull() ? QString("") : userId)
                                         .Bool(backendConfirmedLeave));
    else
        Runtime().GetLog().Warning(
            "[TableAuthorityState] Leave-as-bot request ignored: authority object is not ready. PlayerRef={0}",
            player.id);
}

void TableAuthorityState::RequestCancelWaiting(Realtime::PlayerRef player)
{
    if (player.IsNone())
        return;
    // There is no result and no readiness test on this path, so the caller cannot tell from here
    // whether the request had any effect.
    if (CanMutate())
        AuthorityCancelWaiting(player.id);
    else
        Send(Target::StateAuthority, NewMessage(RPC_RequestCancelWaiting).Int(player.id));
}

void TableAuthorityState::RequestReconnectPlayer(Realtime::PlayerRef player, QString userId, QString displayName,
                                                 QString avatarKey, int preferredSeatIndex)
{
    // A blank user id is stopped here because HandleRemoteIdentity would refuse it anyway: it
    // accepts only a non-blank id equal to the verified one.
    if (player.IsNone() || PayloadText::IsBlank(userId))
        return;
    // The five values are written in the order in which they are read back: HandleRequestMessage
    // takes the player id, then HandleRemoteIdentity takes user id, name, avatar and preferred
    // seat. Adding or moving a value means changing both ends together.
    if (CanMutate())
        AuthorityReconnectPlayer(player.id, std::move(userId), std::move(displayName), std::move(avatarKey),
                                 preferredSeatIndex);
    else if (IsReady())
        Send(Target::StateAuthority, NewMessage(RPC_RequestReconnectPlayer)
                                         .Int(player.id)
                                         .Text(userId)
                                         .Text(displayName.isNull() ? QString("") : displayName)
                                         .Text(avatarKey.isNull() ? QString("") : avatarKey)
                                         .Int(preferredSeatIndex));
    else
        Runtime().GetLog().Warning(
            "[TableAuthorityState] Reconnect request deferred: authority object is not ready. PlayerRef={0}, User={1}",
            player.id, userId);
}

// True means that the request was acted on here or passed to Send. It does not tell whether a seat
// was really marked.
bool TableAuthorityState::RequestMarkDisconnected(Realtime::PlayerRef player)
{
    if (player.IsNone())
        return false;
    if (CanMutate())
    {
        AuthorityMarkDisconnected(player.id);
        return true;
    }
    if (!IsReady())
        return false;
    Send(Target::StateAuthority, NewMessage(RPC_RequestMarkDisconnected).Int(player.id));
    return true;
}

// The result has two meanings. With the authority it is the real outcome of the play; on another
// peer true only means that the request was passed on, and the authority may still reject the
// card.
bool TableAuthorityState::RequestPlayCard(Realtime::PlayerRef player, int cardId)
{
    if (CanMutate())
        return AuthorityPlayCard(player.id, cardId);
    if (IsReady())
    {
        Send(Target::StateAuthority, NewMessage(RPC_RequestPlayCard).Int(player.id).Int(cardId));
        return true;
    }
    Runtime().GetLog().Warning(
        "[TableAuthorityState] Play request ignored: authority object is not ready. PlayerRef={0}, Card={1}", player.id,
        cardId);
    return false;
}

void TableAuthorityState::RequestReturnToTable(Realtime::PlayerRef player)
{
    if (player.IsNone())
        return;
    if (CanMutate())
        AuthorityReturnToTable(player.id);
    else
        Send(Target::StateAuthority, NewMessage(RPC_RequestReturnToTable).Int(player.id));
}

// The bid is not checked here on either route. Phase, game mode and the rules are tested in
// AuthoritySetSeatBid, which local and received bids both reach.
void TableAuthorityState::RequestBid(Realtime::PlayerRef player, int bid)
{
    if (CanMutate())
        AuthoritySetBid(player.id, bid);
    else
        Send(Target::StateAuthority, NewMessage(RPC_RequestBid).Int(player.id).Int(bid));
}

void TableAuthorityState::RequestTrixContract(Realtime::PlayerRef player, TrixContract contract)
{
    if (CanMutate())
        AuthoritySetTrixContract(player.id, contract);
    else
        Send(Target::StateAuthority, NewMessage(RPC_RequestTrixContract).Int(player.id).Int(int(contract)));
}

// The suit travels as a plain integer and is cast back on arrival, which is why
// AuthoritySetSeatTarneebSuit tests its range before using it.
void TableAuthorityState::RequestTarneebSuit(Realtime::PlayerRef player, TarneebSuit suit)
{
    if (CanMutate())
        AuthoritySetTarneebSuit(player.id, suit);
    else
        Send(Target::StateAuthority, NewMessage(RPC_RequestTarneebSuit).Int(player.id).Int(int(suit)));
}

// Tells the authority which cards this player's screen holds for the deal. This message carries no
// player id, unlike the other requests, so its first value is the deal number.
bool TableAuthorityState::ReportBidHandReady(int dealSeed, quint64 handMask)
{
    const Realtime::NetworkSession* session = Session();
    if (!IsReady() || !session || !session->IsRunning())
        return false;
    // With the authority the report is judged directly for the local player. True is returned even
    // if AcceptBidHandReady discards it, so the result means delivered, not confirmed.
    if (CanMutate())
    {
        AcceptBidHandReady(LocalPlayerId(), dealSeed, handMask);
        return true;
    }
    if (!Send(Target::StateAuthority, NewMessage(RPC_BidHandReady).Int(dealSeed).UInt64(handMask)))
    {
        Runtime().GetLog().Warning("[BidReady] Send failed: {0}", "MessageRefused");
        return false;
    }
    return true;
}

// ---- Received requests

bool TableAuthorityState::OnMessage(int index, const MessageInfo& info, MessageReader& arguments)
{
    // The first three messages carry published state, the rest are requests. False means that the
    // index is not known here.
    switch (index)
    {
    case RPC_PublishSnapshot: ReceiveSnapshot(info, arguments); return true;
    case RPC_SendLocalHand: ReceiveLocalHand(arguments); return true;
    case RPC_PublishMigrationBackup: ReceiveBackupChunk(info, arguments); return true;
    default: return HandleRequestMessage(index, info, arguments);
    }
}

bool TableAuthorityState::HandleRequestMessage(int index, const MessageInfo& info, MessageReader& arguments)
{
    // The test relies on the request indexes forming one unbroken range from RPC_RequestLeaveAsBot
    // to RPC_BidHandReady. A new request must lie within it and have its own case below, or it is
    // never acted on.
    if (index < RPC_RequestLeaveAsBot || index > RPC_BidHandReady)
        return false;
    // A request acts for the player the relay says sent it, whatever id it carries; the room's server
    // is no player and owns no seat.
    const int sender = info.source.id;
    // True is returned although nothing is done: the result says that the index belongs to this
    // method, not that the request was accepted.
    if (!CanMutate() || sender <= 0)
        return true;
    const QString verifiedUserId = Session()->GetPlayerUserId(info.source);

    // This has to come before the shared read of the player id below. The message has no such id,
    // so that read would swallow the deal number and shift the mask.
    if (index == RPC_BidHandReady)
    {
        const int dealSeed = arguments.Int();
        const quint64 mask = arguments.UInt64();
        if (arguments.Ok())
            AcceptBidHandReady(sender, dealSeed, mask);
        return true;
    }
    (void)arguments.Int(); // the id the sender wrote; the relay's stamp is the one believed
    // Each case reads its remaining values first and asks Ok after the last read, so a message
    // that could not be read in full changes nothing. Ok also covers the id that was read and
    // dropped above.
    switch (index)
    {
    case RPC_RequestLeaveAsBot: {
        (void)arguments.Text();
        // The user id before this flag is read and dropped because values are read in sequence;
        // without that read the flag would be taken from the wrong place.
        const bool confirmed = arguments.Bool();
        // A leave counts only for the sender's own seat, found by its verified user id.
        if (arguments.Ok())
            AuthorityLeaveAsBot(sender, verifiedUserId, confirmed);
        break;
    }
    case RPC_RequestReconnectPlayer: HandleRemoteIdentity(sender, verifiedUserId, arguments); break;
    case RPC_RequestCancelWaiting:
        // No further values follow, so Ok here answers for the dropped player id alone.
        if (arguments.Ok())
            AuthorityCancelWaiting(sender);
        break;
    case RPC_RequestMarkDisconnected:
        if (arguments.Ok())
            AuthorityMarkDisconnected(sender);
        break;
    case RPC_RequestReturnToTable:
        if (arguments.Ok())
            AuthorityReturnToTable(sender);
        break;
    case RPC_RequestPlayCard: {
        const int card = arguments.Int();
        if (arguments.Ok())
            AuthorityPlayCard(sender, card);
        break;
    }
    case RPC_RequestBid: {
        const int bid = arguments.Int();
        if (arguments.Ok())
            AuthoritySetBid(sender, bid);
        break;
    }
    case RPC_RequestTrixContract: {
        const int contract = arguments.Int();
        if (arguments.Ok())
            AuthoritySetTrixContract(sender, TrixContract(contract));
        break;
    }
    case RPC_RequestTarneebSuit: {
        // The number is cast without a range test at this point; IsValidSuit rejects an unknown
        // suit further down the call.
        const int suit = arguments.Int();
        if (arguments.Ok())
            AuthoritySetTarneebSuit(sender, TarneebSuit(suit));
        break;
    }
    default: break;
    }
    return true;
}

// Handles a reconnect request in two outcomes. A matching identity goes on to
// AuthorityReconnectPlayer; a mismatch is logged and leads to RejectLateJoinIfNeeded only if
// neither the sender's player id nor its verified user id has a seat. Looking up both matters
// because a reserved seat can belong to a user while its player id is still -1.
void TableAuthorityState::HandleRemoteIdentity(int sender, const QString& verifiedUserId, MessageReader& arguments)
{
    const QString userId = arguments.Text();
    const QString name = arguments.Text();
    const QString avatar = arguments.Text();
    const int preferred = arguments.Int();
    if (!arguments.Ok())
        return;
    // An identity counts only for the user that the relay verified for its sender: anything else
    // would let a player take another's seat and hand.
    if (PayloadText::IsBlank(verifiedUserId) || userId != verifiedUserId)
    {
        Runtime().GetLog().Warning("[TableAuthorityState] Identity refused: user is not the one the relay verified. "
                                   "PlayerRef={0}, User={1}, Verified={2}",
                                   sender, userId, verifiedUserId);
        // A sender who holds a seat keeps it; only one who holds none is turned away.
        if (FindSeatIndexByPlayerRef(sender) < 0 && FindSeatIndexByUserId(verifiedUserId) < 0)
            RejectLateJoinIfNeeded(sender, userId, name);
        return;
    }
    AuthorityReconnectPlayer(sender, verifiedUserId, name, avatar, preferred);
}

// ---- Playing a card

bool TableAuthorityState::AuthorityPlayCard(int playerRefId, int cardId)
{
    // Local and received plays meet here. The method turns the player id into a seat and leaves
    // the game rules to AuthorityPlaySeatCard, which works by seat and knows nothing of player
    // ids.
    if (!CanMutate() || !HasSeats() || !IsPrivateDealt())
        return false;
    const int seat = FindSeatIndexByPlayerRef(playerRefId);
    if (seat < 0)
    {
        Runtime().GetLog().Warning("[TableAuthorityState] Play rejected: unknown player {0}.", playerRefId);
        return false;
    }
    const bool accepted = AuthorityPlaySeatCard(seat, cardId, PlayerSource(playerRefId));
    const Table::TableSeatState* held = SeatAt(seat);
    // Only an accepted card gives an auto-controlled human the seat back. A rejected attempt
    // leaves auto control running, so the turn can still be completed.
    if (accepted && held && held->occupantType == TableSeatOccupantType::Human && held->isAutoControlled)
        ResetHumanAutoControl(seat, "manual play");
    return accepted;
}

// Checks phase, turn, trick and card rules in that order, and each failure logs its own reason, so
// the log names the first test that failed. False means that the card was not accepted.
bool TableAuthorityState::AuthorityPlaySeatCard(int seatIndex, int cardId, const QString& source)
{
    if (!IsPrivateDealt())
        return false;
    TarneebGameState& state = *_privateGameState;
    auto& log = Runtime().GetLog();
    if (state.gamePhase != GamePhase::Playing)
    {
        log.Warning("[TableAuthorityState] Play rejected: phase is {0}.", PhaseName(state.gamePhase));
        return false;
    }
    // This also blocks play while a full trick waits to be collected: FinishAcceptedTrickCard sets
    // the turn to NoSeat then, so no real seat matches.
    if (state.currentTurnSeat != seatIndex)
    {
        log.Warning("[TableAuthorityState] Play rejected: seat {0} tried during turn {1}.", seatIndex,
                    state.currentTurnSeat);
        return false;
    }
    // Trix board contracts are not played in tricks, so the limit of one card for each trick is
    // skipped for them. For the others a value of 0 or more means a card already lies there, since
    // 0 counts as a card id.
    const bool board = state.IsTrixBoardContract();
    if (!board && state.GetTrickCardForSeat(seatIndex) >= 0)
    {
        log.Warning("[TableAuthorityState] Play rejected: seat {0} already played this trick.", seatIndex);
        return false;
    }
    std::string reason;
    if (!state.CanPlayCard(seatIndex, cardId, &reason))
    {
        log.Warning("[TableAuthorityState] Play rejected: {0}.", Std(reason));
        return false;
    }
    // The entry is built while the game still stands as it did before the card, because
    // TryPlayCard changes that state. It is simply dropped if the play fails.
    std::optional<Backend::TableCardPlayDto> play = BuildCardPlayMonitorEntry(seatIndex, cardId, source);
    // This is the step that changes the game. Everything after it assumes the card has been
    // played, so later code must not reject it any more.
    if (!_privateGameState->TryPlayCard(seatIndex, cardId))
    {
        log.Warning("[TableAuthorityState] Play rejected: seat {0} does not own card {1}.", seatIndex, cardId);
        return false;
    }
    if (board)
        FinishAcceptedTrixBoardCard(seatIndex, cardId, source, std::move(play));
    else
        FinishAcceptedTrickCard(seatIndex, cardId, source, std::move(play));
    return true;
}

void TableAuthorityState::FinishAcceptedTrixBoardCard(int seatIndex, int cardId, const QString& source,
                                                      std::optional<Backend::TableCardPlayDto> play)
{
    // A board card wins no trick, so the entry is recorded with NoSeat and without a completed
    // trick.
    RecordAcceptedCardPlay(std::move(play), NoSeat, false);
    TarneebGameState& state = *_privateGameState;
    // A contract can end before all the cards are out, and this is tested before a next turn is
    // chosen, because a finished contract has no next seat to play.
    if (state.IsTrixContractCompleteEarly())
    {
        state.CompleteTrixContractRound();
        // The next round is set two time units ahead, so at time 120 it is due at 122. When the
        // game is over no round is scheduled.
        if (state.gamePhase != GamePhase::GameOver)
            _nextRoundAt = GetAuthorityTime() + 2;
        ClearAutoTurn();
        Republish();
        // The private state may be gone after Republish. The local reference must not be used past
        // this point, which is why the lines below go through the pointer again.
        if (!_privateGameState)
            return;
        // The round number reported is never below 1: a count of 0 gives 1, while a count of 3
        // stays 3.
        const int round = std::max(1, _privateGameState->CountCompletedTrixContracts());
        ReportRound(round, seatIndex,
                    Engine::FormatText("trix_board_contract_finished seat={0} phase={1}", seatIndex,
                                       PhaseName(_privateGameState->gamePhase)));
    }
    else
    {
        state.currentTurnSeat = ResolveNextTurnSeat(seatIndex);
        Republish();
    }
    // Runs for both branches, since the card may have ended the game. The state is tested once
    // more afterwards because the log line reads from it.
    TrySettlePaidTableIfGameOver();
    if (!_privateGameState)
        return;
    Runtime().GetLog().Info(
        "[TableAuthorityState] Trix board card accepted. Seat={0}, Card={1}, Next={2}, FinishCount={3}, Source={4}",
        seatIndex, cardId, _privateGameState->currentTurnSeat, _privateGameState->trixFinishCount, source);
}

void TableAuthorityState::FinishAcceptedTrickCard(int seatIndex, int cardId, const QString& source,
                                                  std::optional<Backend::TableCardPlayDto> play)
{
    TarneebGameState& state = *_privateGameState;
    // TryPlayCard has already run, so the count includes the card just played and the last seat's
    // card makes the trick full.
    const bool full = state.PlayedTrickCardCount() >= SeatCount;
    if (full)
    {
        // The winner is settled now, but the trick stays on the table: no seat has the turn and
        // collection is only given a time. The delay is at least 0.1, so a setting of 0 at time 50
        // makes it due at 50.1.
        state.trickWinnerSeat = state.ResolveHighestTrickSeat();
        state.isCollectingTrick = true;
        state.currentTurnSeat = NoSeat;
        _collectTrickAt = GetAuthorityTime() + std::max(0.1, double(collectTrickDelaySeconds));
    }
    else
    {
        state.currentTurnSeat = ResolveNextTurnSeat(seatIndex);
    }
    // Recorded after the winner is known, so the entry of the closing card can carry it. Earlier
    // cards of the trick are recorded with NoSeat.
    RecordAcceptedCardPlay(std::move(play), full ? state.trickWinnerSeat : NoSeat, full);
    // Copied before Republish so that the log line does not need the game state afterwards.
    const int next = state.currentTurnSeat;
    Republish();
    Runtime().GetLog().Info("[TableAuthorityState] Card accepted. Seat={0}, Card={1}, Next={2}, Source={3}", seatIndex,
                            cardId, next, source);
}

// Does nothing for bots, empty seats or humans already in manual control, so it can be called
// after any accepted play.
void TableAuthorityState::ResetHumanAutoControl(int seatIndex, const QString& reason)
{
    Table::TableSeatState* seat = SeatAt(seatIndex);
    if (!seat || seat->occupantType != TableSeatOccupantType::Human || !seat->isAutoControlled ||
        !IsValidSeat(seatIndex))
        return;
    // The timeout count starts again from zero, so timeouts from before the player's return do not
    // count towards the next takeover.
    _humanTimeoutCounts[seatIndex] = 0;
    seat->isAutoControlled = false;
    ClearAutoTurn();
    // The played card was published before this flag changed, so the change needs a publication of
    // its own.
    PublishCurrent();
    Runtime().GetLog().Info("[TableAuthorityState] Seat {0} returned to manual control after {1}.", seatIndex, reason);
}

// ---- Bids and choices

void TableAuthorityState::AuthoritySetBid(int playerRefId, int bid)
{
    // Entry point by player id for local and received bids; the seat found here is what
    // AuthoritySetSeatBid judges.
    if (!CanMutate() || !HasSeats() || !IsPrivateDealt())
        return;
    const int seat = FindSeatIndexByPlayerRef(playerRefId);
    if (seat < 0)
    {
        Runtime().GetLog().Warning("[TableAuthorityState] Bid rejected: unknown player {0}.", playerRefId);
        return;
    }
    AuthoritySetSeatBid(seat, bid, PlayerSource(playerRefId));
}

bool TableAuthorityState::AuthoritySetSeatBid(int seatIndex, int bid, const QString& source)
{
    if (!IsPrivateDealt())
        return false;
    TarneebGameState& state = *_privateGameState;
    auto& log = Runtime().GetLog();
    // Read once, before the bid is applied. The later steps depend on the phase the bid was made
    // in, whatever phase the game has reached by then.
    const bool classic = state.gamePhase == GamePhase::ClassicBidding;
    if (state.gamePhase != GamePhase::Bidding && !classic)
    {
        log.Warning("[TableAuthorityState] Bid rejected: phase is {0}.", PhaseName(state.gamePhase));
        return false;
    }
    // Concan bids in turn too, but has no turn seat and no rules here: nothing is ever accepted.
    if (state.gameMode == TarneebGameMode::Concan || !state.SetBid(seatIndex, bid))
    {
        log.Warning("[TableAuthorityState] Bid rejected: seat={0}, bid={1}, turn={2}.", seatIndex, bid,
                    state.currentTurnSeat);
        return false;
    }
    // Done before Republish, so that the published state already shows how the Classic bidding
    // moved on.
    if (classic)
        AdvanceClassicBiddingAfterAcceptedBid(seatIndex);
    // A time of -1 means none is set: this seat has bid and no longer waits for an automatic bid.
    if (IsValidSeat(seatIndex))
        _autoBidReadyAt[seatIndex] = -1;
    Republish();
    // The bid was accepted, so the result stays true even if the game state has gone; only the
    // remaining steps are left out.
    if (!_privateGameState)
        return true;
    log.Info("[TableAuthorityState] Bid accepted. Seat={0}, Bid={1}, Total={2}, Source={3}", seatIndex, bid,
             _privateGameState->BidTotal(), source);
    // Follows Republish, so the accepted bid is published before the bidding is resolved, and the
    // Classic automatic flow continues only from the resolved state.
    ResolveBiddingIfReady();
    if (classic)
        TryContinueClassicAutoFlow(true);
    return true;
}

void TableAuthorityState::AuthoritySetTrixContract(int playerRefId, TrixContract contract)
{
    if (!CanMutate() || !HasSeats() || !IsPrivateDealt())
        return;
    const int seat = FindSeatIndexByPlayerRef(playerRefId);
    if (seat < 0)
    {
        Runtime().GetLog().Warning("[TableAuthorityState] Trix contract rejected: unknown player {0}.", playerRefId);
        return;
    }
    AuthoritySetSeatTrixContract(seat, contract, PlayerSource(playerRefId));
}

bool TableAuthorityState::AuthoritySetSeatTrixContract(int seatIndex, TrixContract contract, const QString& source)
{
    if (!IsPrivateDealt())
        return false;
    TarneebGameState& state = *_privateGameState;
    // There is no separate phase or turn test here as there is for bids: SetTrixContract alone
    // decides, and the log gives the phase and king seat to explain a refusal.
    if (!state.SetTrixContract(seatIndex, contract))
    {
        Runtime().GetLog().Warning(
            "[TableAuthorityState] Trix contract rejected. Seat={0}, Contract={1}, Phase={2}, King={3}.", seatIndex,
            ContractName(contract), PhaseName(state.gamePhase), state.trixKingSeat);
        return false;
    }
    // The choice is made, so a pending automatic one is dropped before the new state goes out.
    ClearAutoTrixContract();
    Republish();
    Runtime().GetLog().Info("[TableAuthorityState] Trix contract accepted. Seat={0}, Contract={1}, Source={2}",
                            seatIndex, ContractName(contract), source);
    return true;
}

void TableAuthorityState::AuthoritySetTarneebSuit(int playerRefId, TarneebSuit suit)
{
    if (!CanMutate() || !HasSeats() || !IsPrivateDealt())
        return;
    const int seat = FindSeatIndexByPlayerRef(playerRefId);
    if (seat < 0)
    {
        Runtime().GetLog().Warning("[TableAuthorityState] Tarneeb suit rejected: unknown player {0}.", playerRefId);
        return;
    }
    AuthoritySetSeatTarneebSuit(seat, suit, PlayerSource(playerRefId));
}

bool TableAuthorityState::AuthoritySetSeatTarneebSuit(int seatIndex, TarneebSuit suit, const QString& source)
{
    if (!IsPrivateDealt())
        return false;
    TarneebGameState& state = *_privateGameState;
    // The range test comes first and stops the evaluation, so an unknown number never reaches
    // SetClassicTrumpSuit.
    if (!IsValidSuit(int(suit)) || !state.SetClassicTrumpSuit(seatIndex, suit))
    {
        // The refused suit is logged as a number because it may be outside the known suits; the
        // accepted one below is logged by name.
        Runtime().GetLog().Warning(
            "[TableAuthorityState] Tarneeb suit rejected. Seat={0}, Suit={1}, Phase={2}, Bidder={3}.", seatIndex,
            int(suit), PhaseName(state.gamePhase), state.classicBidderSeat);
        return false;
    }
    // The automatic choice of a suit is cleared by the same call as that of a Trix contract.
    ClearAutoTrixContract();
    Republish();
    Runtime().GetLog().Info("[TableAuthorityState] Tarneeb suit accepted. Seat={0}, Suit={1}, Source={2}", seatIndex,
                            SuitName(suit), source);
    return true;
}

// ---- The hand shown

void TableAuthorityState::AcceptBidHandReady(int playerRefId, int dealSeed, quint64 handMask)
{
    // Every refusal in this method is silent. The readiness mark is set only if deal, phase, seat
    // and cards all agree.
    if (!CanMutate() || !HasSeats() || !IsPrivateDealt())
        return;
    const TarneebGameState& state = *_privateGameState;
    // A client's mirrored state has no deal number, so it reports 0: the exact thirteen-card mask is
    // what proves it shows this deal's hand.
    const bool seedMatches = dealSeed == state.dealSeed || dealSeed == 0;
    const bool tarneeb = state.gameMode == TarneebGameMode::FortyOne || state.gameMode == TarneebGameMode::Classic;
    const bool bidding = state.gamePhase == GamePhase::Bidding || state.gamePhase == GamePhase::ClassicBidding;
    if (!seedMatches || !tarneeb || !bidding)
        return;
    const int seat = FindSeatIndexByPlayerRef(playerRefId);
    // An unknown player gives a negative seat, so the index is tested before it is used. Seats not
    // under manual human control need no confirmation from a screen.
    if (!IsValidSeat(seat) || !IsManualHuman(seat))
        return;
    const auto hand = state.GetHandIds(seat);
    if (hand.size() != std::size_t(HandSize))
        return;
    // Builds one bit for each card id: ids 3 and 5 give 8 + 32 = 40. The order of the cards in the
    // hand therefore does not matter.
    quint64 expected = 0;
    for (const int id : hand)
        if (IsValidCardId(id))
            expected |= quint64(1) << id;
    // The whole mask must match, so a screen that shows twelve of the thirteen cards, or one wrong
    // card, is not ready.
    if (expected != handMask)
        return;
    // The real deal number is used, not the reported one, which may be 0. It comes before
    // MarkReady so that the mark is set for the current deal.
    _bidReadiness.EnsureDeal(state.dealSeed);
    if (_bidReadiness.MarkReady(seat))
        Runtime().GetLog().Info("[BidReady] Confirmed seat={0} deal={1}", seat, state.dealSeed);
}

} // namespace Velkaro::OstrelTable
