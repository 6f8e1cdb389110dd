// A table server with its referee and table session, against the world's backend: the referee it
// spawns and binds, the first deal that the backend's roster opens, and what becomes of a table that
// its players leave.

#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "launch/server/TableServerFixture.h"
#include "table/referee/TableAuthorityState.h"
#include "table/session/OstrelTableSession.h"

namespace Velkaro::Testing
{
namespace
{

using Host = OstrelTable::DedicatedTrixComplexServerBootstrap;
using OstrelTable::OstrelTableSession;
using OstrelTable::TableAuthorityState;
using namespace Qt::StringLiterals;

// Adds the steps for seating, joining and leaving, and two views of the server's table: the
// session's game and the referee's snapshot. Players must be seated with the backend before they
// join, and the key that seating returns names the room for the server and for every join.
class TableServerWithRefereeTest : public TableServerTest
{
protected:
    // Players seated by the backend at one free Trix complex table; its key.
    QString SeatFreePlayers(int count)
    {
        QString table;
        for (int i = 0; i < count; ++i)
        {
            players.push_back(SignUp(QStringLiteral("player%1").arg(i)));
            const QString key = TakeFreeSeat(players.back());
            // The key is still empty for the first player, so any table is accepted then; each
            // later player must get that same key.
            EXPECT_TRUE(table.isEmpty() || key == table) << "the backend opened a second table";
            table = key;
        }
        return table;
    }

    // Null until the server has a table session with a game, so it can be polled from the moment
    // the server starts.
    static const OstrelTable::TarneebGameState* ServerGame(TableServer& server)
    {
        const OstrelTableSession* session = OstrelTableSession::Instance(server.Runtime());
        return session ? session->GameState() : nullptr;
    }
    // False also means that there is no session or game yet. A test that expects no deal therefore
    // runs the world for a while first.
    static bool IsDealt(TableServer& server)
    {
        const OstrelTable::TarneebGameState* game = ServerGame(server);
        return game && game->isDealt;
    }
    // Looks the referee up afresh on each call, so that a poll that begins before the spawn finds
    // it once it exists.
    static const OstrelTable::TarneebTableSnapshot* RefereeSnapshot(TableServer& server)
    {
        const TableAuthorityState* referee = TableAuthorityState::Instance(server.Runtime());
        return referee ? referee->Snapshot() : nullptr;
    }

    // Every player joins the table as the launcher does and is let in.
    void JoinAll(const QString& table)
    {
        // The players join one at a time, each waiting until the last one was let in. A failed
        // ASSERT leaves this method only, not the test that called it.
        for (const SignedInPlayer& player : players)
        {
            const auto joined = World::JoinTable(*player.device, table);
            ASSERT_TRUE(world.RunUntil([&] { return joined->has_value(); }, 15));
            ASSERT_TRUE((*joined)->ok) << EnumName((*joined)->shutdownReason);
        }
        // Time for the server to act on the last join before the caller reads its state.
        world.RunFor(1);
    }

    // Every player leaves as the leave button does.
    void LeaveAll(const QString& table)
    {
        for (const SignedInPlayer& player : players)
            LeaveAsTheButtonDoes(player, table);
    }

    // The signed-in players in the order of sign-up. SeatFreePlayers fills it for free tables, and
    // SeatPaidPlayers is handed it for paid ones.
    std::vector<SignedInPlayer> players;
};

TEST_F(TableServerWithRefereeTest, TheServerSpawnsItsRefereeBindsItAndRegistersAWaitingTable)
{
    const QString table = SeatFreePlayers(1);
    TableServer& server = StartTableServer(table);
    ASSERT_TRUE(world.RunUntil([&] { return server.Logged(u"Initial waiting snapshot registered"); }, 15));
    const TableAuthorityState* referee = TableAuthorityState::Instance(server.Runtime());
    ASSERT_NE(referee, nullptr);
    EXPECT_TRUE(referee->CanMutate());
    // The session must hold this very referee, not just some referee, for the two views of the
    // table to agree.
    EXPECT_EQ(OstrelTableSession::Instance(server.Runtime())->AuthorityState(), referee);
    ASSERT_NE(referee->Snapshot(), nullptr);
    EXPECT_EQ(referee->Snapshot()->tableId, table);
    EXPECT_FALSE(referee->Snapshot()->isDealt);
    // One referee for the whole life of the table.
    world.RunFor(5);
    // Counted after five more seconds, so that a later pass of the server loop that asked for a
    // second spawn would show.
    EXPECT_EQ(server.CountLogged(u"Authority async spawn requested"), 1);

    const auto joined = World::JoinTable(*players[0].device, table);
    ASSERT_TRUE(world.RunUntil([&] { return joined->has_value(); }, 15));
    ASSERT_TRUE((*joined)->ok);
    // This looks in the player's own runtime, so it passes only once the referee has reached that
    // device too.
    EXPECT_TRUE(world.RunUntil([&] { return TableAuthorityState::Instance(players[0].Runtime()) != nullptr; }, 5))
        << "the player has no copy of the referee";
}

TEST_F(TableServerWithRefereeTest, AnEmptyWaitingTableSleepsBetweenItsLoopsUntilAPlayerComes)
{
    const QString table = SeatFreePlayers(1);
    TableServer& server = StartTableServer(table);
    ASSERT_TRUE(world.RunUntil([&] { return server.Logged(u"Initial waiting snapshot registered"); }, 15));
    // True when the runtime wants to be woken within one network tick, which means that it is
    // ticking and not sleeping until its next loop.
    const auto ticksWanted = [&] { return server.Runtime().NextWorkIn() <= Realtime::NetworkSession::TickSeconds; };
    world.RunFor(1.05);
    EXPECT_FALSE(ticksWanted()) << "nobody is there to tick for";

    const auto joined = World::JoinTable(*players[0].device, table);
    ASSERT_TRUE(world.RunUntil([&] { return joined->has_value(); }, 15));
    // Being let into the room is not enough: the ticks are checked only after the referee's
    // snapshot shows an occupied seat.
    const auto seated = [&] {
        const OstrelTable::TarneebTableSnapshot* snapshot = RefereeSnapshot(server);
        return snapshot && std::ranges::any_of(snapshot->seats, [](const auto& seat) { return seat.IsOccupied(); });
    };
    ASSERT_TRUE(world.RunUntil(seated, 5));
    world.RunFor(0.25);
    EXPECT_TRUE(ticksWanted()) << "a seated player wakes the ticks";
}

TEST_F(TableServerWithRefereeTest, AFreeTableWhoseBackendRosterIsCompleteDealsWithNobodyConnected)
{
    const QString table = SeatFreePlayers(4);
    TableServer& server = StartTableServer(table);
    // JoinAll is left out on purpose here; the seats reserved at the backend are all that the deal
    // has to go on.
    ASSERT_TRUE(world.RunUntil([&] { return IsDealt(server); }, 20));
    const Host* host = Host::Instance(server.Runtime());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->OfficialRosterSeats().size(), 4);
    EXPECT_EQ(host->CountConnectedRealPlayers(), 0);
    // The gate's reason shows which rule let the deal through: four different reserved players,
    // not four connections.
    EXPECT_EQ(server.CountLogged(u"reason=allowed_four_unique_official_reservations_locked"), 1);
}

TEST_F(TableServerWithRefereeTest, ATableWaitsForTheBackendsRosterAndWritesEachGateStateOnce)
{
    // Three players: the backend gives the last seat to a house account after a few seconds, and only
    // then lets its roster be applied.
    const QString table = SeatFreePlayers(3);
    TableServer& server = StartTableServer(table);
    world.RunFor(4);
    EXPECT_FALSE(IsDealt(server));
    // The gate is asked again and again during these four seconds but writes only when its answer
    // changes, so one line is right.
    EXPECT_EQ(server.CountLogged(u"[FreeDealGate] Room="), 1);
    // The roster count is 0 and not 3: while the backend holds its roster back, the server takes
    // over none of it.
    EXPECT_TRUE(server.Logged(u"officialRosterCount=0, uniqueUserIds=0, rosterLocked=False, activePlayersCount=0, "
                              u"reason=rejected_incomplete_or_duplicate_official_roster"));

    ASSERT_TRUE(world.RunUntil([&] { return IsDealt(server); }, 15));
    // The second line is the change from refused to allowed.
    EXPECT_EQ(server.CountLogged(u"[FreeDealGate] Room="), 2);
    EXPECT_EQ(server.CountLogged(u"[DedicatedTable] Free official roster refreshed."), 1);
}

TEST_F(TableServerWithRefereeTest, AFailingRosterRequestIsAskedAgainEverySecondAndWrittenEveryThirtySeconds)
{
    TableServer& server = StartTableServer(u"free-trix-complex-unknown"_s); // a table the backend never opened
    world.RunFor(65);
    // One request a second for 65 seconds gives about 65; the bound of 60 leaves room for the
    // start.
    EXPECT_GE(server.CountLogged(u"GET http://backend.world/admin-table-monitor/free-roster"), 60);
    // Written at the first failure and then at about 30 and 60 seconds, which makes three lines
    // within the 65 seconds.
    EXPECT_EQ(server.CountLogged(u"[DedicatedTable] Free roster refresh failed. Room=free-trix-complex-unknown"), 3);
}

TEST_F(TableServerWithRefereeTest, APaidTableWithoutFourReservedSeatsWaitsForFourConnectedPlayers)
{
    auto [table, roster] = SeatPaidPlayers(players, 2);
    ASSERT_FALSE(table.isEmpty());
    // Keeps the entries 0 to 2 of the four that are separated by bars, so the fourth seat has no
    // reservation.
    roster = roster.section(u'|', 0, 2); // the backend named three of its four players
    TableServer& server = StartTableServer(table, {u"-vkrEntryFee"_s, u"2"_s, u"-vkrPaidRoster"_s, roster});
    world.RunFor(5);
    EXPECT_FALSE(IsDealt(server));
    // Neither way to a deal may have been taken yet: the roster is one seat short and nobody is
    // connected.
    EXPECT_FALSE(server.Logged(u"Paid official roster seeded"));
    EXPECT_FALSE(server.Logged(u"Four connected players detected"));
    // The fourth to connect completes the table, through the player-joined callback or the gate.
    JoinAll(table);
    ASSERT_TRUE(world.RunUntil([&] { return IsDealt(server); }, 10));
    // A player number above zero shows that the seat is tied to a connected player and not merely
    // reserved.
    for (const Table::TableSeatState& seat : RefereeSnapshot(server)->seats)
        EXPECT_GT(seat.playerRefId, 0) << seat.seatIndex;
}

TEST_F(TableServerWithRefereeTest, TheServerClosesOnAnAdminCommandWithItsTableRunning)
{
    const QString table = SeatFreePlayers(4);
    TableServer& server = StartTableServer(table);
    // The command is queued only after the deal, so that it meets a game in progress and not a
    // waiting table.
    ASSERT_TRUE(world.RunUntil([&] { return IsDealt(server); }, 20));
    QueueCommand(table, u"close_table"_s);
    ASSERT_TRUE(world.RunUntil([&] { return server.quitCode.has_value(); }, 15));
    EXPECT_EQ(*server.quitCode, 0);
    // The command must no longer be pending once the server has quit.
    EXPECT_TRUE(PendingCommandIds(table).empty());
}

TEST_F(TableServerWithRefereeTest, AFreeTableLeftToBotsIsResetWithoutItsLastRosterAndNotDealtAgain)
{
    const QString table = SeatFreePlayers(4);
    TableServer& server = StartTableServer(table);
    ASSERT_TRUE(world.RunUntil([&] { return IsDealt(server); }, 20));
    // The deal came with nobody connected, so the players must first join for their leaving to be
    // seen by the server.
    JoinAll(table);
    LeaveAll(table);
    ASSERT_TRUE(world.RunUntil([&] { return server.Logged(u"Table reset and reopened for a fresh player ("); }, 20));
    const Host* host = Host::Instance(server.Runtime());
    ASSERT_NE(host, nullptr);
    // The old roster must be gone: four reserved seats are enough for a deal, so keeping them
    // would let the gate deal again for people who have left.
    EXPECT_TRUE(host->OfficialRosterSeats().isEmpty());
    EXPECT_TRUE(host->Runner()->IsOpen());
    // Ten seconds of loop passes and roster requests, any of which could bring on a second deal.
    world.RunFor(10);
    EXPECT_FALSE(IsDealt(server));
    ASSERT_NE(RefereeSnapshot(server), nullptr);
    EXPECT_FALSE(RefereeSnapshot(server)->isDealt);
}

TEST_F(TableServerWithRefereeTest, ATableWhosePlayersAllBecameBotsIsResetAfterItsQuietPeriodAndReportedWaiting)
{
    const QString table = SeatFreePlayers(4);
    TableServer& server = StartTableServer(table);
    ASSERT_TRUE(world.RunUntil([&] { return IsDealt(server); }, 20));
    JoinAll(table);
    // They hand their seats to bots but stay in the room, so no player-left callback resets the table.
    for (const SignedInPlayer& player : players)
        OstrelTableSession::Ensure(player.Runtime()).MarkLocalPlayerLeavingVoluntarily(true);
    // The dealt flag is part of the condition, so that only a table still in its game counts as
    // left to bots.
    const auto allBots = [&] {
        const OstrelTable::TarneebTableSnapshot* snapshot = RefereeSnapshot(server);
        return snapshot && snapshot->isDealt && std::ranges::all_of(snapshot->seats, [](const auto& seat) {
                   return seat.occupantType == Table::TableSeatOccupantType::Bot;
               });
    };
    ASSERT_TRUE(world.RunUntil(allBots, 10));
    const double leftAt = world.Time().Now();
    // Waiting reports may have been sent before the deal as well, so the test looks for the count
    // to grow and not for a first report.
    const int upsertsBefore = server.CountLogged(u"\"status\":\"waiting\"");
    ASSERT_TRUE(world.RunUntil([&] { return server.Logged(u"(only bots remain)"); }, 10));
    // The loop notices the end of the quiet period only on its next pass, so the reset may come up
    // to one loop interval late; the extra 0.1 allows for the steps of the simulated time.
    EXPECT_NEAR(world.Time().Now() - leftAt, Host::QuietPeriodSeconds, Host::ServerLoopSeconds + 0.1);
    EXPECT_FALSE(RefereeSnapshot(server)->isDealt);
    EXPECT_TRUE(world.RunUntil([&] { return server.CountLogged(u"\"status\":\"waiting\"") > upsertsBefore; }, 5));
}

TEST_F(TableServerWithRefereeTest, APaidTablePlaysOneGameAndIsNeverResetNorDealtAgain)
{
    const auto [table, roster] = SeatPaidPlayers(players, 2);
    ASSERT_FALSE(table.isEmpty());
    TableServer& server = StartTableServer(table, {u"-vkrEntryFee"_s, u"2"_s, u"-vkrPaidRoster"_s, roster});
    ASSERT_TRUE(world.RunUntil([&] { return IsDealt(server); }, 20));
    // The seed identifies this deal. Finding the same seed at the end shows that the game was not
    // replaced by another.
    const int dealSeed = ServerGame(server)->dealSeed;
    JoinAll(table);
    LeaveAll(table);
    ASSERT_TRUE(world.RunUntil([&] { return server.Logged(u"Paid table has played its game"); }, 60));
    world.RunFor(20);
    EXPECT_EQ(server.CountLogged(u"Table reset and reopened"), 0);
    // Unlike a free table, whose room is open again after its reset, a paid table's room stays
    // closed.
    EXPECT_FALSE(Host::Instance(server.Runtime())->Runner()->IsOpen());
    ASSERT_NE(RefereeSnapshot(server), nullptr);
    EXPECT_TRUE(RefereeSnapshot(server)->isDealt);
    ASSERT_NE(ServerGame(server), nullptr);
    EXPECT_EQ(ServerGame(server)->dealSeed, dealSeed);
    // Still one line after 20 more seconds, though the server goes on running with its finished
    // table.
    EXPECT_EQ(server.CountLogged(u"Paid table has played its game"), 1);
}

} // namespace
} // namespace Velkaro::Testing
