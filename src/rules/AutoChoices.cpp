// The automatic bid, trump and contract of a bot or a player whose time ran out. Each is a fixed
// heuristic over the seat's own hand and the public state.
#include "rules/TarneebGameState.h"
#include "rules/TrixRules.h"

#include <algorithm>
#include <limits>

namespace Velkaro::OstrelTable
{

namespace
{
// An id outside the deck still counts, because SuitOf clamps it: a negative id is taken as a Club,
// one above 51 as a Spade.
int CountSuit(std::span<const int> hand, TarneebSuit suit)
{
    return int(std::ranges::count_if(hand, [suit](int id) { return SuitOf(id) == suit; }));
}

// 1 for a 10, 2 for a Jack, 3 for a Queen, 4 for a King, 5 for an Ace.
int HighCardWeight(int rank)
{
    // Expects the normalized rank; an Ace passed as 1 would weigh 0 instead of 5.
    return rank >= 10 ? rank - 9 : 0;
}
} // namespace

int TarneebGameState::ChooseAutoBid(int seat) const
{
    if (!IsValidSeat(seat))
        return MinBid;
    // In Classic the seat opens at ClassicMinBid while the highest bid is below that, and
    // otherwise passes; it never raises and its cards play no part.
    if (gameMode == TarneebGameMode::Classic)
        return classicHighestBid < ClassicMinBid ? ClassicMinBid : ClassicPassBid;
    const int hearts = CountSuit(hands[seat], TarneebSuit::Hearts);
    if (hearts <= 3)
        return 2;
    if (hearts <= 5)
        return 3;
    if (hearts <= 7)
        return 4;
    // At least 8 hearts remain here, so 8 give 5 and 13 give 10 before the clamp.
    return std::clamp(hearts - 3, MinBid, MaxBid);
}

// The longest suit wins and card ranks are ignored. Only a strictly larger count replaces the
// best, so counts of 3, 4, 4, 2 give Diamonds, and an empty hand gives Clubs.
TarneebSuit TarneebGameState::ChooseBestTrumpSuitForSeat(int seat) const
{
    if (!IsValidSeat(seat))
        return TarneebSuit::Hearts;
    TarneebSuit best = TarneebSuit::Clubs;
    int bestCount = -1;
    for (int suit = 0; suit < 4; ++suit)
    {
        const int count = CountSuit(hands[seat], TarneebSuit(suit));
        if (count > bestCount)
        {
            bestCount = count;
            best = TarneebSuit(suit);
        }
    }
    return best;
}

// Takes the available contract with the lowest EstimateTrixContractRisk. The random source is
// drawn on only when the mode or seat is unsuitable or no candidate is available, so a normal
// choice depends on the hand and mask alone.
TrixContract TarneebGameState::ChooseSmartTrixContractForSeat(int seat, RandomSource& random) const
{
    const int mask = IsValidSeat(seat) ? trixCompletedMask[seat] : 0;
    if (!IsTrixMode() || !IsValidSeat(seat))
        return TrixRules::ChooseRandomAvailableContract(gameMode, mask, random);

    static constexpr std::array ComplexCandidates = {TrixContract::Complex, TrixContract::Trix};
    // The order breaks ties, since a later candidate must have a strictly lower risk to replace an
    // earlier one.
    static constexpr std::array TrixCandidates = {TrixContract::SheikhKoba, TrixContract::Banat, TrixContract::Dinari,
                                                  TrixContract::Lootosh, TrixContract::Trix};
    const std::span<const TrixContract> candidates = gameMode == TarneebGameMode::TrixComplex
                                                         ? std::span<const TrixContract>(ComplexCandidates)
                                                         : std::span<const TrixContract>(TrixCandidates);
    std::optional<TrixContract> best;
    int bestRisk = 0;
    for (const TrixContract candidate : candidates)
    {
        if (!TrixRules::IsContractAvailable(gameMode, mask, candidate))
            continue;
        const int risk = EstimateTrixContractRisk(hands[seat], candidate);
        if (!best || risk < bestRisk)
        {
            best = candidate;
            bestRisk = risk;
        }
    }
    return best ? *best : TrixRules::ChooseRandomAvailableContract(gameMode, mask, random);
}

// Lower is better. The results are compared across contracts, so changing one formula's weights
// also shifts how often the other contracts are chosen.
int TarneebGameState::EstimateTrixContractRisk(std::span<const int> hand, TrixContract contract)
{
    int weight = 0;
    int diamonds = 0;
    int queens = 0;
    int hearts = 0;
    int jacks = 0;
    bool kingOfHearts = false;
    for (const int id : hand)
    {
        const TarneebCard card = TarneebCard::FromId(id);
        weight += HighCardWeight(card.NormalizedRank());
        diamonds += card.Suit == TarneebSuit::Diamonds;
        queens += card.Rank == QueenRank;
        hearts += card.Suit == TarneebSuit::Hearts;
        jacks += card.Rank == JackRank;
        kingOfHearts = kingOfHearts || id == KingOfHearts;
    }

    switch (contract)
    {
    case TrixContract::Lootosh: return 12 * weight;
    case TrixContract::Dinari: {
        // The Ace and 5 of Diamonds cost 70 for the two cards plus 4 * 6 for the Ace, 94 in all.
        int risk = 35 * diamonds;
        for (const int id : hand)
            if (SuitOf(id) == TarneebSuit::Diamonds)
            {
                const int rank = NormalizedCardRank(id);
                risk += 4 * (rank >= 9 ? rank - 8 : 0); // 9 counts 1 up to the Ace 6
            }
        return risk;
    }
    case TrixContract::Banat: {
        // A Queen in a short suit costs more, and she counts towards its length: alone she adds
        // 180 + 60 = 240, with five others of her suit only 180.
        int risk = 180 * queens;
        for (const int id : hand)
            if (TarneebCard::FromId(id).Rank == QueenRank)
                risk += 12 * std::max(0, 6 - CountSuit(hand, SuitOf(id)));
        return risk;
    }
    // The King is among the hearts counted, so held alone he costs 500 and with four more hearts
    // 420. Without him the risk is 0, which no other contract can undercut.
    case TrixContract::SheikhKoba: return kingOfHearts ? std::max(120, 520 - 20 * hearts) : 0;
    case TrixContract::Trix: {
        int runs = 0; // cards whose next higher card of the suit the hand also holds
        for (const int id : hand)
        {
            const TarneebCard card = TarneebCard::FromId(id);
            const int next = card.NormalizedRank() + 1;
            runs += next <= 14 && std::ranges::any_of(hand, [&](int other) {
                        return SuitOf(other) == card.Suit && NormalizedCardRank(other) == next;
                    });
        }
        // Jacks and neighbouring cards lower the risk: 5, 6, 7 of one suit make two runs, and with
        // one Jack the result is 280 - 18 - 55 = 207.
        return std::max(0, 280 - 9 * runs - 55 * jacks);
    }
    case TrixContract::Complex:
        // The terms overlap on purpose of the sum: the Queen of Diamonds alone adds 28 + 24 + 150
        // = 202.
        return (kingOfHearts ? std::max(100, 430 - 15 * hearts) : 0) + 28 * diamonds + 8 * weight + 150 * queens;
    default: return std::numeric_limits<int>::max();
    }
}

// Walks the hand in its own order, not by id, and returns the first card in the legal set. With no
// match, a Trix board contract yields NoCard, while other contracts fall back to the front card,
// so there only an empty hand gives NoCard.
int TarneebGameState::ChooseFirstLegalCard(int seat) const
{
    if (!IsValidSeat(seat))
        return NoCard;
    const auto hand = GetHandIds(seat);
    const CardSet legalCards = LegalCards(seat);
    const auto legal = std::ranges::find_if(hand, [&](int id) { return legalCards.Contains(id); });
    if (legal != hand.end())
        return *legal;
    if (IsTrixBoardContract() || hand.empty())
        return NoCard;
    return hand.front();
}

} // namespace Velkaro::OstrelTable
