// Rooms: who opens and joins them, player ids, the state authority and its migration.

#include "realtime/RelayLink.h"
#include "realtime/SessionFixture.h"

#include <gmock/gmock.h>

namespace Velkaro::Testing
{
namespace
{

using ::testing::ElementsAre;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RoomTest : public SessionTest
{
};

TEST_F(RoomTest, AServerOpensARoomWhereItIsNoPlayerAndHoldsTheAuthority)
{
    // The server must start first, since a client cannot open a room by joining it.
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    Peer& bob = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("bob"));
    world.RunFor(0.1);

    EXPECT_TRUE(server.Session().LocalPlayer().IsNone());
    EXPECT_TRUE(server.Session().HasStateAuthority());
    EXPECT_FALSE(ana.Session().HasStateAuthority());
    // None here means that the authority is no player, not that the room lacks one: the server
    // holds it.
    EXPECT_TRUE(ana.Session().StateAuthorityPlayer().IsNone());
    // ElementsAre checks the order too, so the players must be listed as they joined.
    EXPECT_THAT(Ids(server), ElementsAre(ana.Id(), bob.Id()));
    EXPECT_THAT(Ids(bob), ElementsAre(ana.Id(), bob.Id()));
    EXPECT_EQ(server.Session().GetPlayerUserId(ana.Session().LocalPlayer()), QStringLiteral("ana"));
    EXPECT_EQ(ana.Session().GetPlayerUserId(bob.Session().LocalPlayer()), QStringLiteral("bob"));
    EXPECT_TRUE(ana.heard.Has(QStringLiteral("connected")));
    EXPECT_FALSE(server.heard.Has(QStringLiteral("connected")));
    EXPECT_TRUE(ana.heard.Has(QStringLiteral("joined %1").arg(bob.Id())));
    EXPECT_TRUE(server.heard.Has(QStringLiteral("joined %1").arg(bob.Id())));
}

TEST_F(RoomTest, AClientFailsAtOnceWhereNoServerRoomIsOpenAndMakesNone)
{
    // Holds a room of this name open among the shared rooms, to show that a client looking for a
    // server's room does not land in it.
    Started(PeerMode::Shared, QStringLiteral("shared-only"), QStringLiteral("cy"));
    // "nowhere" is tried twice on purpose: if the first failed start had made the room, the second
    // would find it and succeed.
    for (const QString& room : {QStringLiteral("nowhere"), QStringLiteral("nowhere"), QStringLiteral("shared-only")})
    {
        Peer& client = AddPeer(QStringLiteral("ana"));
        const double before = world.Time().Now();
        client.Start(PeerMode::Client, room);
        ASSERT_TRUE(world.RunUntil([&] { return client.started->has_value(); }, 11));
        EXPECT_FALSE((*client.started)->ok) << room.toStdString();
        EXPECT_EQ((*client.started)->shutdownReason, ShutdownReason::RoomNotFound);
        // The wait above allows up to 11 seconds, so this is the check that the answer comes at
        // once and not from a timeout.
        EXPECT_LT(world.Time().Now() - before, 0.5);
        EXPECT_FALSE(client.Session().IsRunning());
        EXPECT_EQ(client.Session().LastShutdownReason(), ShutdownReason::RoomNotFound);
    }
}

TEST_F(RoomTest, AStartIsRefusedAtOnceForBadArgumentsAndOnARunningSession)
{
    Peer& running = Started(PeerMode::Shared, QStringLiteral("s1"), QStringLiteral("ana"));
    Peer& idle = AddPeer(QStringLiteral("bob"));
    Peer& unplugged = AddPeer(QStringLiteral("cy"));
    // Without a transport this device has no way to the relay, so its start is refused as
    // Unreachable although its arguments are good.
    Realtime::SetRelayTransport(unplugged.Runtime(), nullptr);
    struct Case
    {
        Peer* peer;
        Realtime::StartArgs args;
        ShutdownReason reason;
    };
    // Each case is wrong in one way. The player counts 0 and 5 lie just outside the range of 1 to
    // 4, and the running session is asked for a different room so that a wrongly accepted start
    // would show in its name.
    const std::vector<Case> cases = {
        {&running, {.mode = PeerMode::Shared, .sessionName = QStringLiteral("s2")}, ShutdownReason::AlreadyRunning},
        {&idle, {.mode = PeerMode::Shared, .sessionName = QStringLiteral("  ")}, ShutdownReason::InvalidArguments},
        {&idle,
         {.mode = PeerMode::Client, .sessionName = QString(101, QLatin1Char('r'))},
         ShutdownReason::InvalidArguments},
        {&idle,
         {.mode = PeerMode::Shared, .sessionName = QStringLiteral("s3"), .playerCount = 0},
         ShutdownReason::InvalidArguments},
        {&idle,
         {.mode = PeerMode::Shared, .sessionName = QStringLiteral("s3"), .playerCount = 5},
         ShutdownReason::InvalidArguments},
        {&unplugged, {.mode = PeerMode::Shared, .sessionName = QStringLiteral("s3")}, ShutdownReason::Unreachable},
    };
    for (const Case& c : cases)
    {
        // A new result for each case, so an answer from the case before cannot pass for this one.
        auto result = std::make_shared<std::optional<StartResult>>();
        c.peer->Runtime().Routines().Start(AwaitStart(c.peer->session.Get(), c.args, result));
        // The world is not run between the start and this check, so a refusal that waited for a
        // later frame would fail.
        ASSERT_TRUE(result->has_value()) << "answered inside the call: " << EnumName(c.reason);
        EXPECT_FALSE((*result)->ok);
        EXPECT_EQ((*result)->shutdownReason, c.reason);
    }
    EXPECT_TRUE(running.Session().IsRunning());
    // The refused second start must not have moved the running session to "s2".
    EXPECT_EQ(running.Session().SessionName(), QStringLiteral("s1"));
}

TEST_F(RoomTest, TheAuthorityClosesTheRoomToNewcomersAndAHiddenRoomStaysJoinableByName)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    server.Session().SetIsOpen(false);
    Peer& late = AddPeer(QStringLiteral("ana"));
    late.Start(PeerMode::Client, QStringLiteral("t1"));
    ASSERT_TRUE(world.RunUntil([&] { return late.started->has_value(); }, 11));
    // A closed room is told apart from a missing one, so the player can be given the right reason.
    EXPECT_EQ((*late.started)->shutdownReason, ShutdownReason::RoomClosed);

    server.Session().SetIsOpen(true);
    // The room is open again but hidden before ana joins, so her success shows that hiding alone
    // keeps nobody out who knows the name.
    server.Session().SetIsVisible(false);
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    EXPECT_TRUE(ana.Session().IsRunning());
    // Ana never set these flags herself; she can only have learned them from the room.
    EXPECT_FALSE(ana.Session().IsVisible());
    EXPECT_TRUE(ana.Session().IsOpen());
}

TEST_F(RoomTest, TheSharedMasterHoldsTheAuthorityAndTheLongestStayingPlayerTakesOverWhenItLeaves)
{
    // The order of the starts decides the rest: ana opens the room and is its master, and bob, who
    // came before cy, is next in line.
    Peer& ana = Started(PeerMode::Shared, QStringLiteral("home"), QStringLiteral("ana"));
    Peer& bob = Started(PeerMode::Shared, QStringLiteral("home"), QStringLiteral("bob"));
    Peer& cy = Started(PeerMode::Shared, QStringLiteral("home"), QStringLiteral("cy"));
    SpawnBoard(ana);
    world.RunFor(0.1);
    // The ids are kept now because ana's reads as 0 once her session is gone, and because bob's
    // and cy's must be shown not to change.
    const int anaId = ana.Id();
    const int bobId = bob.Id();
    const int cyId = cy.Id();
    EXPECT_TRUE(ana.Session().IsSharedModeMasterClient());
    EXPECT_FALSE(bob.Session().HasStateAuthority());
    EXPECT_EQ(cy.Session().StateAuthorityPlayer().id, anaId);
    ASSERT_NE(bob.FindBoard(), nullptr);
    EXPECT_FALSE(bob.FindBoard()->HasStateAuthority());

    ana.Shutdown();
    ASSERT_TRUE(world.RunUntil([&] { return cy.heard.Has(QStringLiteral("migration")); }, 3));

    for (Peer* peer : {&bob, &cy})
    {
        // The old master's leaving is told before the migration.
        EXPECT_LT(peer->heard.IndexOf(QStringLiteral("left %1").arg(anaId)), peer->heard.IndexOf("migration"));
        EXPECT_EQ(peer->Session().StateAuthorityPlayer().id, bobId);
        EXPECT_THAT(Ids(*peer), ElementsAre(bobId, cyId));
    }
    EXPECT_EQ(bob.Id(), bobId);
    EXPECT_EQ(cy.Id(), cyId);
    EXPECT_TRUE(bob.Session().IsSharedModeMasterClient());
    // This is the board that ana spawned; the authority over it moved to bob with the role,
    // without a new spawn.
    EXPECT_TRUE(bob.FindBoard()->HasStateAuthority());
    EXPECT_FALSE(cy.FindBoard()->HasStateAuthority());
    // Read before the second spawn, because afterwards bob's device has two boards and FindBoard()
    // could return either.
    const int firstBoard = bob.FindBoard()->Object()->Id();
    Board& second = SpawnBoard(bob);
    EXPECT_GT(second.Object()->Id(), firstBoard) << "the new master gives no id twice";
    EXPECT_EQ(*ana.shutDown, ShutdownReason::Ok);
}

TEST_F(RoomTest, PlayerIdsArePositiveRiseAndAreNeverGivenTwice)
{
    Started(PeerMode::Server, QStringLiteral("t1"));
    std::vector<int> given;
    for (const char* user : {"ana", "bob", "cy"})
        given.push_back(Started(PeerMode::Client, QStringLiteral("t1"), QString::fromLatin1(user)).Id());
    // Peers are listed in the order they were added: the server is 0, ana 1, bob 2 and cy 3.
    peers[2]->Shutdown(); // bob leaves, ana and cy stay
    world.RunFor(1);
    // "dee" is new and "bob" comes back. Neither may be given the id that bob left free.
    for (const char* user : {"dee", "bob"})
        given.push_back(Started(PeerMode::Client, QStringLiteral("t1"), QString::fromLatin1(user)).Id());

    EXPECT_GT(given.front(), 0);
    // Finds the first neighbours where the left id is not smaller than the right one. Ids 1, 2, 3,
    // 4, 5 give no such pair and the search ends at end(), while 1, 2, 3, 4, 2 would stop at the
    // 4.
    EXPECT_EQ(std::ranges::adjacent_find(given, std::greater_equal<>()), given.end()) << "ids must rise";
}

TEST_F(RoomTest, ANewServerForTheRoomReplacesTheOldOneForGood)
{
    Peer& old = Started(PeerMode::Server, QStringLiteral("t1"));
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    Peer& newer = Started(PeerMode::Server, QStringLiteral("t1"));
    // Long enough to show that the old server, once replaced, does not come back and push the new
    // one out in turn.
    world.RunFor(10);

    EXPECT_TRUE(old.heard.Has(QStringLiteral("shutdown Replaced")));
    // The handle is empty once a running session has shut down, so Session() must not be called on
    // this peer any more.
    EXPECT_FALSE(old.session);
    ASSERT_TRUE(newer.session);
    EXPECT_TRUE(newer.Session().IsRunning());
    EXPECT_FALSE(newer.heard.Has(QStringLiteral("shutdown Replaced")));
    // Ana did not start again; the new server took over the room with her in it.
    EXPECT_THAT(Ids(newer), ElementsAre(ana.Id()));
}

TEST_F(RoomTest, AFifthPlayerIsRefused)
{
    Started(PeerMode::Server, QStringLiteral("t1"));
    // Four players fill the room. The server takes no place, as it is no player.
    for (const char* user : {"ana", "bob", "cy", "dee"})
        Started(PeerMode::Client, QStringLiteral("t1"), QString::fromLatin1(user));
    Peer& fifth = AddPeer(QStringLiteral("eve"));
    fifth.Start(PeerMode::Client, QStringLiteral("t1"));
    ASSERT_TRUE(world.RunUntil([&] { return fifth.started->has_value(); }, 11));
    EXPECT_EQ((*fifth.started)->shutdownReason, ShutdownReason::RoomFull);
    // The server is the first peer added. It must still count four players, so the refused one
    // never entered its list.
    EXPECT_EQ(peers[0]->Session().ActivePlayers().size(), 4u);
}

TEST_F(RoomTest, AUsersNewConnectionReplacesTheOldOneAtOnce)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Peer& first = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    // Kept for the checks below, which compare the old connection's id with the new one.
    const int oldId = first.Id();
    world.Relay().Cut(first.Runtime()); // a dead link that nobody has noticed yet
    // The same user id is what ties this connection to the dead one. The server must see the old
    // player leave without waiting for its silence to run out.
    Peer& again = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    world.RunFor(0.1);

    EXPECT_GT(again.Id(), oldId);
    EXPECT_THAT(Ids(server), ElementsAre(again.Id()));
    EXPECT_TRUE(server.heard.Has(QStringLiteral("left %1").arg(oldId)));

    // A link that is still alive hears why it ended.
    Peer& third = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    world.RunFor(0.1);
    // The replaced peer hears the reason twice, as a lost connection and as the shutdown that
    // follows from it.
    EXPECT_TRUE(again.heard.Has(QStringLiteral("shutdown Replaced")));
    EXPECT_TRUE(again.heard.Has(QStringLiteral("disconnected Replaced")));
    EXPECT_THAT(Ids(server), ElementsAre(third.Id()));
}

} // namespace
} // namespace Velkaro::Testing
