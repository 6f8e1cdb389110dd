// The players of a paid table reach its server the moment its room opens, some before its referee has
// had its first pass, and anyone signed in may knock. The table deals the four who paid, each in the
// seat the backend gave it, and nobody else.

#include "launch/server/TableGameFixture.h"

namespace Velkaro::Testing
{
namespace
{

using Table::TableSeatOccupantType;
using Table::TableSeatState;
using namespace Qt::StringLiterals;

class PaidTableArrivalsTest : public TableGameTest
{
};

TEST_F(PaidTableArrivalsTest, AnOutsiderWhoComesFirstIsNotDealtInAndEveryPayerGetsItsOwnSeat)
{
    ASSERT_NO_FATAL_FAILURE(SeatAtBackend({OstrelTable::TarneebGameMode::TrixComplex, 2}));
    const SignedInPlayer outsider = SignUp(u"outsider"_s);
    StartServer();
    // The outsider and three payers connect at once, the last payer a little later.
    ASSERT_NO_FATAL_FAILURE(Join(outsider));
    for (std::size_t i = 0; i + 1 < players.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(Join(players[i]));
    world.RunFor(3);
    ASSERT_NO_FATAL_FAILURE(Join(players.back()));
    world.RunFor(3);

    ASSERT_NE(Snapshot(), nullptr);
    ASSERT_TRUE(Snapshot()->isDealt);
    for (const Backend::TableMonitorPlayerDto& reserved : backendSeats)
    {
        const auto seat = std::ranges::find(Snapshot()->seats, reserved.seatIndex, &TableSeatState::seatIndex);
        ASSERT_NE(seat, Snapshot()->seats.end());
        EXPECT_EQ(seat->userId, reserved.userId) << "seat " << reserved.seatIndex;
        EXPECT_EQ(seat->occupantType, TableSeatOccupantType::Human);
        EXPECT_GT(seat->playerRefId, 0) << "the payer of seat " << reserved.seatIndex << " is not in its seat";
    }
    for (const SignedInPlayer& player : players)
        EXPECT_EQ(SessionOf(player).State()->localSeatIndex,
                  std::ranges::find(backendSeats, player.user.id, &Backend::TableMonitorPlayerDto::userId)->seatIndex);
    EXPECT_EQ(server->CountLogged(u"Late join rejected after game start. PlayerRef=1, User="_s + outsider.user.id), 1);
}

} // namespace
} // namespace Velkaro::Testing
