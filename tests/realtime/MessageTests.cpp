// Messages: who may send them to whom, what the receiver learns of the sender, and their order with
// spawns and with each other.

#include "realtime/SessionFixture.h"

#include <gmock/gmock.h>

namespace Velkaro::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A table server with its board and two players who have the board too.
class MessageTest : public SessionTest
{
protected:
    // The board is spawned before the players join, so the tests start with it already reaching
    // each newcomer. The asserts are fatal, and GoogleTest skips a test's body after a fatal
    // failure in SetUp, so the tests can use FindBoard() without checking it for null.
    void SetUp() override
    {
        server = &Started(PeerMode::Server, QStringLiteral("t1"));
        serverBoard = &SpawnBoard(*server);
        ana = &Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("ana"));
        bob = &Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("bob"));
        world.RunFor(0.1);
        ASSERT_NE(ana->FindBoard(), nullptr);
        ASSERT_NE(bob->FindBoard(), nullptr);
    }

    // These point at peers that the fixture owns one by one on the heap, so they stay valid when a
    // test adds another peer.
    Peer* server = nullptr;
    Board* serverBoard = nullptr;
    Peer* ana = nullptr;
    Peer* bob = nullptr;
};

TEST_F(MessageTest, APlayersMessageReachesTheAuthorityWithTheSendersId)
{
    EXPECT_TRUE(ana->FindBoard()->Say(Target::StateAuthority, QStringLiteral("play 12")));
    world.RunFor(0.1);

    // Texts() must match the whole list, so a message handled twice would fail here as well as a
    // lost one.
    ASSERT_THAT(serverBoard->Texts(), ElementsAre(QStringLiteral("play 12")));
    const MessageInfo& info = serverBoard->received[0].info;
    EXPECT_EQ(info.source.id, ana->Id());
    EXPECT_FALSE(info.fromStateAuthority);
    EXPECT_FALSE(info.local);
    EXPECT_THAT(bob->FindBoard()->Texts(), IsEmpty());
}

TEST_F(MessageTest, TheAuthoritysMessageToAllIsHandledThereAtOnceAndByEveryPlayer)
{
    EXPECT_TRUE(serverBoard->Say(Target::All, QStringLiteral("snapshot")));
    // The world has not run since Say, so the text can only be here if the authority handled its
    // own message inside the call. That is also what marks it as local.
    ASSERT_THAT(serverBoard->Texts(), ElementsAre(QStringLiteral("snapshot")));
    EXPECT_TRUE(serverBoard->received[0].info.local);
    world.RunFor(0.1);

    for (Peer* player : {ana, bob})
    {
        ASSERT_THAT(player->FindBoard()->Texts(), ElementsAre(QStringLiteral("snapshot")));
        const MessageInfo& info = player->FindBoard()->received[0].info;
        EXPECT_TRUE(info.fromStateAuthority);
        EXPECT_TRUE(info.source.IsNone()) << "the server is no player";
    }
}

TEST_F(MessageTest, TheAuthoritysMessageToOnePlayerReachesThatPlayerAlone)
{
    // Target::Player is the one target here that needs the third argument; the player is named by
    // its PlayerRef, not by the peer.
    EXPECT_TRUE(serverBoard->Say(Target::Player, QStringLiteral("hand of bob"), bob->Session().LocalPlayer()));
    world.RunFor(0.1);

    EXPECT_THAT(bob->FindBoard()->Texts(), ElementsAre(QStringLiteral("hand of bob")));
    EXPECT_THAT(ana->FindBoard()->Texts(), IsEmpty());
    EXPECT_THAT(serverBoard->Texts(), IsEmpty());
}

TEST_F(MessageTest, MessagesThatAreTooLongOrNotThisPeersToSendAreRefused)
{
    // The payload's header (object id, index) and the text's tag and length take 8 bytes.
    EXPECT_TRUE(serverBoard->SayBytes(Target::All, Realtime::MaxMessageBytes - 8));
    // One byte more than the line above: a text of the limit minus 7 plus the 8 bytes of overhead
    // is the limit plus 1.
    EXPECT_FALSE(serverBoard->SayBytes(Target::All, Realtime::MaxMessageBytes - 7));
    // The target is one a client may use, so only the length can refuse this: 600 characters and 8
    // bytes of overhead make 608, past the limit of 512.
    EXPECT_FALSE(ana->FindBoard()->SayBytes(Target::StateAuthority, 600));
    EXPECT_FALSE(ana->FindBoard()->Say(Target::All, QStringLiteral("not mine to say")));
    EXPECT_FALSE(ana->FindBoard()->Say(Target::Player, QStringLiteral("nor this"), bob->Session().LocalPlayer()));
    world.RunFor(0.1);

    // Only the one accepted message may show up, which proves that a refused Say leaves nothing
    // behind to be sent later. The server's own copy was handled locally.
    EXPECT_EQ(bob->FindBoard()->received.size(), 1u);
    EXPECT_EQ(serverBoard->received.size(), 1u);
}

TEST_F(MessageTest, ASnapshotAndTheHandSentWithItAreHandledInTheSameFrame)
{
    // The delay is set after SetUp, so it touches only the two messages below, and 0.2 seconds
    // leaves ample time for them to arrive.
    world.Relay().SetLatency(0.03);
    serverBoard->Say(Target::All, QStringLiteral("snapshot"));
    serverBoard->Say(Target::Player, QStringLiteral("hand"), ana->Session().LocalPlayer());
    world.RunFor(0.2);

    const auto& received = ana->FindBoard()->received;
    ASSERT_THAT(ana->FindBoard()->Texts(), ElementsAre(QStringLiteral("snapshot"), QStringLiteral("hand")));
    // Each entry holds the receiver's frame count at the moment it was handled. Equal counts mean
    // that no frame passed between the snapshot and the hand.
    EXPECT_EQ(received[0].frame, received[1].frame);
}

TEST_F(MessageTest, AJoinerHasTheObjectBeforeItsFirstMessage)
{
    // The server greets each newcomer the moment it hears of it.
    server->heard.onJoined = [this](NetworkSession&, PlayerRef player) {
        // This runs inside the server's OnPlayerJoined callback, as early as the server can
        // address the newcomer.
        serverBoard->Say(Target::Player, QStringLiteral("welcome %1").arg(player.id), player);
    };
    Peer& cy = Started(PeerMode::Client, QStringLiteral("t1"), QStringLiteral("cy"), TableScene);
    world.RunFor(0.2);

    ASSERT_NE(cy.FindBoard(), nullptr);
    EXPECT_THAT(cy.FindBoard()->Texts(), ElementsAre(QStringLiteral("welcome %1").arg(cy.Id())));
    EXPECT_EQ(cy.FindBoard()->spawned, 1);
}

TEST_F(MessageTest, ShutdownSendsWhatIsQueuedFirst)
{
    // Taken before the shutdown, because Id() gives 0 once the session is gone.
    const int anaId = ana->Id();
    ana->FindBoard()->Say(Target::StateAuthority, QStringLiteral("leaving"));
    // The world does not run between Say and Shutdown, so the message has had no frame of its own
    // in which to leave.
    ana->Shutdown();
    world.RunFor(1);

    // This compares an optional with a value. A shutdown that never finished leaves the optional
    // empty, which equals no reason, so the check fails then too.
    EXPECT_EQ(*ana->shutDown, ShutdownReason::Ok);
    EXPECT_THAT(serverBoard->Texts(), ElementsAre(QStringLiteral("leaving")));
    EXPECT_TRUE(server->heard.Has(QStringLiteral("left %1").arg(anaId)));
}

} // namespace
} // namespace Velkaro::Testing
