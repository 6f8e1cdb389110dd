// One trick from its lead to its collection: legality, placing a card, the winner, the collection.
#include "rules/TarneebGameState.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

namespace
{
void SetReason(std::string* reason, std::string text)
{
    if (reason)
        *reason = std::move(text);
}
} // namespace

bool TarneebGameState::CanPlayCard(int seat, int cardId, std::string* reason) const
{
    SetReason(reason, {});
    if (!IsValidSeat(seat) || !IsValidCardId(cardId))
    {
        SetReason(reason, "invalid seat/card");
        return false;
    }
    if (!HoldsCard(seat, cardId))
    {
        SetReason(reason, "seat " + std::to_string(seat) + " does not own card " + std::to_string(cardId));
        return false;
    }
    if (IsTrixBoardContract())
        return CanPlayTrixBoardCard(cardId, reason);

    const auto leadSuit = TryGetLeadSuit();
    if (!leadSuit || SuitOf(cardId) == *leadSuit || !HasSuit(seat, *leadSuit))
        return true;
    SetReason(reason, "must follow suit " + std::string(SuitName(*leadSuit)));
    return false;
}

bool TarneebGameState::TryPlayCard(int seat, int cardId)
{
    if (IsTrixBoardContract())
        return TryPlayTrixBoardCard(seat, cardId);
    if (!CanPlayCard(seat, cardId) || !TakeFromHand(seat, cardId))
        return false;
    const auto slot = std::ranges::find_if(trick, &TrickSlot::IsFree);
    if (slot == trick.end())
    {
        hands[seat].push_back(cardId);
        return false;
    }
    *slot = {seat, cardId};
    RefreshHandCounts();
    return true;
}

bool TarneebGameState::TryAddTrickCard(int seat, int cardId)
{
    const auto slot = std::ranges::find_if(trick, &TrickSlot::IsFree);
    if (slot == trick.end())
        return false;
    *slot = {seat, cardId};
    return true;
}

std::optional<TarneebSuit> TarneebGameState::TryGetLeadSuit() const
{
    const auto lead = std::ranges::find_if(trick, &TrickSlot::HoldsCard);
    if (lead == trick.end())
        return std::nullopt;
    return SuitOf(lead->card);
}

bool TarneebGameState::HasSuit(int seat, TarneebSuit suit) const
{
    return std::ranges::any_of(GetHandIds(seat), [suit](int id) { return SuitOf(id) == suit; });
}

int TarneebGameState::GetTrickCardForSeat(int seat) const
{
    const auto slot = std::ranges::find(trick, seat, &TrickSlot::seat);
    return slot == trick.end() ? NoCard : slot->card;
}

int TarneebGameState::PlayedTrickCardCount() const
{
    return int(std::ranges::count_if(trick, &TrickSlot::HoldsCard));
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
    const auto leadSuit = TryGetLeadSuit();
    if (!leadSuit)
        return NoSeat;
    const bool hasTrump = !IsTrixMode();
    const TarneebSuit trump = ResolveTrumpSuit();
    int bestSeat = NoSeat;
    int bestValue = -1; // a discard of another suit is worth -1, so it never wins
    for (const TrickSlot& slot : trick)
    {
        if (!slot.HoldsCard())
            continue;
        const TarneebCard card = TarneebCard::FromId(slot.card);
        int value = card.NormalizedRank();
        if (hasTrump && card.Suit == trump)
            value += 100;
        else if (card.Suit != *leadSuit)
            value = -1;
        if (value > bestValue)
        {
            bestValue = value;
            bestSeat = slot.seat;
        }
    }
    return bestSeat;
}

void TarneebGameState::AddTrickWin(int seat)
{
    if (IsValidSeat(seat))
        ++tricksWon[seat];
}

int TarneebGameState::TotalTricksWon() const
{
    return tricksWon[0] + tricksWon[1] + tricksWon[2] + tricksWon[3];
}

void TarneebGameState::ClearCurrentTrick(int nextTurnSeat)
{
    for (int seat = 0; seat < SeatCount; ++seat)
        lastTrickCard[seat] = GetTrickCardForSeat(seat);
    isCollectingTrick = false;
    trickWinnerSeat = NoSeat;
    currentTurnSeat = nextTurnSeat;
    trick.fill({});
}

} // namespace Velkaro::OstrelTable
