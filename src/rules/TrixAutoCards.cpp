// The automatic card of a Trix deal: duck under the winning card, shed what is dangerous when void,
// lead low in short suits, and on the layout board open what the hand can follow up.
#include "rules/TarneebGameState.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

namespace
{
// The first card with the best key; keys compare as pairs, so a tie goes on to the second part.
template <class Key>
int PickBest(std::span<const int> cards, Key key)
{
    // Testing best against NoCard accepts the first card whatever its key; without that, negative
    // keys would lose to the zero-initialised bestKey. The strict comparison leaves full ties with
    // the earlier card, and an empty span gives NoCard.
    int best = NoCard;
    decltype(key(0)) bestKey{};
    for (const int card : cards)
    {
        const auto cardKey = key(card);
        if (best == NoCard || cardKey > bestKey)
        {
            best = card;
            bestKey = cardKey;
        }
    }
    return best;
}

int CardsOfSuit(std::span<const int> hand, TarneebSuit suit)
{
    return int(std::ranges::count_if(hand, [suit](int id) { return SuitOf(id) == suit; }));
}

bool HoldsRank(std::span<const int> hand, int playedCardId, TarneebSuit suit, int rank)
{
    // The card about to be laid is left out, so it cannot count as its own follow-up.
    return std::ranges::any_of(
        hand, [&](int id) { return id != playedCardId && SuitOf(id) == suit && NormalizedCardRank(id) == rank; });
}
} // namespace

int TarneebGameState::ChooseSmartTrixCard(int seat) const
{
    if (!IsTrixMode() || !IsValidSeat(seat))
        return ChooseFirstLegalCard(seat);

    const std::span<const int> hand = hands[seat];
    std::array<int, HandSize> legalBuffer{};
    std::size_t legalCount = 0;
    const CardSet legalCards = LegalCards(seat);
    // Walking the hand rather than the set keeps hand order, which settles ties in PickBest. The
    // size test keeps a hand longer than HandSize from writing past the buffer.
    for (const int id : hand)
        if (legalCount < legalBuffer.size() && legalCards.Contains(id))
            legalBuffer[legalCount++] = id;
    const std::span<const int> legal(legalBuffer.data(), legalCount);
    if (legal.empty())
        return NoCard;
    if (legal.size() == 1)
        return legal.front();
    if (IsTrixBoardContract())
        return ChooseSmartTrixBoardCard(hand, legal);

    const TrixContract contract = trixCurrentContract;
    const auto leadSuit = TryGetLeadSuit();
    // PickBest takes the largest key, so both parts are negated to get the smallest.
    if (!leadSuit) // leading: the lowest risk, then the lower rank
        return PickBest(
            legal, [&](int id) { return std::pair(-ScoreTrixLeadRisk(id, hand, contract), -NormalizedCardRank(id)); });

    const auto mostDangerous = [contract](int id) {
        return std::pair(ScoreTrixPenaltyDanger(id, contract), NormalizedCardRank(id));
    };
    std::array<int, HandSize> followBuffer{};
    std::array<int, HandSize> underBuffer{};
    std::size_t followCount = 0;
    std::size_t underCount = 0;
    const int winningRank = CurrentHighestLeadRank(*leadSuit);
    for (const int id : legal)
    {
        // LegalCards already holds only lead-suit cards when the seat can follow, so this skips
        // cards only for a void seat and leaves followCount at 0.
        if (SuitOf(id) != *leadSuit)
            continue;
        followBuffer[followCount++] = id;
        // With 12 now winning, a held 10 goes under and a held 13 does not.
        if (NormalizedCardRank(id) < winningRank)
            underBuffer[underCount++] = id;
    }
    if (followCount == 0) // void in the lead suit: shed the most dangerous card
        return PickBest(legal, mostDangerous);
    if (underCount > 0) // a card that loses to the one now winning: the most dangerous of those
        return PickBest(std::span<const int>(underBuffer.data(), underCount), mostDangerous);
    // Every card would win: the one that costs least, then the lower rank.
    return PickBest(std::span<const int>(followBuffer.data(), followCount), [contract](int id) {
        return std::pair(-ScoreTrixImmediatePenalty(id, contract), -NormalizedCardRank(id));
    });
}

int TarneebGameState::ChooseSmartTrixBoardCard(std::span<const int> hand, std::span<const int> legalCards) const
{
    if (legalCards.empty())
        return NoCard;
    if (hand.size() == 1)
        return legalCards.front();
    return PickBest(legalCards, [&](int id) {
        const TarneebCard card = TarneebCard::FromId(id);
        const int rank = card.NormalizedRank();
        const int boardMask = GetTrixBoardMask(card.Suit);
        // The ends are measured as if the card were already laid. A Jack on an empty suit puts
        // both at 11, so a held 10 and a held 12 each count as opened.
        const int mask = boardMask | TrixRankBit(rank);
        const int low = LowestTrixBoardRank(mask);
        const int high = HighestTrixBoardRank(mask);
        // The cards of the suit that laying this one makes playable.
        const int opened = int(std::ranges::count_if(hand, [&](int other) {
            const int otherRank = NormalizedCardRank(other);
            return other != id && SuitOf(other) == card.Suit && (otherRank == low - 1 || otherRank == high + 1);
        }));
        const int chain = CountOwnedTrixChain(hand, id, card.Suit, rank - 1, -1) +
                          CountOwnedTrixChain(hand, id, card.Suit, rank + 1, +1);
        // For a Jack on an empty suit with 9, 10 and 12 also held, opened is 2, chain is 3 and the
        // suit count is 4: 240 + 105 + 32, plus 30 for the Jack, makes 407.
        int score = 120 * opened + 35 * chain + 8 * CardsOfSuit(hand, card.Suit);
        if (rank == 14 || rank == 2)
            score += 20;
        if (rank == JackRank && boardMask == 0)
            score += 30;
        return score;
    });
}

int TarneebGameState::CountOwnedTrixChain(std::span<const int> hand, int playedCardId, TarneebSuit suit, int startRank,
                                          int direction)
{
    int count = 0;
    // Stops at the first gap: going down from 10 with 10, 9 and 7 held gives 2. The direction must
    // not be 0, or a held start rank would loop forever.
    for (int rank = startRank; rank >= 2 && rank <= 14; rank += direction)
    {
        if (!HoldsRank(hand, playedCardId, suit, rank))
            break;
        ++count;
    }
    return count;
}

int TarneebGameState::ScoreTrixLeadRisk(int cardId, std::span<const int> hand, TrixContract contract) const
{
    // Each further card of the suit lowers the risk by 3, so of two equal ranks without a penalty
    // the one from the longer suit is led. A 5 from four cards scores 88, a lone 5 scores 97.
    return 20 * NormalizedCardRank(cardId) + 4 * ScoreTrixImmediatePenalty(cardId, contract) -
           3 * CardsOfSuit(hand, SuitOf(cardId));
}

int TarneebGameState::ScoreTrixImmediatePenalty(int cardId, TrixContract contract)
{
    const bool complex = contract == TrixContract::Complex;
    const TarneebCard card = TarneebCard::FromId(cardId);
    // Penalties add up: under Complex the Queen of Diamonds costs 250 + 100 = 350. A contract not
    // tested here gives 0 for any card.
    int penalty = 0;
    if (cardId == KingOfHearts && (complex || contract == TrixContract::SheikhKoba))
        penalty += 750;
    if (card.Rank == QueenRank && (complex || contract == TrixContract::Banat))
        penalty += 250;
    if (card.Suit == TarneebSuit::Diamonds && (complex || contract == TrixContract::Dinari))
        penalty += 100;
    return penalty;
}

int TarneebGameState::ScoreTrixPenaltyDanger(int cardId, TrixContract contract)
{
    const int rankWeight = contract == TrixContract::Lootosh ? 12 : 4;
    // The factor 20 puts any penalty ahead of rank: a Diamond under Dinari starts at 2000, while
    // rank adds at most 14 * 4 = 56. Under Lootosh the penalty is 0 and rank alone decides.
    return 20 * ScoreTrixImmediatePenalty(cardId, contract) + NormalizedCardRank(cardId) * rankWeight;
}

int TarneebGameState::CurrentHighestLeadRank(TarneebSuit leadSuit) const
{
    // Discards of other suits are passed over, since they cannot win the trick. The result stays
    // -1 when no card of the suit lies there, and then no card ranks under it.
    int highest = -1;
    for (const TrickSlot& slot : trick)
        if (slot.HoldsCard() && SuitOf(slot.card) == leadSuit)
            highest = std::max(highest, NormalizedCardRank(slot.card));
    return highest;
}

} // namespace Velkaro::OstrelTable
