// The test world plays the backend's tables as quenzal-local does: a free table's server starts when
// the table opens, and a player who joins its room as the launcher does is seated with a hand.

#include "launch/server/TableServerFixture.h"

namespace Velkaro::Testing
{
namespace
{

class BackendTablesInWorld : public TableServerTest
{
protected:
    BackendTablesInWorld() { world.PlayBackendTables(App::ProgramInstallers()); }
};

TEST_F(BackendTablesInWorld, AFreeTableOfTheBackendIsServedAndSeatsItsPlayer)
{
    const SignedInPlayer player = SignUp(QStringLiteral("layla"));
    const QString table = TakeFreeSeat(player);
    ASSERT_FALSE(table.isEmpty());
    world.RunFor(1);
    ASSERT_NE(world.BackendTableServer(table), nullptr);

    World::JoinTable(*player.device, table);
    OstrelTable::OstrelTableSession& session = OstrelTable::OstrelTableSession::Ensure(player.Runtime());
    // The house fills the other seats after a few seconds, then the table deals.
    ASSERT_TRUE(world.RunUntil([&] { return session.GetLocalHandCards().size() == 13; }, 60));
    ASSERT_NE(session.State(), nullptr);
    ASSERT_GE(session.State()->localSeatIndex, 0);
    EXPECT_EQ(session.State()->seats[session.State()->localSeatIndex].displayName, player.user.displayName);
}

} // namespace
} // namespace Velkaro::Testing
