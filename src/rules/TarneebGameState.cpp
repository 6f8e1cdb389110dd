// The deal, and the copying and counting members of the game state.
#include "rules/TarneebGameState.h"

#include "rules/TrixRules.h"

#include <algorithm>

namespace Velkaro::OstrelTable
{

GamePhase TarneebGameState::ResolveInitialPhase(TarneebGameMode mode)
{
    switch (mode)
    {
    case TarneebGameMode::FortyOne: return GamePhase::Bidding;
    case TarneebGameMode::Trix:
    case TarneebGameMode::TrixComplex: return GamePhase::TrixChoosing;
    default: return GamePhase::ClassicBidding; // Classic, Concan
    }
}

TarneebGameState TarneebGameState::Deal(std::string tableId, int seed, const DeckKey& key, TarneebGameMode gameMode,
                                        const TarneebGameState* previousState)
{
    TarneebGameState state;
    state.tableId = std::move(tableId);
    state.gameMode = gameMode;
    state.dealSeed = seed;
    state.isDealt = true;
    state.gamePhase = ResolveInitialPhase(gameMode);
    // Only Classic has a fixed opener here. Forty-one bids come in any order, so no seat is on
    // turn, and the Trix modes get their king from BeginTrixContractChoice below.
    state.currentTurnSeat = gameMode == TarneebGameMode::Classic ? 0 : NoSeat;

    // Only the totals and the Trix kingdom record pass from one deal to the next.
    if (previousState)
    {
        state.score = previousState->score;
        state.trixKingSeat = previousState->trixKingSeat;
        state.trixCompletedMask = previousState->trixCompletedMask;
    }

    const auto deck = TarneebDeck::ShuffledDeck(seed, key);
    for (Hand& hand : state.hands)
        hand.Reserve(HandSize);
    // Cards go round one at a time: deck positions 0, 4 and 8 all land with seat 0, so the same
    // seed and key deal the same hands.
    for (std::size_t i = 0; i < deck.size(); ++i)
        state.hands[i % SeatCount].Add(deck[i].Id());
    state.RefreshHandCounts();

    // Needs the hands already filled and the king and completed masks already carried over, since
    // it may search the hands for the seven of Hearts.
    if (state.IsTrixMode())
        state.BeginTrixContractChoice();
    return state;
}

void TarneebGameState::BeginTrixContractChoice()
{
    if (!IsTrixMode())
        return;
    // A carried-over king stays while any of this mode's contracts is still open to that seat;
    // bits outside the mode's mask are ignored.
    const int fullMask = TrixRules::AllContractsMaskForMode(gameMode);
    // The first king of a game is the holder of the seven of Hearts; later kings are handed on.
    if (!IsValidSeat(trixKingSeat) || (trixCompletedMask[trixKingSeat] & fullMask) == fullMask)
        trixKingSeat = TrixRules::FindSevenHeartsOwner(*this);
    gamePhase = GamePhase::TrixChoosing;
    trixCurrentContract = TrixContract::None;
    currentTurnSeat = trixKingSeat;
}

void TarneebGameState::StartPlaying(int firstSeat)
{
    gamePhase = GamePhase::Playing;
    currentTurnSeat = firstSeat;
}

std::vector<TarneebCard> TarneebGameState::GetHandCards(int seat) const
{
    std::vector<TarneebCard> cards;
    // An invalid seat yields an empty span, and so an empty result.
    for (const int id : GetHandIds(seat))
        cards.push_back(TarneebCard::FromId(id));
    std::ranges::sort(cards, [](TarneebCard a, TarneebCard b) {
        if (a.Suit != b.Suit)
            return a.Suit < b.Suit;
        return a.NormalizedRank() < b.NormalizedRank();
    });
    return cards;
}

bool TarneebGameState::HoldsCard(int seat, int cardId) const
{
    const auto hand = GetHandIds(seat);
    return std::ranges::find(hand, cardId) != hand.end();
}

bool TarneebGameState::TakeFromHand(int seat, int cardId)
{
    // The seat test must come first, as it keeps a bad seat from indexing hands.
    return IsValidSeat(seat) && hands[seat].TakeFirst(cardId);
}

} // namespace Velkaro::OstrelTable
