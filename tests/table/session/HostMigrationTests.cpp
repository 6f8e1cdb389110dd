// A table that a player's device hosts, with the table session bound on every device, outliving its
// hosts: each time, the device that has stayed longest takes over from the migration backup, and the
// game goes on to its end.
#include "table/session/TableSessionFixture.h"

#include "table/referee/TableAuthorityState.h"

namespace Velkaro::Testing
{
namespace
{

using OstrelTable::GamePhase;
using OstrelTable::TableAuthorityState;

const QString Room = QStringLiteral("home-table");

Engine::Routine LeaveRoom(NetworkSession* session)
{
    co_await session->Shutdown();
}

class HostMigrationTest : public TableSessionTest
{
protected:
    // The first player opens the shared room and runs the referee; the others join in turn, and each
    // device's table session is bound to its network session, as table launch binds them.
    void OpenTable()
    {
        players.push_back(&Player(QStringLiteral("host")));
        TableDevice& host = *players[0];
        Start(host, PeerMode::Shared, Room);
        ASSERT_NE(host.Network().Spawn(QString::fromLatin1(TableAuthorityState::TemplateName)), nullptr);
        ASSERT_TRUE(world.RunUntil([&] { return RefereeOf(host) && RefereeOf(host)->IsReady(); }, 5));
        RefereeOf(host)->ResetToWaitingTable(Room, TarneebGameMode::FortyOne);
        host.Session().BindRunner(&host.Network());
        for (int i = 0; i < 3; ++i)
        {
            TableDevice& guest = Player(QStringLiteral("guest%1").arg(i));
            Start(guest, PeerMode::Shared, Room);
            ASSERT_TRUE(world.RunUntil([&] { return RefereeOf(guest) != nullptr; }, 5));
            guest.Session().BindRunner(&guest.Network());
            host.Session().RefreshFromRunner(); // the player-joined callback of table launch
            world.RunFor(0.5);
            players.push_back(&guest);
        }
    }

    // Whose seat is whose, by user id, as the referee of the device publishes it.
    static QStringList SeatUsers(const TableDevice& device)
    {
        QStringList users;
        for (const TableSeatState& seat : RefereeOf(device)->Snapshot()->seats)
            users << seat.userId;
        return users;
    }
    // Every remaining player holds its own seat and, on its device, exactly that seat's hand.
    void ExpectEveryoneHoldsItsSeatAndHand(const TableDevice& authority, const QStringList& seatUsers)
    {
        const TarneebGameState& game = *RefereeOf(authority)->PrivateGameState();
        EXPECT_EQ(SeatUsers(authority), seatUsers);
        for (const TableDevice* player : players)
        {
            const TableDevice& guest = *player;
            const QString user = App::GameSession::Instance(guest.Runtime())->UserId();
            const int held = int(seatUsers.indexOf(user));
            ASSERT_GE(held, 0);
            std::vector<int> shown;
            for (const OstrelTable::TarneebCard card : guest.Session().GetLocalHandCards())
                shown.push_back(card.Id());
            std::vector<int> dealt(game.GetHandIds(held).begin(), game.GetHandIds(held).end());
            std::ranges::sort(shown);
            std::ranges::sort(dealt);
            EXPECT_EQ(shown, dealt) << user.toStdString() << " at seat " << held;
        }
    }

    std::vector<TableDevice*> players; // those still in the room, in the order they joined
};

TEST_F(HostMigrationTest, EachLongestStayingPlayerTakesOverAndTheGameGoesOnToItsEnd)
{
    OpenTable();
    TableDevice& host = *players[0];
    TableDevice& heir = *players[1];
    TableDevice& last = *players[2];
    const auto gameOf = [](const TableDevice& device) { return RefereeOf(device)->PrivateGameState(); };
    // The host leaves in mid-deal, with a full trick lying on the table.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const TarneebGameState* game = gameOf(host);
            return game && game->gamePhase == GamePhase::Playing && game->TotalTricksWon() >= 2 &&
                   game->isCollectingTrick;
        },
        600));
    const QStringList seatUsers = SeatUsers(host);
    ASSERT_EQ(seatUsers.size(), 4);
    const TarneebGameState before = gameOf(host)->Clone();
    host.Runtime().Routines().Start(LeaveRoom(&host.Network()));
    players.erase(players.begin());
    ASSERT_TRUE(world.RunUntil([&] { return RefereeOf(heir) && RefereeOf(heir)->CanMutate() && gameOf(heir); }, 10));
    EXPECT_FALSE(RefereeOf(last)->CanMutate());
    EXPECT_EQ(gameOf(heir)->hands, before.hands) << "the backup held every hand";
    ExpectEveryoneHoldsItsSeatAndHand(heir, seatUsers);
    ASSERT_TRUE(world.RunUntil([&] { return gameOf(heir)->TotalTricksWon() == before.TotalTricksWon() + 1; }, 5))
        << "the trick left on the table was never collected";

    // The next host leaves between two deals.
    ASSERT_TRUE(world.RunUntil([&] { return gameOf(heir)->gamePhase == GamePhase::RoundOver; }, 600));
    const int endedDeal = gameOf(heir)->dealSeed;
    heir.Runtime().Routines().Start(LeaveRoom(&heir.Network()));
    players.erase(players.begin());
    ASSERT_TRUE(world.RunUntil([&] { return RefereeOf(last) && RefereeOf(last)->CanMutate() && gameOf(last); }, 10));
    ASSERT_TRUE(world.RunUntil([&] { return gameOf(last)->dealSeed != endedDeal; }, 10)) << "no next deal";
    world.RunFor(1);
    ExpectEveryoneHoldsItsSeatAndHand(last, seatUsers);

    ASSERT_TRUE(world.RunUntil([&] { return gameOf(last)->gamePhase == GamePhase::GameOver; }, 20000));
    EXPECT_EQ(SeatUsers(last), seatUsers);
    EXPECT_GE(RefereeOf(last)->Snapshot()->winningSeat, 0);
}

} // namespace
} // namespace Velkaro::Testing
