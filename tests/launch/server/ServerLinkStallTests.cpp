// A table server whose link to the relay stalls until it gives the link up: it opens its room again on
// a new link, while the relay kept its players in the room all along. Nobody tells those players that
// anything happened, so the server itself must give each of them its seat back.

#include "launch/server/TableGameFixture.h"

#include <algorithm>

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using Table::TableSeatOccupantType;
using Table::TableSeatState;

class ServerLinkStallTest : public TableGameTest, public ::testing::WithParamInterface<TableCase>
{
protected:
    const TableSeatState& SeatOf(const SignedInPlayer& player) const
    {
        return *std::ranges::find(Snapshot()->seats, player.user.id, &TableSeatState::userId);
    }
    int Answers() const
    {
        int answers = 0;
        for (const TablePerson* person : people)
            answers += person->answers;
        return answers;
    }
};

TEST_P(ServerLinkStallTest, AfterTheServerOpensItsRoomAgainEveryPlayerPlaysItsOwnSeat)
{
    ASSERT_NO_FATAL_FAILURE(OpenTable(GetParam()));
    const auto underWay = [&] {
        return Game() && Game()->IsPhase(GamePhase::Playing) && Game()->TotalTricksWon() >= 1;
    };
    ASSERT_TRUE(world.RunUntil(underWay, 600));

    world.Relay().Stall(server->Runtime(), 9);
    ASSERT_TRUE(world.RunUntil([&] { return server->Logged(u"Room open again"); }, 15));
    const auto everyoneBack = [&] {
        return std::ranges::all_of(players, [&](const SignedInPlayer& player) {
            const TableSeatState& seat = SeatOf(player);
            return seat.playerRefId > 0 && !seat.isAutoControlled &&
                   SessionOf(player).State()->localSeatIndex == seat.seatIndex;
        });
    };
    ASSERT_TRUE(world.RunUntil(everyoneBack, 5)) << "a seat is still held for a player who never left the room";
    for (const SignedInPlayer& player : players)
    {
        EXPECT_EQ(SeatOf(player).occupantType, TableSeatOccupantType::Human) << player.user.id.toStdString();
        EXPECT_FALSE(SessionOf(player).GetLocalHandCards().empty()) << player.user.id.toStdString();
    }

    // And they play on, their own turns answered by themselves.
    const int answersBefore = Answers();
    ASSERT_TRUE(world.RunUntil([&] { return Answers() >= answersBefore + 8 || IsGameOver(); }, 120));
    for (const SignedInPlayer& player : players)
        EXPECT_FALSE(SeatOf(player).isAutoControlled) << player.user.id.toStdString();
}

INSTANTIATE_TEST_SUITE_P(FreeAndPaid, ServerLinkStallTest,
                         ::testing::Values(TableCase{OstrelTable::TarneebGameMode::FortyOne, 0},
                                           TableCase{OstrelTable::TarneebGameMode::TrixComplex, 0},
                                           TableCase{OstrelTable::TarneebGameMode::Trix, 6}),
                         [](const auto& info) { return info.param.Name(); });

} // namespace
} // namespace Velkaro::Testing
