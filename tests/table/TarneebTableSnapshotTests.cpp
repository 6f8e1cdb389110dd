/*
 * Checks how a snapshot is built from a local table and a game state, either of which may be
 * absent, and how a dealt one turns back into a state. Going out, cards are replaced by counts;
 * coming back, the state has empty hands and relies on those counts. The fixture's distinct values
 * make a mixed-up field visible.
 */
#include "SnapshotFixtures.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

// Snapshots and game states both bind to this parameter, so == compares just the public fields
// that they share.
const TarneebPublicState& PublicPart(const TarneebPublicState& state)
{
    return state;
}

TEST(TarneebTableSnapshot, WithoutTableOrStateItWaitsForItsFirstDeal)
{
    const auto snapshot = TarneebTableSnapshot::From(nullptr, nullptr);
    EXPECT_EQ(snapshot.tableId, u"ostrel-table");
    EXPECT_EQ(snapshot.localSeatIndex, -1);
    EXPECT_TRUE(snapshot.seats.empty());
    EXPECT_EQ(snapshot.gameMode, TarneebGameMode::FortyOne);
    EXPECT_EQ(snapshot.gamePhase, GamePhase::Waiting);
    EXPECT_FALSE(snapshot.isDealt || snapshot.isCollectingTrick);
    EXPECT_EQ(snapshot.selectedTrumpSuit, 2);
    for (const int seat : {snapshot.currentTurnSeat, snapshot.dealerSeat, snapshot.trickWinnerSeat,
                           snapshot.classicBidderSeat, snapshot.winningSeat, snapshot.trixKingSeat})
        EXPECT_EQ(seat, -1);
    for (int index = 0; index < SeatCount; ++index)
    {
        const auto i = std::size_t(index);
        EXPECT_TRUE(snapshot.trick[i].seat == -1 && snapshot.trick[i].card == -1);
        EXPECT_TRUE(snapshot.lastTrickCard[i] == -1 && snapshot.bid[i] == -1);
        EXPECT_TRUE(snapshot.tricksWon[i] == 0 && snapshot.score[i] == 0 && snapshot.roundScore[i] == 0);
        EXPECT_TRUE(snapshot.trixCompletedMask[i] == 0 && snapshot.trixBoardMask[i] == 0 && snapshot.handCount[i] == 0);
    }
    EXPECT_EQ(snapshot.classicHighestBid + snapshot.trixContractProgress + snapshot.trixFinishMask +
                  snapshot.trixFinishCount + int(snapshot.trixCurrentContract),
              0);
}

TEST(TarneebTableSnapshot, KeepsTheTableAndEveryPublicFieldWithCardCountsForHands)
{
    const auto table = Fixtures::FourSeatTable();
    auto state = Fixtures::MidTrickState();
    state.handCounts = {13, 13, 13, 13}; // stale: a hand that holds cards counts them
    const auto snapshot = TarneebTableSnapshot::From(&table, &state);
    EXPECT_EQ(snapshot.tableId, u"room-7");
    EXPECT_EQ(snapshot.localSeatIndex, 2);
    EXPECT_EQ(snapshot.seats, table.seats);
    EXPECT_EQ(PublicPart(snapshot), PublicPart(state));
    // Seat 2 holds no cards, so its given count of 13 is published as it is, while the other seats
    // count their cards. This lets a state that knows only counts be published again without
    // turning them into 0.
    EXPECT_EQ(snapshot.handCount, (BySeat<int>{3, 1, 13, 2}));
}

TEST(TarneebTableSnapshot, AnAbsentTableIdBecomesTheUnnamedOne)
{
    Table::LocalTableState table{.tableId = QString()};
    EXPECT_EQ(TarneebTableSnapshot::From(&table, nullptr).tableId, u"ostrel-table");
    // Only a null id is replaced; an id that is empty but not null is kept.
    table.tableId = QStringLiteral("");
    EXPECT_EQ(TarneebTableSnapshot::From(&table, nullptr).tableId, u"");
}

TEST(TarneebTableSnapshot, TurnsBackIntoAStateWithoutHandsThatReportsThePublishedCounts)
{
    const auto source = Fixtures::MidTrickState();
    const auto mirror = TarneebTableSnapshot::From(nullptr, &source).ToGameState();
    ASSERT_TRUE(mirror);
    EXPECT_EQ(PublicPart(*mirror), PublicPart(source));
    EXPECT_EQ(mirror->tableId, "ostrel-table");
    EXPECT_EQ(mirror->dealSeed, 0);
    for (int seat = 0; seat < SeatCount; ++seat)
    {
        EXPECT_TRUE(mirror->hands[std::size_t(seat)].empty());
        // The hands are empty here, so GetCardCount has to fall back on the published counts, 3,
        // 1, 0 and 2.
        EXPECT_EQ(mirror->GetCardCount(seat), source.GetCardCount(seat));
    }
}

TEST(TarneebTableSnapshot, AnUndealtSnapshotGivesNoState)
{
    EXPECT_FALSE(TarneebTableSnapshot::From(nullptr, nullptr).ToGameState());
}

} // namespace
} // namespace Velkaro::OstrelTable
