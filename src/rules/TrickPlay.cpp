// One trick from its lead to its collection: legality, placing a card, the winner, the collection.
#include "rules/TarneebGameState.h"

#include "rules/Saturating.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

namespace
{
// Builds the text only when the caller asked for it: refusals are common in automatic play.
template <class MakeText>
void SetReason(std::string* reason, MakeText makeText)
{
    if (reason)
        *reason = makeText();
}
} // namespace

bool TarneebGameState::CanPlayCard(int seat, int cardId, std::string* reason) const
{
    if (reason)
        reason->clear();
    if (!IsValidSeat(seat) || !IsValidCardId(cardId))
    {
        SetReason(reason, [] { return std::string("invalid seat/card"); });
        return false;
    }

    const bool onBoard = IsTrixBoardContract();
    const int leadSuit = onBoard ? -1 : LeadSuitValue();
    if (!hands[seat].Held().Contains(cardId))
    {
        SetReason(reason,
                  [&] { return "seat " + std::to_string(seat) + " does not own card " + std::to_string(cardId); });
        return false;
    }
    if (onBoard)
        return CanPlayTrixBoardCard(cardId, reason);
    if (FollowsLead(seat, cardId, leadSuit))
        return true;
    SetReason(reason, [&] { return "must follow suit " + std::string(SuitName(TarneebSuit(leadSuit))); });
    return false;
}

CardSet TarneebGameState::LegalCards(int seat) const
{
    CardSet legal;
    if (!IsValidSeat(seat))
        return legal;
    const Hand& hand = hands[seat];
    if (IsTrixBoardContract())
    {
        for (const int id : hand)
            if (CanPlayTrixBoardCard(id))
                legal.Add(id);
        return legal;
    }
    // A seat that holds the lead suit must follow it; otherwise any card goes.
    return hand.Held().Following(LeadSuitValue());
}

bool TarneebGameState::TryPlayCard(int seat, int cardId)
{
    if (IsTrixBoardContract())
        return TryPlayTrixBoardCard(seat, cardId);
    if (!IsValidSeat(seat) || !IsValidCardId(cardId))
        return false;
    // CanPlayCard's judgement, from the hand's set. The free slot is chosen without a branch: which
    // one it is moves with every card.
    Hand& hand = hands[seat];
    if (!FollowsLead(seat, cardId, LeadSuitValue()))
        return false;
    std::size_t slot = trick.size();
    for (std::size_t i = trick.size(); i-- > 0;)
        slot = trick[i].IsFree() ? i : slot;
    if (!hand.TakeFirst(cardId))
        return false;
    if (slot == trick.size())
    {
        // A full trick takes no card: it goes back to the hand, at the end.
        hand.Add(cardId);
        return false;
    }
    trick[slot] = {seat, cardId};
    RefreshHandCounts();
    return true;
}

bool TarneebGameState::TryAddTrickCard(int seat, int cardId)
{
    const auto slot = std::ranges::find_if(trick, [](const TrickSlot& slot) { return slot.IsFree(); });
    if (slot == trick.end())
        return false;
    *slot = {seat, cardId};
    return true;
}

std::optional<TarneebSuit> TarneebGameState::TryGetLeadSuit() const
{
    const int suit = LeadSuitValue();
    return suit < 0 ? std::nullopt : std::optional(TarneebSuit(suit));
}

bool TarneebGameState::HasSuit(int seat, TarneebSuit suit) const
{
    return std::ranges::any_of(GetHandIds(seat), [suit](int id) { return SuitOf(id) == suit; });
}

int TarneebGameState::CountCurrentTrickSuit(TarneebSuit suit) const
{
    return int(
        std::ranges::count_if(trick, [suit](const TrickSlot& s) { return s.HoldsCard() && SuitOf(s.card) == suit; }));
}

int TarneebGameState::CountCurrentTrickRank(int rank) const
{
    return int(std::ranges::count_if(
        trick, [rank](const TrickSlot& s) { return s.HoldsCard() && TarneebCard::FromId(s.card).Rank == rank; }));
}

bool TarneebGameState::CurrentTrickContainsCard(int cardId) const
{
    return std::ranges::any_of(trick, [cardId](const TrickSlot& s) { return s.HoldsCard() && s.card == cardId; });
}

TarneebSuit TarneebGameState::ResolveTrumpSuit() const
{
    if (gameMode == TarneebGameMode::Classic && IsValidSuit(selectedTrumpSuit))
        return TarneebSuit(selectedTrumpSuit);
    return FixedTrumpSuit;
}

int TarneebGameState::ResolveHighestTrickSeat() const
{
    const int leadSuit = LeadSuitValue();
    if (leadSuit < 0)
        return NoSeat;
    const int trump = IsTrixMode() ? -1 : int(ResolveTrumpSuit());
    int bestSeat = NoSeat;
    int bestValue = -1; // a discard of another suit is worth -1, so it never wins
    // Each slot's value and the best of them are chosen without a branch: which card wins is as
    // random as the deal.
    for (const TrickSlot& slot : trick)
    {
        const TarneebCard card = TarneebCard::FromId(slot.card);
        const int suit = int(card.Suit);
        int value = suit == trump ? card.NormalizedRank() + 100 : card.NormalizedRank();
        value = suit == trump || suit == leadSuit ? value : -1;
        value = slot.HoldsCard() ? value : -1;
        const bool better = value > bestValue;
        bestValue = better ? value : bestValue;
        bestSeat = better ? slot.seat : bestSeat;
    }
    return bestSeat;
}

void TarneebGameState::AddTrickWin(int seat)
{
    if (IsValidSeat(seat))
        tricksWon[seat] = SaturatingAdd(tricksWon[seat], 1);
}

void TarneebGameState::ClearCurrentTrick(int nextTurnSeat)
{
    // Each seat's card is that of its first slot, as GetTrickCardForSeat finds it: the slots are
    // written last to first.
    lastTrickCard.fill(NoCard);
    for (std::size_t i = trick.size(); i-- > 0;)
        if (IsValidSeat(trick[i].seat))
            lastTrickCard[trick[i].seat] = trick[i].card;
    isCollectingTrick = false;
    trickWinnerSeat = NoSeat;
    currentTurnSeat = nextTurnSeat;
    trick.fill({});
}

} // namespace Velkaro::OstrelTable
