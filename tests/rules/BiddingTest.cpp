/*
 * Checks how bids and the trump choice change a TarneebGameState, and when TarneebBidReadinessGate
 * lets a seat begin to bid. The state tests start from a hand-set mode, phase and turn rather than
 * from a deal, so bidding is tested apart from cards. They follow the order of a Classic deal:
 * bids in turn, passes, the search for the next bidder, then the winner naming trump. The gate
 * keeps its own state per deal and is driven by times passed in, so no test has to wait.
 */
#include "support/rules/CardNotation.h"

#include "rules/TarneebBidReadinessGate.h"
#include "rules/TarneebGameState.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

// Leaves bids and hands as a new state has them. With no turn given nobody is on turn, which suits
// FortyOne, where seats bid in any order.
TarneebGameState Bidding(TarneebGameMode mode, GamePhase phase, int turn = NoSeat)
{
    TarneebGameState state;
    state.gameMode = mode;
    state.gamePhase = phase;
    state.isDealt = true;
    state.currentTurnSeat = turn;
    return state;
}

TEST(FortyOneBidding, AnySeatBidsTwoToThirteenInAnyOrderAndMayChangeItsBid)
{
    auto state = Bidding(TarneebGameMode::FortyOne, GamePhase::Bidding);
    EXPECT_FALSE(state.SetBid(0, 1));
    EXPECT_FALSE(state.SetBid(0, 14));
    EXPECT_FALSE(state.SetBid(4, 5));
    EXPECT_TRUE(state.SetBid(3, 5));
    EXPECT_TRUE(state.SetBid(3, 6));
    EXPECT_EQ(state.GetBid(3), 6);
    EXPECT_EQ(state.GetBid(0), -1);
    // The bid of 5 is in range, so the phase alone refuses it.
    state.gamePhase = GamePhase::Playing;
    EXPECT_FALSE(state.SetBid(0, 5));
}

TEST(ClassicBidding, EachBidMustComeInTurnAndBeatTheHighest)
{
    auto state = Bidding(TarneebGameMode::Classic, GamePhase::ClassicBidding, 0);
    EXPECT_FALSE(state.SetBid(1, 7)); // not its turn
    EXPECT_FALSE(state.SetBid(0, 6)); // below 7
    EXPECT_TRUE(state.SetBid(0, 7));
    EXPECT_EQ(state.classicHighestBid, 7);
    EXPECT_EQ(state.classicBidderSeat, 0);
    // The turn is moved by hand, so the two refusals below come from the amount and not from the
    // turn.
    state.currentTurnSeat = 1;
    EXPECT_FALSE(state.SetBid(1, 7)); // does not beat 7
    EXPECT_FALSE(state.SetBid(1, 14));
    EXPECT_TRUE(state.SetBid(1, 8));
    EXPECT_EQ(state.classicBidderSeat, 1);
}

TEST(ClassicBidding, APassIsFinalForTheDeal)
{
    auto state = Bidding(TarneebGameMode::Classic, GamePhase::ClassicBidding, 0);
    ASSERT_TRUE(state.SetBid(0, 9));
    state.currentTurnSeat = 1;
    // A bid of 0 is the pass. It is stored as the seat's bid but leaves the 9 of seat 0 standing.
    EXPECT_TRUE(state.SetBid(1, 0));
    EXPECT_EQ(state.GetBid(1), 0);
    EXPECT_EQ(state.classicHighestBid, 9);
    EXPECT_EQ(state.classicBidderSeat, 0);
    EXPECT_TRUE(state.HasClassicPassed(1));
    // 10 would beat the standing 9, so it is the earlier pass that refuses it.
    EXPECT_FALSE(state.SetBid(1, 10));
    EXPECT_FALSE(state.SetBid(1, 0));
}

TEST(ClassicBidding, TheNextBidderSkipsSeatsThatPassed)
{
    auto state = Bidding(TarneebGameMode::Classic, GamePhase::ClassicBidding);
    // Seat 0 has bid, seats 1 and 3 have passed and seat 2 has not spoken, so seats 0 and 2 are
    // active. The search from 3 wraps round to 0, and from 0 it steps over 1 to 2.
    state.bid = {7, 0, -1, 0};
    EXPECT_EQ(state.FindNextClassicBidderSeat(3), 0);
    EXPECT_EQ(state.FindNextClassicBidderSeat(0), 2);
    EXPECT_EQ(state.CountClassicActiveBidders(), 2);
    state.bid = {0, 0, 0, 0};
    EXPECT_EQ(state.FindNextClassicBidderSeat(1), -1);
}

TEST(Bidding, TotalsCountUnsetBidsAsNothing)
{
    TarneebGameState state;
    state.bid = {-1, 3, 4, -1};
    EXPECT_EQ(state.BidTotal(), 7);
    EXPECT_FALSE(state.AreAllBidsSet());
    // A 0 counts as a set bid; only -1 means that a seat has not bid.
    state.bid = {0, 3, 4, 2};
    EXPECT_TRUE(state.AreAllBidsSet());
    // Bids read from a peer's text may be anything; the total neither wraps nor overflows.
    state.bid = {2147483647, 2147483647, 13, -2147483647 - 1};
    // The two largest ints and 13 pass the int range, so the total stops at its top, and the
    // negative bid takes nothing off.
    EXPECT_EQ(state.BidTotal(), 2147483647);
}

TEST(ClassicTrump, OnlyTheWinningBidderNamesItAndThenLeads)
{
    auto state = Bidding(TarneebGameMode::Classic, GamePhase::TarneebSuitChoosing, 2);
    state.classicBidderSeat = 2;
    state.classicHighestBid = 8;
    EXPECT_TRUE(state.HasClassicBidWinner());
    EXPECT_FALSE(state.SetClassicTrumpSuit(1, TarneebSuit::Spades));
    EXPECT_TRUE(state.SetClassicTrumpSuit(2, TarneebSuit::Spades));
    EXPECT_EQ(state.gamePhase, GamePhase::Playing);
    EXPECT_EQ(state.currentTurnSeat, 2);
    EXPECT_EQ(state.ResolveTrumpSuit(), TarneebSuit::Spades);

    auto fortyOne = Bidding(TarneebGameMode::FortyOne, GamePhase::TarneebSuitChoosing, 2);
    fortyOne.classicBidderSeat = 2;
    EXPECT_FALSE(fortyOne.SetClassicTrumpSuit(2, TarneebSuit::Spades));
}

TEST(ClassicTrump, AnOutOfRangeSuitMakesHeartsTrump)
{
    auto state = Bidding(TarneebGameMode::Classic, GamePhase::Playing);
    state.selectedTrumpSuit = 9;
    EXPECT_EQ(state.ResolveTrumpSuit(), TarneebSuit::Hearts);
}

TEST(BidReadinessGate, ASeatStartsWhenItsHandIsShownOrTenSecondsAfterTheFirstAsk)
{
    TarneebBidReadinessGate gate;
    gate.EnsureDeal(5);
    // The first ask starts the wait of seat 1 and later asks do not restart it: 109.9 is 9.9
    // seconds on, 110.0 is the full ten.
    EXPECT_FALSE(gate.CanStart(1, 100.0));
    EXPECT_FALSE(gate.CanStart(1, 109.9));
    EXPECT_TRUE(gate.CanStart(1, 110.0));
    EXPECT_TRUE(gate.MarkReady(2));
    EXPECT_FALSE(gate.MarkReady(2));
    EXPECT_TRUE(gate.CanStart(2, 0));
    EXPECT_FALSE(gate.MarkReady(4));
    EXPECT_FALSE(gate.CanStart(4, 1000));

    gate.EnsureDeal(5); // the same deal changes nothing
    EXPECT_TRUE(gate.CanStart(2, 0));
    gate.EnsureDeal(6);
    // The new deal drops the ready mark of seat 2, so it has to wait like the others.
    EXPECT_FALSE(gate.CanStart(2, 0));
    EXPECT_FALSE(gate.CanStart(1, 111.0)); // the old deadline is gone
}

} // namespace
} // namespace Velkaro::OstrelTable
