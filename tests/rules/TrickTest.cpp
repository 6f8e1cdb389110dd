/*
 * Checks a trick from the first card to the score. A play passes CanPlayCard, leaves the hand and
 * takes a slot of the trick; the slots then decide the winner, and ClearCurrentTrick files the
 * cards by seat and hands over the lead. The scoring tests skip the play and set bids and tricks
 * won by hand, then read the round score, the totals and the winner. Several cases use states that
 * normal play does not make, such as a full trick or a card held twice.
 */
#include "support/rules/CardNotation.h"

#include "rules/TarneebGameState.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using namespace Testing;

using Mode = TarneebGameMode;

TEST(TrickWinner, TheHighestTrumpWinsElseTheHighestOfTheLeadSuit)
{
    // The cards lie in seat order from seat 0. Hearts are trump in FortyOne, so the 3H of seat 3
    // beats the 2H and both Spades.
    EXPECT_EQ(WinnerOf(Mode::FortyOne, "KS 2H AS 3H"), 3);
    EXPECT_EQ(WinnerOf(Mode::FortyOne, "KS 2D AS 3C"), 2);
    // Clubs are led and nobody plays a Heart, so the two Aces of other suits lose to the KC of
    // seat 3.
    EXPECT_EQ(WinnerOf(Mode::FortyOne, "2C AD AS KC"), 3);
    EXPECT_EQ(WinnerOf(Mode::Classic, "AH 2S"), 1); // Spades are trump in this fixture
    EXPECT_EQ(WinnerOf(Mode::Classic, "AH 2H KH 3S"), 3);
    EXPECT_EQ(WinnerOf(Mode::Trix, "5D AC 2H 6D"), 3); // no trump in Trix; a discarded Ace never wins
    EXPECT_EQ(WinnerOf(Mode::Trix, "QH 2S"), 0);
    EXPECT_EQ(WinnerOf(Mode::FortyOne, ""), -1);
}

TEST(CanPlayCard, ASeatMustFollowTheLeadSuitWhenItCan)
{
    auto state = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"KS", "2S 5D 7H", "5D 7H", ""});
    ASSERT_TRUE(state.TryPlayCard(0, Card("KS")));
    std::string reason;
    EXPECT_FALSE(state.CanPlayCard(1, Card("5D"), &reason));
    EXPECT_EQ(reason, "must follow suit Spades");
    EXPECT_TRUE(state.CanPlayCard(1, Card("2S"), &reason));
    // The string still held the refusal from the call above, so an allowed card must empty it.
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(state.CanPlayCard(2, Card("5D"))); // void in Spades: anything goes
    EXPECT_TRUE(state.CanPlayCard(2, Card("7H")));
}

TEST(CanPlayCard, NamesWhyItRefuses)
{
    auto state = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"AS", "2C", "", ""});
    struct Case
    {
        int seat;
        int card;
        const char* reason;
    };
    // Card ids end at 51. The range is checked before the hand, and only a valid seat and card get
    // as far as the question of who owns it.
    for (const Case c : {Case{4, 0, "invalid seat/card"}, Case{0, 52, "invalid seat/card"},
                         Case{-1, 3, "invalid seat/card"}, Case{1, 5, "seat 1 does not own card 5"}})
    {
        std::string reason;
        EXPECT_FALSE(state.CanPlayCard(c.seat, c.card, &reason));
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(TryPlayCard, RefusesACardNotHeldAndPutsBackACardWithNoFreeSlot)
{
    auto state = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"AS KS", "2C", "", ""});
    EXPECT_FALSE(state.TryPlayCard(1, Card("3C")));
    EXPECT_EQ(Notation(state.GetHandIds(1)), "2C");

    // Fills the four slots, so that a fifth card finds no room.
    for (int seat = 0; seat < 4; ++seat)
        state.TryAddTrickCard(seat, seat);
    EXPECT_FALSE(state.TryAddTrickCard(0, 9));
    state.hands[0] = Cards("AS KS");
    EXPECT_FALSE(state.TryPlayCard(0, Card("AS")));
    // The card had already left the hand when no slot was found. It goes back at the end, so AS KS
    // becomes KS AS: the order changes but no card is lost.
    EXPECT_EQ(Notation(state.GetHandIds(0)), "KS AS");
}

TEST(ClearCurrentTrick, KeepsTheTrickBySeatAndGivesTheLead)
{
    auto state = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"", "", "", ""});
    // The cards are added out of seat order, so the check on lastTrickCard tells filing by seat
    // from filing by order of play.
    state.TryAddTrickCard(2, Card("9S"));
    state.TryAddTrickCard(1, Card("3S"));
    state.TryAddTrickCard(0, Card("KS"));
    state.TryAddTrickCard(3, Card("4H"));
    state.isCollectingTrick = true;
    state.trickWinnerSeat = 3;
    EXPECT_EQ(state.GetTrickCardForSeat(0), Card("KS"));
    EXPECT_EQ(state.PlayedTrickCardCount(), 4);
    // The lead goes to the seat passed in, 2, and not to the trickWinnerSeat of 3 set above, which
    // is reset.
    state.ClearCurrentTrick(2);
    EXPECT_EQ(state.lastTrickCard, (BySeat<int>{Card("KS"), Card("3S"), Card("9S"), Card("4H")}));
    EXPECT_EQ(state.PlayedTrickCardCount(), 0);
    EXPECT_EQ(state.currentTurnSeat, 2);
    EXPECT_FALSE(state.isCollectingTrick);
    EXPECT_EQ(state.trickWinnerSeat, -1);
}

// A trick rebuilt from a peer's text may hold slots that no play makes: a seat without a card, a card
// without a seat, a seat named twice.
TEST(ClearCurrentTrick, ASlotWithoutASeatOrACardWinsNothingAndASeatKeepsItsFirstSlot)
{
    auto state = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"", "", "", ""});
    state.trick = {TrickSlot{1, NoCard}, TrickSlot{NoSeat, Card("AH")}, TrickSlot{2, Card("2S")},
                   TrickSlot{2, Card("AS")}};
    EXPECT_EQ(state.ResolveHighestTrickSeat(), 2); // Spades led by the first card; the Ace of trump has no seat
    state.ClearCurrentTrick(0);
    // Seat 2 has two slots and keeps the 2S of the first, although the AS of the second is higher.
    EXPECT_EQ(state.lastTrickCard, (BySeat<int>{NoCard, NoCard, Card("2S"), NoCard}));
}

TEST(TryPlayCard, TakesTheFirstOfACardHeldTwice)
{
    auto state = StateWithHands(Mode::FortyOne, GamePhase::Playing, {"AS KS AS 2D", "", "", ""});
    ASSERT_TRUE(state.TryPlayCard(0, Card("AS")));
    // The AS that stays is the one behind the KS. Had the second copy been taken, the hand would
    // read AS KS 2D.
    EXPECT_EQ(Notation(state.GetHandIds(0)), "KS AS 2D");
    EXPECT_EQ(state.handCounts[0], 3);
}

TEST(FortyOneScoring, ABidIsWonOrLostWholeAndDoubledFromSeven)
{
    struct Case
    {
        int tricks, bid, score;
    };
    // A bid below 7 counts once and from 7 twice: 6 made gives 6, 7 made gives 14, 7 missed gives
    // -14. Tricks beyond the bid add nothing, so 13 tricks for a bid of 2 still give 2. An unset
    // bid scores 0.
    for (const Case c : {Case{5, 7, -14}, Case{7, 7, 14}, Case{13, 2, 2}, Case{0, -1, 0}, Case{3, 4, -4}, Case{6, 6, 6},
                         Case{13, 13, 26}})
    {
        EXPECT_EQ(TarneebGameState::ScoreFortyOneBid(c.tricks, c.bid), c.score) << c.tricks << " for " << c.bid;
    }
}

TEST(FortyOneScoring, TheFirstTotalOverFortyWinsWithTiesToTheLowerSeat)
{
    struct Case
    {
        BySeat<int> totals;
        int winner;
    };
    for (const Case c : {Case{{45, 45, 30, 12}, 0}, Case{{41, 42, 40, 40}, 1}, Case{{40, 40, 40, 40}, -1}})
    {
        TarneebGameState state;
        state.gameMode = Mode::FortyOne;
        state.score = c.totals;
        state.bid = {2, 2, 2, 2};
        state.tricksWon = {0, 0, 0, 0};
        // Raises the totals by what the round is about to take off, so that scoring lands on the
        // totals of the case: 45 goes to 47 and back to 45.
        for (int seat = 0; seat < 4; ++seat)
            state.score[seat] += 2; // each seat misses its bid of 2 in this deal
        state.ScoreFortyOneRound();
        // With 41 against 42 the higher total wins, not the lower seat; the seat only settles a
        // tie. A total of 40 is not enough, and the round ends without a winner.
        EXPECT_EQ(state.winningSeat, c.winner);
        EXPECT_EQ(state.gamePhase, c.winner >= 0 ? GamePhase::GameOver : GamePhase::RoundOver);
        EXPECT_EQ(state.roundScore, (BySeat<int>{-2, -2, -2, -2}));
        EXPECT_EQ(state.currentTurnSeat, -1);
    }
}

TEST(ClassicScoring, TheBidderPlaysForItsContractAndTheOthersScoreTheirTricks)
{
    TarneebGameState state;
    state.gameMode = Mode::Classic;
    state.classicBidderSeat = 2;
    state.classicHighestBid = 8;
    state.tricksWon = {2, 1, 9, 1};
    state.ScoreClassicRound();
    // Seat 2 took nine tricks for a contract of 8 and scores the 8; the extra trick is worth
    // nothing.
    EXPECT_EQ(state.roundScore, (BySeat<int>{2, 1, 8, 1}));

    state.score = {};
    state.tricksWon = {3, 2, 7, 1};
    state.ScoreClassicRound();
    // Seven tricks miss the contract of 8, and the bidder loses the 8 rather than the one trick it
    // fell short.
    EXPECT_EQ(state.roundScore, (BySeat<int>{3, 2, -8, 1}));

    // Clears the totals of the round before, so that score can be checked below as the result of
    // this round alone.
    state.score = {};
    state.classicBidderSeat = -1;
    state.ScoreClassicRound();
    // Without a bidder there is no contract, so seat 2 scores its seven tricks like the others.
    EXPECT_EQ(state.score, (BySeat<int>{3, 2, 7, 1}));
}

TEST(ClassicScoring, SixtyOneWinsWithTiesToTheLowerSeat)
{
    TarneebGameState state;
    state.gameMode = Mode::Classic;
    // 61 itself is enough here, while a total of 60 below is not, even when two seats share it.
    state.score = {61, 61, 0, 0};
    EXPECT_EQ(state.ResolveClassicWinner(), 0);
    state.score = {60, 59, 60, 0};
    EXPECT_EQ(state.ResolveClassicWinner(), -1);
}

} // namespace
} // namespace Velkaro::OstrelTable
