// A client rebuilds its copy of the game state from text that a peer sent, so every field may hold any
// value. No rule operation may crash or index out of bounds on such a state; run under the sanitizers
// this test proves it.
#include "rules/TarneebGameState.h"
#include "rules/TrixRules.h"
#include "rules/TurnOrder.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

// Builds random states and arguments for the test below. All draws come from one generator seeded
// by the round, so a round that fails can be run again with the same values.
class Wild
{
public:
    explicit Wild(int seed) : _random(seed, DeckKey{9}) {}
    // Mostly near the valid range, sometimes far outside it.
    int Near(int low, int high)
    {
        // About one draw in eight lands within two of the largest or smallest int, where adding,
        // negating or shifting without care would overflow. The smallest int is written as a sum
        // because 2147483648 does not fit an int.
        if (_random.Next(8) == 0)
            return _random.Next(2) ? 2147483647 - _random.Next(3) : -2147483647 - 1 + _random.Next(3);
        // Reaches three past either end: Near(0, 3) takes Next(10), 0 to 9, and gives -3 to 6.
        return low - 3 + _random.Next(high - low + 7);
    }
    int Seat() { return Near(0, 3); }
    int CardId() { return Near(0, 51); }

    TarneebGameState State()
    {
        TarneebGameState state;
        state.gameMode = TarneebGameMode(Near(0, 4));
        state.isDealt = _random.Next(2);
        // Drawn with Next and not Near, so the phase stays within 0 to 7 while the mode above may
        // have no name at all.
        state.gamePhase = GamePhase(_random.Next(8));
        state.currentTurnSeat = Seat();
        state.trickWinnerSeat = Seat();
        state.isCollectingTrick = _random.Next(2);
        // Seat and card are drawn apart, so a slot may have one without the other, and two slots
        // may name the same seat. Braces fix the order of the two draws, which keeps a round
        // repeatable.
        for (TrickSlot& slot : state.trick)
            slot = {Seat(), CardId()};
        for (int seat = 0; seat < SeatCount; ++seat)
        {
            state.lastTrickCard[seat] = CardId();
            state.bid[seat] = Near(-1, 13);
            state.tricksWon[seat] = Near(0, 13);
            state.score[seat] = Near(-300, 300);
            state.trixCompletedMask[seat] = Near(0, 63);
            state.handCounts[seat] = Near(0, 13);
            // Up to 15 cards, more than a deal gives, with repeated ids and ids outside the deck.
            // The published count above is drawn separately and need not agree with the hand.
            const int cards = _random.Next(16);
            for (int i = 0; i < cards; ++i)
                state.hands[seat].Add(CardId());
        }
        state.classicBidderSeat = Seat();
        state.classicHighestBid = Near(0, 13);
        state.selectedTrumpSuit = Near(0, 3);
        state.winningSeat = Seat();
        state.trixKingSeat = Seat();
        state.trixCurrentContract = TrixContract(Near(0, 6));
        state.trixContractProgress = Near(0, 13);
        for (int& mask : state.trixBoardMask)
            mask = Near(0, 1 << 15);
        state.trixFinishMask = Near(0, 15);
        state.trixFinishCount = Near(0, 4);
        return state;
    }

    // Returned by reference, so a choice made with it continues the same sequence of draws.
    DeckRandom& Random() { return _random; }

private:
    DeckRandom _random;
};

TEST(HostileState, NoRuleOperationCrashesOnAStateReadFromAnyText)
{
    for (int round = 0; round < 3000; ++round)
    {
        Wild wild(round);
        TarneebGameState state = wild.State();
        // Seats 1 and 3 are taken, while 0 and 2 follow the two low bits of the round, so four
        // rounds in a row cover every mix of them.
        const BySeat<bool> occupied{bool(round & 1), true, bool(round & 2), true};
        const int seat = wild.Seat();
        const int card = wild.CardId();
        std::string reason;

        // The results of these calls are dropped, since the test only asks that they return. They
        // come first to meet the state as it was drawn, before the calls further down change it.
        state.CanPlayCard(seat, card, &reason);
        state.LegalCards(seat);
        state.ResolveHighestTrickSeat();
        state.GetHandCards(seat);
        state.ChooseAutoBid(seat);
        state.ChooseBestTrumpSuitForSeat(seat);
        state.ChooseSmartTrixContractForSeat(seat, wild.Random());
        state.ChooseFirstLegalCard(seat);
        state.ChooseSmartTrixCard(seat);
        state.HasLegalTrixBoardCard(seat);
        state.CanPlayTrixBoardCard(card, &reason);
        state.FindNextClassicBidderSeat(seat);
        state.BidTotal();
        state.ResolveNextTrixKingSeat(seat);
        state.CountCompletedTrixContracts();
        state.GetTrixBoardMask(TarneebSuit(wild.Near(0, 3)));
        ResolveNextTurnSeat(state, seat, occupied);
        TarneebGameState::EstimateTrixContractRisk(state.GetHandIds(seat), state.trixCurrentContract);

        // From here the calls change the state and each works on what the one before left, which
        // reaches mixtures that the draw alone would not give.
        state.SetBid(seat, wild.Near(0, 13));
        state.SetClassicTrumpSuit(seat, TarneebSuit(wild.Near(0, 3)));
        state.SetTrixContract(seat, TrixContract(wild.Near(0, 6)));
        state.TryPlayCard(seat, card);
        state.SetTrixBoardMask(TarneebSuit(wild.Near(0, 3)), wild.Near(0, 1 << 15));
        state.TryAwardTrixFinish(seat);
        // The winner may be -1 when no slot counts, so AddTrickWin has to cope with a seat that is
        // not at the table.
        state.AddTrickWin(state.ResolveHighestTrickSeat());
        state.ApplyTrixTrickScore(seat);
        state.ClearCurrentTrick(seat);
        state.CompleteTrixContractRound();
        state.ScoreFortyOneRound();
        state.ScoreClassicRound();
        state.BeginTrixContractChoice();
        // Deals on from the wild state, so its scores, king, contract masks and mode all pass
        // through Deal.
        const auto next = TarneebGameState::Deal("t", round, DeckKey{}, state.gameMode, &state);
        EXPECT_TRUE(next.isDealt);
    }
}

} // namespace
} // namespace Velkaro::OstrelTable
