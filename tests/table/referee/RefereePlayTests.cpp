// Playing on a running table: the checks of a request and what an accepted card, bid or choice does,
// the delays of bots and of players whose time runs out, and whole games played by bots.

#include "table/referee/RefereeFixture.h"

namespace Velkaro::OstrelTable
{
namespace
{

TEST_F(RefereeTest, APlayerSeatedByIdentityHoldsItsSeatAsAManualHuman)
{
    SeatFour();
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        EXPECT_EQ(Seat(seat).occupantType, TableSeatOccupantType::Human) << seat;
        EXPECT_EQ(Seat(seat).playerRefId, seated[std::size_t(seat)]->Id());
        EXPECT_FALSE(Seat(seat).isAutoControlled);
    }
    EXPECT_EQ(Seat(1).userId, u"bob");
    EXPECT_EQ(Seat(1).displayName, u"BOB");
}

// Each refused request leaves the game as it was, so one table serves for all four checks. The
// runs of 0.1 s after the second deal add up to 0.3 s, far below the 10 s a manual human has, so
// the drop from 13 to 12 cards comes from the request and not from a timeout.
TEST_F(RefereeTest, APlayIsCheckedForPhaseTurnTrickAndLegalityBeforeItIsAccepted)
{
    SeatFour();
    Deal(TarneebGameMode::FortyOne);
    Peer& ana = *seated[0];
    Peer& bob = *seated[1];
    // During the bidding no card is taken.
    RefereeOf(ana)->RequestPlayCard(ana.Session().LocalPlayer(), Card(Game(), 0));
    world.RunFor(0.1);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Play rejected: phase is Bidding.")), 1);

    DealPlaying(0);
    RefereeOf(bob)->RequestPlayCard(bob.Session().LocalPlayer(), Card(Game(), 1));
    world.RunFor(0.1);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Play rejected: seat 1 tried during turn 0.")), 1);

    // Phase and turn are right here, which leaves the card itself as the reason for refusal. The
    // proof is ana's hand, still at 13; no log line is checked.
    RefereeOf(ana)->RequestPlayCard(ana.Session().LocalPlayer(), Card(Game(), 1)); // bob's card
    world.RunFor(0.1);
    EXPECT_EQ(Game().GetCardCount(0), 13);

    // The same seat, phase and turn as the refused request before it, now with a card from ana's
    // own hand. The card leaves the hand, lies in the trick under seat 0, and the turn goes from 0
    // to 3.
    const int card = Card(Game(), 0);
    RefereeOf(ana)->RequestPlayCard(ana.Session().LocalPlayer(), card);
    world.RunFor(0.1);
    EXPECT_EQ(Game().GetCardCount(0), 12);
    EXPECT_EQ(Game().GetTrickCardForSeat(0), card);
    EXPECT_EQ(Game().currentTurnSeat, 3) << "turns pass to the next lower seat";
    EXPECT_EQ(serverLog.Count(QStringLiteral("Source=player %1").arg(ana.Id())), 1);
}

// The seat is taken from the connection that sent the request, not from the player named in it.
// The log therefore speaks of seat 1 although the request carries ana's id and a card of seat 0.
TEST_F(RefereeTest, ARequestActsForItsSenderWhateverPlayerIdItNames)
{
    SeatFour();
    DealPlaying(0);
    Peer& bob = *seated[1];
    // Bob writes ana's id into a play for ana's turn: it is bob's play, out of turn.
    RefereeOf(bob)->RequestPlayCard(seated[0]->Session().LocalPlayer(), Card(Game(), 0));
    world.RunFor(0.1);
    EXPECT_EQ(Game().GetCardCount(0), 13);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Play rejected: seat 1 tried during turn 0.")), 1);
}

TEST_F(RefereeTest, TheFourthCardLeavesTheTrickVisibleForItsDelayThenTheWinnerLeads)
{
    SeatFour();
    DealPlaying(0);
    // The seats follow the order of play, which runs downwards from the leader. The card must be
    // chosen after the previous one has been accepted, because what is legal depends on the trick
    // so far; the run at the end of each round sees to that.
    for (const int seat : {0, 3, 2, 1})
    {
        const int card = Game().ChooseFirstLegalCard(seat);
        RefereeOf(*seated[std::size_t(seat)])
            ->RequestPlayCard(seated[std::size_t(seat)]->Session().LocalPlayer(), card);
        world.RunFor(0.05);
    }
    ASSERT_TRUE(Game().isCollectingTrick);
    EXPECT_EQ(Game().currentTurnSeat, NoSeat);
    const int winner = Game().trickWinnerSeat;
    // About 0.05 s have passed since the fourth card, so this run ends near 1.05 s, before the
    // delay of 1.2 s is over. The next 0.3 s take it to about 1.35 s, past the delay.
    world.RunFor(1.0);
    EXPECT_TRUE(Game().isCollectingTrick) << "1.2 s on the table";
    world.RunFor(0.3);
    EXPECT_FALSE(Game().isCollectingTrick);
    EXPECT_EQ(Game().tricksWon[std::size_t(winner)], 1);
    EXPECT_EQ(Game().currentTurnSeat, winner);
}

TEST_F(RefereeTest, AManualHumanWhoseTimeRunsOutTwiceIsPutUnderAutomaticControl)
{
    SeatFour();
    DealPlaying(0);
    // The runs bracket the limit of 10 s: nothing is played at 9.5 s, and one card is gone at 10.5
    // s. Seat 0 sends no request in this test, so a smaller hand can come only from the referee
    // playing for it.
    world.RunFor(9.5);
    EXPECT_EQ(Game().GetCardCount(0), 13) << "a manual human has 10 s";
    world.RunFor(1.0);
    EXPECT_EQ(Game().GetCardCount(0), 12);
    EXPECT_FALSE(Seat(0).isAutoControlled) << "one timeout is counted, not yet punished";

    // The other three time out too; the trick is collected and its winner leads. Play on until seat 0
    // has missed its second turn.
    ASSERT_TRUE(world.RunUntil([&] { return Game().GetCardCount(0) == 11; }, 120));
    EXPECT_TRUE(Seat(0).isAutoControlled);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Seat 0 switched to auto-control after repeated timeout.")), 1);

    // Its next turns go after 3 s, until it plays a card itself.
    ASSERT_TRUE(world.RunUntil([&] { return Game().currentTurnSeat == 0 && !Game().isCollectingTrick; }, 120));
    // 3.2 s lies just past the automatic delay and far short of the manual 10 s, so a third card
    // gone shows which of the two timers ran.
    world.RunFor(3.2);
    EXPECT_EQ(Game().GetCardCount(0), 10);
}

TEST_F(RefereeTest, BidsThatTotalTooLittleRedealWithTheTablesOwnKey)
{
    SeatFour();
    Deal(TarneebGameMode::FortyOne, 5);
    // The bids add up to 2 + 3 + 2 + 3 = 10, one below the minimum, so the last of them sets off
    // the redeal.
    for (const auto& [seat, bid] : {std::pair{0, 2}, {1, 3}, {2, 2}, {3, 3}})
    {
        Peer& peer = *seated[std::size_t(seat)];
        RefereeOf(peer)->RequestBid(peer.Session().LocalPlayer(), bid);
        world.RunFor(0.05);
    }
    EXPECT_EQ(serverLog.Count(QStringLiteral("Bids total 10, minimum required 11. Redealt cards.")), 1);
    const TarneebGameState& redealt = Game();
    EXPECT_NE(redealt.dealSeed, 5);
    EXPECT_EQ(redealt.bid, (BySeat<int>{-1, -1, -1, -1}));
    // Dealing again from the redeal's public seed and the referee's own key must give the same
    // hands. With another key the seed alone would lead to different cards, and the comparison
    // would fail.
    const auto expected = TarneebGameState::Deal(Room.toStdString(), redealt.dealSeed, referee->ShuffleKey(),
                                                 TarneebGameMode::FortyOne, nullptr);
    EXPECT_EQ(redealt.hands, expected.hands) << "every live deal shuffles with the table's secret key";
}

TEST_F(RefereeTest, EnoughBidsStartPlayWithTheLowestOccupiedSeatLeading)
{
    SeatFour();
    Deal(TarneebGameMode::FortyOne);
    // The total is 2 + 3 + 3 + 3 = 11, exactly the minimum, so this is the other side of the limit
    // from the redeal test.
    for (const auto& [seat, bid] : {std::pair{0, 2}, {1, 3}, {2, 3}, {3, 3}})
    {
        Peer& peer = *seated[std::size_t(seat)];
        RefereeOf(peer)->RequestBid(peer.Session().LocalPlayer(), bid);
    }
    world.RunFor(0.2);
    EXPECT_EQ(Game().gamePhase, GamePhase::Playing);
    EXPECT_EQ(Game().currentTurnSeat, 0);
}

// How long a manual human waits before the referee bids for it, given the report of its hand.
struct HandReport
{
    const char* name;
    bool report;
    // False drops one card from the reported mask. It has no effect when report is false, since
    // nothing is sent then.
    bool wholeMask;
    // Expected seconds until the automatic bid. The test allows 0.5 s either way, so a bid that
    // comes too early fails as well.
    double bidWithin;
};

class HandReportTest : public RefereeTest, public ::testing::WithParamInterface<HandReport>
{
};

TEST_P(HandReportTest, AConfirmedHandStartsTheBidTimerAtOnceAndAnyOtherReportDoesNot)
{
    const HandReport& param = GetParam();
    SeatFour();
    Deal(TarneebGameMode::FortyOne);
    Peer& ana = *seated[0];
    // One bit stands for one card id: ids 0 and 5 would give 1 + 32 = 33. The shifted value is 64
    // bits wide, as a plain int could not hold the higher ids.
    quint64 mask = 0;
    for (const int id : Game().hands[0])
        mask |= quint64(1) << id;
    // Subtracting one and masking clears the lowest set bit, as 1011 & 1010 = 1010 in binary, so
    // the report names 12 of the 13 cards.
    if (!param.wholeMask)
        mask &= mask - 1;
    if (param.report)
        RefereeOf(ana)->ReportBidHandReady(0, mask); // a client's mirrored state has no deal number
    const double start = world.Time().Now();
    ASSERT_TRUE(world.RunUntil([&] { return serverLog.Count(QStringLiteral("Auto bid accepted. Seat=0")) > 0; }, 30));
    EXPECT_NEAR(world.Time().Now() - start, param.bidWithin, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Reports, HandReportTest,
                         ::testing::Values(HandReport{"confirmed", true, true, 10}, HandReport{"none", false, true, 20},
                                           HandReport{"missingOneCard", true, false, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WholeGame
{
    const char* name;
    TarneebGameMode mode;
};

class WholeGameTest : public RefereeTest, public ::testing::WithParamInterface<WholeGame>
{
};

TEST_P(WholeGameTest, BotsPlayAWholeGameToItsEnd)
{
    // Short delays let a whole game fit into the 20000 simulated seconds allowed below. A game
    // that gets stuck fails there and prints the phase it stopped in.
    referee->autoBotPlayDelaySeconds = 0.1f;
    referee->collectTrickDelaySeconds = 0.1f;
    referee->autoHumanTrixContractDelaySeconds = 1;
    referee->autoBotTrixContractDelaySeconds = 0.1f;
    DealToBots(GetParam().mode);
    ASSERT_TRUE(world.RunUntil([&] { return Game().gamePhase == GamePhase::GameOver; }, 20000))
        << PhaseName(Game().gamePhase);
    EXPECT_GE(Game().winningSeat, 0);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Play rejected")), 0);
    // Game over: nothing moves any more.
    const TarneebGameState over = Game();
    // 10 s is a hundred times the bots' delay of 0.1 s, so a turn timer still running after the
    // end would show up as a changed state.
    world.RunFor(10);
    EXPECT_EQ(Game(), over);
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeGameTest,
                         ::testing::Values(WholeGame{"FortyOne", TarneebGameMode::FortyOne},
                                           WholeGame{"Classic", TarneebGameMode::Classic},
                                           WholeGame{"Trix", TarneebGameMode::Trix},
                                           WholeGame{"TrixComplex", TarneebGameMode::TrixComplex}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefereeTest, AConcanDealIsLeftAlone)
{
    DealToBots(TarneebGameMode::Concan);
    const TarneebGameState dealt = Game();
    // The wait is longer than the 10 s and 20 s timers seen above. The whole state is compared, so
    // a changed turn or phase would fail as much as a played card.
    world.RunFor(30);
    EXPECT_EQ(Game(), dealt);
}

} // namespace
} // namespace Velkaro::OstrelTable

namespace Velkaro::OstrelTable
{
namespace
{

TEST_F(RefereeTest, ATrixKingEvenABotGetsTenSecondsForItsContract)
{
    DealToBots(TarneebGameMode::Trix);
    world.RunFor(9.5);
    EXPECT_EQ(Game().gamePhase, GamePhase::TrixChoosing);
    world.RunFor(1);
    EXPECT_EQ(Game().gamePhase, GamePhase::Playing);
    EXPECT_EQ(serverLog.Count(QStringLiteral("Source=smart auto trix contract")), 1);
}

TEST_F(RefereeTest, ABotThatOpensClassicBiddingWithSevenWinsItAtOnceWithHearts)
{
    DealToBots(TarneebGameMode::Classic);
    // The phase is already Playing after 0.1 s, so the other three seats are not waited for. The
    // bidder also leads the first trick.
    world.RunFor(0.1);
    EXPECT_EQ(Game().gamePhase, GamePhase::Playing);
    EXPECT_EQ(Game().classicBidderSeat, 0);
    EXPECT_EQ(Game().selectedTrumpSuit, int(TarneebSuit::Hearts));
    EXPECT_EQ(Game().currentTurnSeat, 0);
}

} // namespace
} // namespace Velkaro::OstrelTable
