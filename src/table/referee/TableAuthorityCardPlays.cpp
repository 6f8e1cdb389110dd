// The record of every accepted card for the backend's table monitor: one record a card, gathered by
// trick (or by four plays on the Trix board) and handed to the table session, which uploads them.
#include "table/referee/TableAuthorityState.h"

#include "engine/core/Runtime.h"
#include "engine/text/IsoTime.h"
#include "table/referee/TableAuthorityNames.h"
#include "table/session/OstrelTableSession.h"
#include "table/snapshot/PayloadText.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

using Table::TableSeatOccupantType;

namespace
{

// Derives the number of cards already played from what the hands still hold, so no separate
// counter has to be kept in step with the game state. With a deck of 52 and 45 cards still held,
// the result is 7, which is the zero-based number of the card about to be played. The clamp keeps
// the result a usable index even when all hands are empty, as they are before a deal.
int CardsPlayedThisDeal(const TarneebGameState& state)
{
    int held = 0;
    for (int seat = 0; seat < SeatCount; ++seat)
        held += state.GetCardCount(seat);
    return std::clamp(DeckSize - held, 0, DeckSize - 1);
}

} // namespace

// Takes its picture of the play while the card is still in the hand: the sequence number, the hand
// and the legal cards are all read from the present state. It must therefore run before the card
// is applied, while RecordAcceptedCardPlay takes the result afterwards. Without a seat or a
// private game state it returns an empty optional, which RecordAcceptedCardPlay ignores.
std::optional<Backend::TableCardPlayDto> TableAuthorityState::BuildCardPlayMonitorEntry(int seatIndex, int cardId,
                                                                                        const QString& source) const
{
    const Table::TableSeatState* seat = SeatAt(seatIndex);
    if (!seat || !_privateGameState)
        return std::nullopt;
    OstrelTableSession* session = OstrelTableSession::Instance(Runtime());
    // Comes before the two ResolveMonitorOriginal calls below, so that the seat identities are
    // captured by the time they are looked up.
    if (session)
        session->CaptureMonitorOriginalSeatIdentities();
    const TarneebGameState& state = *_privateGameState;
    Backend::TableCardPlayDto play;
    play.sequenceNumber = CardsPlayedThisDeal(state);
    // The Trix board has no tricks, so the order is the place within a group of four: sequence
    // number 6 gives 2. In a trick it is the number of cards already lying there, so the lead gets
    // 0.
    play.playOrder = state.IsTrixBoardContract() ? play.sequenceNumber % 4 : state.PlayedTrickCardCount();
    play.seatIndex = seatIndex;
    const QString original = session ? session->ResolveMonitorOriginalUserId(seatIndex) : QString();
    // The original player falls back to the seat's present one when the session is absent or knows
    // none. A null text becomes an empty one, so this field is never a null string; the other
    // identity fields follow the same rule.
    play.originalUserId = !PayloadText::IsBlank(original) ? original
                          : seat->userId.isNull()         ? QString("")
                                                          : seat->userId;
    play.currentUserId = seat->userId.isNull() ? QString("") : seat->userId;
    const QString originalName = session ? session->ResolveMonitorOriginalDisplayName(seatIndex) : QString();
    play.originalDisplayName = !PayloadText::IsBlank(originalName) ? originalName
                               : seat->displayName.isNull()        ? QString("")
                                                                   : seat->displayName;
    play.currentDisplayName = seat->displayName.isNull() ? QString("") : seat->displayName;
    const TarneebCard card = TarneebCard::FromId(cardId);
    play.cardId = cardId;
    play.suit = Latin1(SuitName(card.Suit));
    play.rank = card.Rank;
    // The legal cards are a subset of handBefore in the same order, and both describe the moment
    // before the play.
    const auto hand = state.GetHandIds(seatIndex);
    play.handBefore.assign(hand.begin(), hand.end());
    for (const int id : hand)
        if (state.CanPlayCard(seatIndex, id))
            play.legalCards.push_back(id);
    play.source = source.isNull() ? QString("") : source;
    play.actorType = Latin1(OccupantName(seat->occupantType));
    // Only a source that begins with "player ", in any letter case, counts as a play by hand. An
    // empty source is therefore recorded as automatic, whatever kind of occupant the seat has.
    play.isAutoPlay = !source.startsWith(QStringLiteral("player "), Qt::CaseInsensitive);
    play.isBot = seat->occupantType == TableSeatOccupantType::Bot;
    play.isDisconnected = seat->occupantType == TableSeatOccupantType::Disconnected;
    play.isAutoControlled = seat->isAutoControlled;
    play.playedAt = Engine::IsoTextWithMs(Runtime().GetClock().UtcNow());
    return play;
}

// Names the contract under which a group is played. A Classic deal with a highest bid of 9 and
// trump suit 2 gives "ClassicBid9_Trump2"; a mode that is neither Trix nor Classic falls through
// to "FortyOne". Without a private game state the key is null.
QString TableAuthorityState::ResolveCardPlayContractKey() const
{
    if (!_privateGameState)
        return {};
    const TarneebGameState& state = *_privateGameState;
    if (state.IsTrixMode())
        return Latin1(ContractName(state.trixCurrentContract));
    if (state.gameMode == TarneebGameMode::Classic)
        return QStringLiteral("ClassicBid%1_Trump%2").arg(state.classicHighestBid).arg(state.selectedTrumpSuit);
    return QStringLiteral("FortyOne");
}

// Gathers plays until their group is complete. A batch leaves either because its group is
// finished, with the winner given by the caller, or because a play of another deal or group
// arrives, in which case it goes out without one.
void TableAuthorityState::RecordAcceptedCardPlay(std::optional<Backend::TableCardPlayDto> play, int winnerSeat,
                                                 bool completedGroup)
{
    if (!play || !_privateGameState)
        return;
    const TarneebGameState& state = *_privateGameState;
    const QString dealKey = Latin1Mode(state.gameMode) + u':' + QString::number(state.dealSeed);
    // The play is recorded after it left the hand: the trick being gathered is the one it joined.
    const bool board = state.IsTrixBoardContract();
    // On the board, sequence numbers 0 to 3 form group 0 and 4 to 7 form group 1. Otherwise the
    // tricks won so far number the group.
    const int groupIndex = std::max(0, board ? play->sequenceNumber / 4 : state.TotalTricksWon());
    // Plays left over from another deal or group are sent first, so that one batch never mixes two
    // groups.
    if (!_pendingCardPlayBatch.empty() &&
        (_pendingCardPlayDealKey != dealKey || _pendingCardPlayGroupIndex != groupIndex))
        FlushPendingCardPlayBatch(NoSeat);
    // The first play of a group fixes its key, contract and bidding context. Later plays of the
    // group do not renew them, so the batch describes the state as it was when the group began.
    if (_pendingCardPlayBatch.empty())
    {
        _pendingCardPlayDealKey = dealKey;
        _pendingCardPlayGroupIndex = groupIndex;
        _pendingCardPlayGroupType = board ? QStringLiteral("trix_board_batch") : QStringLiteral("trick");
        _pendingCardPlayContractKey = ResolveCardPlayContractKey();
        _pendingCardPlayContext = Backend::TableCardPlayContextDto{
            state.dealSeed, state.dealerSeat, state.trixKingSeat, state.selectedTrumpSuit,
            state.bid[0],   state.bid[1],     state.bid[2],       state.bid[3]};
    }
    _pendingCardPlayBatch.push_back(std::move(*play));
    // Four plays close the batch even when the caller has not reported the group as complete.
    if (completedGroup || _pendingCardPlayBatch.size() > 3)
        FlushPendingCardPlayBatch(winnerSeat);
}

// Hands the gathered plays to the session and resets the gathering state in either case: without a
// session or a table id the plays are dropped, so they cannot leak into the next group.
void TableAuthorityState::FlushPendingCardPlayBatch(int winnerSeat)
{
    if (_pendingCardPlayBatch.empty())
        return;
    OstrelTableSession* session = OstrelTableSession::Instance(Runtime());
    // The private game state's table id has precedence, then that of the public snapshot. With
    // neither, the text stays null and the blank test below keeps the batch from being queued.
    const QString tableId = _privateGameState && !_privateGameState->tableId.empty()
                                ? QString::fromStdString(_privateGameState->tableId)
                            : _snapshot ? _snapshot->tableId
                                        : QString();
    if (session && !PayloadText::IsBlank(tableId))
    {
        Backend::TableCardPlayBatchDto batch;
        batch.tableKey = tableId;
        batch.roomName = tableId;
        batch.gameMode = Latin1Mode(_privateGameState ? _privateGameState->gameMode : SelectedGameMode());
        batch.isPaid = IsPaidTable();
        batch.entryFee = EntryFee();
        batch.dealKey = _pendingCardPlayDealKey;
        batch.groupIndex = std::max(0, _pendingCardPlayGroupIndex);
        batch.groupType = _pendingCardPlayGroupType;
        batch.contractKey = _pendingCardPlayContractKey;
        batch.context = _pendingCardPlayContext.value_or(Backend::TableCardPlayContextDto{});
        batch.plays = std::move(_pendingCardPlayBatch);
        batch.winnerSeat = winnerSeat;
        // A negative seat means that the group has no known winner. Otherwise the winner is named
        // by the seat's original player, who may differ from the one sitting there now.
        batch.winnerUserId = winnerSeat < 0 ? QString("") : session->ResolveMonitorOriginalUserId(winnerSeat);
        session->QueueTableCardPlayBatch(std::move(batch));
    }
    // The vector may have been moved from above; clearing it brings it back to a known empty
    // state, on which the next RecordAcceptedCardPlay relies to start a new group.
    _pendingCardPlayBatch.clear();
    _pendingCardPlayDealKey = QString();
    _pendingCardPlayGroupIndex = -1;
    _pendingCardPlayGroupType = QString();
    _pendingCardPlayContractKey = QString();
    _pendingCardPlayContext.reset();
}

} // namespace Velkaro::OstrelTable
