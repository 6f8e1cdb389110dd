// A session's life: its scene, its ticks, its objects, and every way it ends.

#include "realtime/SessionFixture.h"

#include <gmock/gmock.h>

namespace Velkaro::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs whole sessions between peers and a relay in one simulated world, and checks what each peer
// hears and what is left afterwards. Started gives a peer whose session is already up, while
// AddPeer with Start leaves the outcome to the case. Nothing advances until the case calls RunFor
// or RunUntil, so each time limit is measured on the world's clock. Failures are made by cutting
// one peer's link or stopping the relay.
class LifecycleTest : public SessionTest
{
};

TEST_F(LifecycleTest, AStartLoadsTheSceneAnewAndThenTellsThatItsLoadIsDone)
{
    Peer& peer = AddPeer(QStringLiteral("ana"));
    peer.Runtime().LoadScene(TableScene);
    world.RunFor(0.1);
    // The same scene is loaded twice, so its name cannot show a reload. This object can: its
    // handle turns false once the old scene is gone.
    const Engine::Handle<Engine::Object> before(&peer.Runtime().CreateObject(QStringLiteral("left from before")));
    peer.Start(PeerMode::Shared, QStringLiteral("home"), TableScene);
    // Waits for both the scene and the start result, without assuming which comes first.
    ASSERT_TRUE(
        world.RunUntil([&] { return peer.heard.Has(QStringLiteral("scene done")) && peer.started->has_value(); }, 2));

    EXPECT_TRUE((*peer.started)->ok);
    EXPECT_FALSE(before) << "the scene was loaded anew";
    EXPECT_EQ(peer.Runtime().ActiveScene().Name(), TableScene);
    EXPECT_LT(peer.heard.IndexOf(QStringLiteral("scene start")), peer.heard.IndexOf(QStringLiteral("scene done")));
    // A peer has joined, and so has its id, before it hears that the scene is done.
    EXPECT_LT(peer.heard.IndexOf(QStringLiteral("joined %1").arg(peer.Id())),
              peer.heard.IndexOf(QStringLiteral("scene done")));
}

TEST_F(LifecycleTest, ShutdownEndsTheSessionsObjectsAndLeavesTheSceneAlone)
{
    Peer& peer = Started(PeerMode::Shared, QStringLiteral("home"), QStringLiteral("ana"), TableScene);
    SpawnBoard(peer);
    // Made through the runtime and not spawned by the session, so it must survive the shutdown.
    const Engine::Handle<Engine::Object> scenery(&peer.Runtime().CreateObject(QStringLiteral("scenery")));
    peer.Shutdown();
    world.RunFor(1.5);

    EXPECT_EQ(*peer.shutDown, ShutdownReason::Ok);
    EXPECT_TRUE(peer.heard.Has(QStringLiteral("shutdown Ok")));
    // A shutdown the peer asked for itself is not also told as a lost connection.
    EXPECT_FALSE(peer.heard.Has(QStringLiteral("disconnected Ok")));
    EXPECT_EQ(peer.despawned, 1);
    EXPECT_EQ(peer.FindBoard(), nullptr);
    EXPECT_FALSE(peer.session) << "the session's object was destroyed";
    EXPECT_TRUE(scenery);
    EXPECT_EQ(peer.Runtime().ActiveScene().Name(), TableScene);
    EXPECT_THAT(NetworkSession::All(peer.Runtime()), IsEmpty());
}

TEST_F(LifecycleTest, ASessionDestroyedWhileItRunsDropsItsLinkWithoutAWord)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    // Kept now, because the session is gone by the time the server's line is checked.
    const int anaId = ana.Id();
    // Goes around Shutdown on purpose, so neither a shutdown nor a disconnect may be heard.
    ana.Runtime().Destroy(ana.Session().GetObject());
    world.RunFor(0.5);

    EXPECT_FALSE(ana.heard.Has(QStringLiteral("shutdown Ok")));
    EXPECT_FALSE(ana.heard.Has(QStringLiteral("disconnected Timeout")));
    // The server hears it within half a second, far sooner than the six seconds a silent link may
    // take, so the link was really dropped.
    EXPECT_TRUE(server.heard.Has(QStringLiteral("left %1").arg(anaId)));
}

TEST_F(LifecycleTest, ShutdownCompletesOnADeadLink)
{
    Started(PeerMode::Server, QStringLiteral("t1"));
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    // With the link cut, nothing from the other side can confirm the shutdown.
    world.Relay().Cut(ana.Runtime());
    const double before = world.Time().Now();
    ana.Shutdown();
    ASSERT_TRUE(world.RunUntil([&] { return ana.shutDown->has_value(); }, 3));

    // The wait above allows 3 seconds, so a slow shutdown still gets here and fails with its
    // measured time.
    EXPECT_LE(world.Time().Now() - before, 1.6);
    EXPECT_EQ(*ana.shutDown, ShutdownReason::Ok);
}

TEST_F(LifecycleTest, TicksAreFixedStepsOfTheGameClockThatGoOnWithNobodyConnected)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Board& board = SpawnBoard(server);
    const int ticksBefore = server.Session().Tick();
    world.RunFor(10);

    // One tick of slack, since the ten seconds need not begin or end on a tick.
    EXPECT_NEAR(server.Session().Tick() - ticksBefore, 10 * NetworkSession::TickRate, 1);
    EXPECT_NEAR(board.ticks, 10 * NetworkSession::TickRate, 1);
    // Simulation time follows from the tick count and is not summed up separately, so it cannot
    // drift from it.
    EXPECT_DOUBLE_EQ(server.Session().SimulationTime(), server.Session().Tick() * NetworkSession::TickSeconds);

    EXPECT_GT(server.Runtime().NextWorkIn(), 0) << "between ticks the device sleeps";
    EXPECT_LE(server.Runtime().NextWorkIn(), NetworkSession::TickSeconds);

    server.Runtime().GetClock().SetTimeScale(0); // game time stops, and the ticks with it
    const int stopped = board.ticks;
    world.RunFor(2);
    // Compared exactly: with the time scale at 0 not a single tick may slip through.
    EXPECT_EQ(board.ticks, stopped);
}

TEST_F(LifecycleTest, TicksThatNoBehaviourWantsSleepButCountAndComeBackWithAFrameOrAMessage)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Board& board = SpawnBoard(server);
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    world.RunFor(0.5);
    // Asserted because the board is dereferenced further down to send the message.
    ASSERT_NE(ana.FindBoard(), nullptr);

    // Puts the board to sleep, checks three seconds of it and returns the board's tick count, from
    // which the caller measures the waking. Sleep shows in three ways: the board gets no ticks,
    // the session's count still grows at the full rate, and the next work lies more than a tick
    // away.
    const auto sleeps = [&] {
        board.wantsTicks = false;
        world.RunFor(0.1); // the next tick finds nothing wanted
        const int ticks = board.ticks;
        const int counted = server.Session().Tick();
        world.RunFor(3);
        EXPECT_EQ(board.ticks, ticks);
        EXPECT_NEAR(server.Session().Tick() - counted, 3 * NetworkSession::TickRate, 1) << "skipped ticks still count";
        EXPECT_GT(server.Runtime().NextWorkIn(), NetworkSession::TickSeconds) << "the device sleeps longer";
        return board.ticks;
    };

    // Work given in a frame of the device.
    int asleep = sleeps();
    // Nothing but the flag is set; the session has to notice by itself after the frame that a
    // behaviour wants ticks again.
    server.Runtime().GetScheduler().NextFrame([&board] { board.wantsTicks = true; });
    world.RunFor(1);
    EXPECT_NEAR(board.ticks - asleep, NetworkSession::TickRate, 1);

    // Work that comes with a message, between the device's frames.
    asleep = sleeps();
    ASSERT_TRUE(ana.FindBoard()->Say(Target::StateAuthority, QStringLiteral("work")));
    world.RunFor(1);
    // Two ticks of slack here, because the message also needs time to arrive.
    EXPECT_NEAR(board.ticks - asleep, NetworkSession::TickRate, 2);
    // Holds even after two stretches of skipped ticks, since those were counted.
    EXPECT_DOUBLE_EQ(server.Session().SimulationTime(), server.Session().Tick() * NetworkSession::TickSeconds);
}

TEST_F(LifecycleTest, AnAsynchronousSpawnIsDoneAtTheNextTick)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    const auto spawn = server.Session().SpawnAsync(BoardTemplate);
    // An unknown template fails at the call itself, and so does a spawn asked for by a client.
    // Only the server's valid one is queued.
    const auto unknown = server.Session().SpawnAsync(QStringLiteral("Test/Nothing"));
    const auto refused = ana.Session().SpawnAsync(BoardTemplate);
    EXPECT_EQ(spawn->status, Realtime::SpawnStatus::Queued);
    EXPECT_EQ(unknown->status, Realtime::SpawnStatus::Failed);
    EXPECT_EQ(refused->status, Realtime::SpawnStatus::Failed);
    // One tick and a little more, so exactly the next tick has to do the spawn.
    world.RunFor(NetworkSession::TickSeconds + 0.01);

    ASSERT_EQ(spawn->status, Realtime::SpawnStatus::Spawned);
    ASSERT_TRUE(spawn->object);
    EXPECT_GT(spawn->object->Id(), 0);
    EXPECT_EQ(spawn->object->GetObject().Name(), QStringLiteral("Board"));
    world.RunFor(0.1);
    ASSERT_NE(ana.FindBoard(), nullptr);
    // Both sides know the object by the same id.
    EXPECT_EQ(ana.FindBoard()->Object()->Id(), spawn->object->Id());
}

TEST_F(LifecycleTest, ASilentLinkIsFoundWithinSixSeconds)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    const int anaId = ana.Id();
    world.Relay().Cut(ana.Runtime());
    const double cutAt = world.Time().Now();
    // Waits a second beyond the limit, so a late discovery is reported by the check below with its
    // time.
    ASSERT_TRUE(world.RunUntil([&] { return ana.heard.Has(QStringLiteral("shutdown Timeout")); }, 7));

    EXPECT_LE(world.Time().Now() - cutAt, 6.05);
    EXPECT_THAT(ana.heard.lines, testing::Contains(QStringLiteral("disconnected Timeout")));
    // The lost connection is told before the shutdown that it causes.
    EXPECT_LT(ana.heard.IndexOf(QStringLiteral("disconnected Timeout")),
              ana.heard.IndexOf(QStringLiteral("shutdown Timeout")));
    EXPECT_FALSE(ana.session) << "a lost session destroys its object";
    // The server notices the silence on its own side, and may take up to a second longer than the
    // client.
    ASSERT_TRUE(world.RunUntil([&] { return server.heard.Has(QStringLiteral("left %1").arg(anaId)); }, 1));
}

TEST_F(LifecycleTest, AKickedPlayerHearsServerLogic)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    // The kick comes from the server, so the client must hear that reason and not a timeout.
    server.Session().Disconnect(ana.Session().LocalPlayer());
    world.RunFor(0.5);

    EXPECT_THAT(ana.heard.lines, testing::Contains(QStringLiteral("shutdown ServerLogic")));
    EXPECT_TRUE(server.Session().ActivePlayers().empty());
}

TEST_F(LifecycleTest, AServerWaitsForTheRelayWhileItStartsAndAClientDoesNot)
{
    // Stopped before either peer starts, so both make their first attempt with no relay there.
    world.Relay().Stop();
    Peer& server = AddPeer();
    Peer& ana = AddPeer(QStringLiteral("ana"));
    server.Start(PeerMode::Server, QStringLiteral("t1"));
    ana.Start(PeerMode::Client, QStringLiteral("t1"));
    world.RunFor(3);
    ASSERT_TRUE(ana.started->has_value());
    EXPECT_EQ((*ana.started)->shutdownReason, ShutdownReason::Timeout);
    // The server has no result yet, not a failed one, which is why it can still succeed once the
    // relay is back.
    EXPECT_FALSE(server.started->has_value());

    world.Relay().Start();
    ASSERT_TRUE(world.RunUntil([&] { return server.started->has_value(); }, 2));
    EXPECT_TRUE((*server.started)->ok);
}

TEST_F(LifecycleTest, AServerOutlivesTheRelayAndOpensItsRoomAgainWithIdsStillRising)
{
    Peer& server = Started(PeerMode::Server, QStringLiteral("t1"));
    Board& board = SpawnBoard(server);
    Peer& ana = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
    Peer& bob = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("bob"));
    // Bob joined last and ids rise, so his is the highest given out so far.
    const int highest = bob.Id();

    world.Relay().Stop();
    world.RunFor(3);
    for (Peer* player : {&ana, &bob})
        EXPECT_THAT(player->heard.lines, testing::Contains(QStringLiteral("shutdown Timeout")));
    // Ana's session has ended and her id may read 0 by now. It is then taken as the one before
    // Bob's, as she joined just ahead of him: with Bob at 3, hers is 2.
    EXPECT_TRUE(server.heard.Has(QStringLiteral("left %1").arg(ana.Id() ? ana.Id() : highest - 1)));
    EXPECT_TRUE(server.heard.Has(QStringLiteral("left %1").arg(highest)));
    EXPECT_TRUE(server.Session().IsRunning());
    EXPECT_TRUE(server.Session().ActivePlayers().empty());
    // Say returns false when no player is there to receive the message.
    EXPECT_FALSE(board.Say(Target::All, QStringLiteral("nobody hears this")));
    const int ticks = board.ticks;
    world.RunFor(2);
    EXPECT_NEAR(board.ticks - ticks, 2 * NetworkSession::TickRate, 1);

    world.Relay().Start();
    Peer& cy = AddPeer(QStringLiteral("cy"));
    // The condition itself does the retrying: a failed result is cleared, and a later round starts
    // again. It ends only with a start that is ok, or after 10 seconds.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (!cy.started->has_value())
                cy.Start(PeerMode::Client, QStringLiteral("t1"));
            else if (!(*cy.started)->ok)
                cy.started->reset(); // the room is not open again yet: try again
            return cy.started->has_value() && (*cy.started)->ok;
        },
        10));
    world.RunFor(0.1);

    // The reopened room must not hand out old ids again, or a new player could be taken for one
    // who left.
    EXPECT_GT(cy.Id(), highest);
    EXPECT_EQ(Ids(server), std::vector<int>{cy.Id()});
    ASSERT_NE(cy.FindBoard(), nullptr) << "the server spawned its objects again";
    // The board keeps its id through the loss of the relay.
    EXPECT_EQ(cy.FindBoard()->Object()->Id(), board.Object()->Id());
    EXPECT_TRUE(board.Say(Target::All, QStringLiteral("back")));
    world.RunFor(0.1);
    // Exactly one text: what was said while nobody was connected is not delivered later.
    EXPECT_THAT(cy.FindBoard()->Texts(), ElementsAre(QStringLiteral("back")));
}

} // namespace
} // namespace Velkaro::Testing
