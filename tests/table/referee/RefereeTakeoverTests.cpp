// A table hosted on a player's device, taken over by another player's device when the host leaves.

#include "table/referee/RefereeFixture.h"

namespace Velkaro::OstrelTable
{
namespace
{

// Four devices join one shared room in turn. The first spawns the table object, and each device
// then asks for its own seat through its own replica, so a test starts with four seated players
// and the referee on players[0].
class TakeoverTest : public Testing::SessionTest
{
protected:
    static inline const QString Room = QStringLiteral("home");
    static constexpr const char* Users[] = {"ana", "bob", "cy", "dee"};

    void SetUp() override
    {
        for (const char* user : Users)
        {
            Peer& peer = AddPeer(QString::fromLatin1(user));
            // Registered on each runtime before it starts, since the object spawned by the first
            // device has to appear on all four.
            TableAuthorityState::RegisterTemplate(peer.Runtime());
            peer.Start(Testing::PeerMode::Shared, Room);
            // Waiting here for each start keeps the join order equal to Users; the takeover test
            // relies on players[1] being next in line.
            ASSERT_TRUE(world.RunUntil([&] { return peer.started->has_value(); }, 11));
            players.push_back(&peer);
        }
        Realtime::NetworkObject* object =
            players[0]->Session().Spawn(QString::fromLatin1(TableAuthorityState::TemplateName));
        ASSERT_NE(object, nullptr);
        TableAuthorityState& host = *object->GetObject().GetComponent<TableAuthorityState>();
        host.ResetToWaitingTable(Room, TarneebGameMode::FortyOne);
        // RefereeOf serves as the predicate: a null pointer counts as false, so this waits until
        // the replica exists on all four devices.
        ASSERT_TRUE(world.RunUntil([&] { return std::ranges::all_of(players, RefereeOf); }, 2));
        // The index is both the user and the seat asked for, so "cy", at index 2, asks for seat 2.
        for (std::size_t i = 0; i < players.size(); ++i)
            RefereeOf(players[i])
                ->RequestReconnectPlayer(players[i]->Session().LocalPlayer(), QString::fromLatin1(Users[i]), QString(),
                                         QString(), int(i));
        world.RunFor(0.2);
    }

    static TableAuthorityState* RefereeOf(const Peer* peer)
    {
        // Null while the device has no replica, so callers wait for it before they dereference.
        return peer->Runtime().FindComponent<TableAuthorityState>();
    }

    std::vector<Peer*> players;
};

TEST_F(TakeoverTest, TheNewHostKeepsWhoSitsWhereAndCollectsTheTrickLeftOnTheTable)
{
    TableAuthorityState& host = *RefereeOf(players[0]);
    ASSERT_TRUE(host.CanMutate());
    // The seats are copied from the live snapshot, so that publishing the dealt state below keeps
    // the user ids.
    Table::LocalTableState view{Room, -1, host.Snapshot()->seats};
    TarneebGameState state =
        TarneebGameState::Deal(Room.toStdString(), 9, host.ShuffleKey(), TarneebGameMode::FortyOne, nullptr);
    state.bid = {3, 3, 3, 3};
    state.StartPlaying(0);
    host.AuthoritySetSnapshot(TarneebTableSnapshot::From(&view, &state), &state);
    // Seat 0 leads and the turn runs downwards, 0, 3, 2, 1. The card is picked from the host's
    // private state but requested from the device of the seat that plays it.
    for (const int seat : {0, 3, 2, 1})
    {
        Peer& peer = *players[std::size_t(seat)];
        RefereeOf(&peer)->RequestPlayCard(peer.Session().LocalPlayer(),
                                          host.PrivateGameState()->ChooseFirstLegalCard(seat));
        // The card must reach the host before the next pick, because the legal cards depend on
        // what already lies on the table.
        world.RunFor(0.05);
    }
    ASSERT_TRUE(host.PrivateGameState()->isCollectingTrick);

    // The host leaves while the full trick lies on the table.
    players[0]->Shutdown();
    // The replica was there before the host left, so the wait also asks for the private game
    // state, which the new host needs to carry on.
    ASSERT_TRUE(world.RunUntil([&] { return RefereeOf(players[1]) && RefereeOf(players[1])->PrivateGameState(); }, 5));
    const TableAuthorityState& next = *RefereeOf(players[1]);
    EXPECT_TRUE(next.CanMutate());
    for (int seat = 0; seat < SeatCount; ++seat)
        EXPECT_EQ(next.Snapshot()->seats[std::size_t(seat)].userId, QString::fromLatin1(Users[seat]));
    EXPECT_TRUE(next.Snapshot()->seats[0].isAutoControlled) << "the host's seat is held for it";

    // Exactly one trick may be counted: 0 would mean it was lost, 2 that it was collected twice.
    ASSERT_TRUE(world.RunUntil([&] { return !next.PrivateGameState()->isCollectingTrick; }, 3));
    EXPECT_EQ(next.PrivateGameState()->TotalTricksWon(), 1);
    EXPECT_GE(next.PrivateGameState()->currentTurnSeat, 0);
}

} // namespace
} // namespace Velkaro::OstrelTable
