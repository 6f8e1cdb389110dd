// The relay's rules on a virtual clock: rooms by exact name, verified players and their ids, the state
// authority, what each message reaches, and every way a connection ends, which costs that connection
// alone.

#include "RelayFixture.h"

namespace Velkaro::Testing
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RelayLogic = RelayFixture;

// ---- Rooms and joining

TEST_F(RelayLogic, PlayersJoinARoomByItsExactNameWhateverItsLobbyOrVisibility)
{
    // The client below names no lobby and is not told that the room is hidden, yet it gets in by
    // the name alone, and its welcome carries the server's settings.
    const Peer server = Server(QStringLiteral("Table 7"),
                               {.players = 3, .lobby = QStringLiteral("gold"), .open = true, .visible = false});
    ASSERT_TRUE(server.welcome);
    // The server is player 0 and also the state authority; players count from 1.
    EXPECT_EQ(server.welcome->player, 0);
    EXPECT_EQ(server.welcome->authority, 0);
    EXPECT_EQ(server.welcome->mode, QStringLiteral("server"));

    const Peer player = Client(QStringLiteral("Table 7"), QStringLiteral("a"));
    ASSERT_TRUE(player.welcome);
    EXPECT_EQ(player.welcome->room, QStringLiteral("Table 7"));
    EXPECT_EQ(player.welcome->player, 1);
    EXPECT_EQ(player.welcome->authority, 0);
    EXPECT_EQ(player.welcome->capacity, 3);
    EXPECT_EQ(player.welcome->lobby, QStringLiteral("gold"));
    EXPECT_FALSE(player.welcome->visible);
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("welcome", "joined 1 user-a"));

    // Differs from the room's name in the case of one letter.
    const Peer otherCase = Client(QStringLiteral("table 7"), QStringLiteral("b"));
    EXPECT_EQ(Closed(otherCase.id), ShutdownReason::RoomNotFound);
}

TEST_F(RelayLogic, AClientNeverMakesARoomNorTroublesTheBackendForAMissingOne)
{
    const Peer player = Client(QStringLiteral("nowhere"), QStringLiteral("a"));
    EXPECT_EQ(Closed(player.id), ShutdownReason::RoomNotFound);
    EXPECT_FALSE(player.welcome);
    EXPECT_EQ(relay->RoomCount(), 0);
    EXPECT_EQ(relay->ConnectionCount(), 0);
    // The room is looked up before the token is checked, so a name that leads nowhere costs the
    // backend nothing.
    EXPECT_EQ(verifier.calls, 0);
}

TEST_F(RelayLogic, ServerRoomsAndSharedRoomsHaveSeparateNames)
{
    // The same name in both spaces must give two rooms, each with its own ids and its own
    // authority.
    const Peer server = Server(QStringLiteral("a"));
    const Peer client = Client(QStringLiteral("a"), QStringLiteral("c"));
    const Peer shared = SharedPlayer(QStringLiteral("a"), QStringLiteral("s"));
    ASSERT_TRUE(shared.welcome);
    EXPECT_EQ(shared.welcome->mode, QStringLiteral("shared"));
    // With no server in the room, the first player gets id 1 and is the authority itself. Its own
    // entry is not in the player list, which is why that list is empty.
    EXPECT_EQ(shared.welcome->player, 1);
    EXPECT_EQ(shared.welcome->authority, 1);
    EXPECT_THAT(shared.welcome->players, IsEmpty());
    EXPECT_EQ(relay->RoomCount(), 2);
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("welcome", "joined 1 user-c"));
    EXPECT_THAT(HeardRecords(client.id), ElementsAre("welcome"));

    Send(client.id, {{SendTarget::StateAuthority, 0, "to-server"}});
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("from 1: to-server"));
    // Had the two rooms been mixed up, the shared player would have heard "joined" or "to-server"
    // after its welcome.
    EXPECT_THAT(HeardRecords(shared.id), ElementsAre("welcome"));
}

TEST_F(RelayLogic, PlayerIdsArePositiveRiseAndAreNeverGivenTwice)
{
    const Peer server = Server(QStringLiteral("t"));
    const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
    const Peer b = Client(QStringLiteral("t"), QStringLiteral("b"));
    // One player is lost and the other says goodbye, so both ways of leaving are shown not to free
    // an id. The counter runs a=1, b=2, b again=3, a again=4.
    relay->Lost(b.id, ShutdownReason::Timeout, now);
    const Peer bAgain = Client(QStringLiteral("t"), QStringLiteral("b"));
    Bye(a.id);
    const Peer aAgain = Client(QStringLiteral("t"), QStringLiteral("a"));

    EXPECT_EQ(a.Player(), 1);
    EXPECT_EQ(b.Player(), 2);
    EXPECT_EQ(bAgain.Player(), 3);
    EXPECT_EQ(aAgain.Player(), 4);
    // A goodbye is answered with a close of Ok, while the lost connection gets no close.
    EXPECT_EQ(Closed(a.id), ShutdownReason::Ok);
    // The list leaves out the receiver and the connections that ended: ids 1 and 2 are gone and 4
    // is the reader.
    EXPECT_THAT(PlayersOf(*aAgain.welcome), ElementsAre(std::pair(3, "user-b")));
    EXPECT_EQ(aAgain.welcome->user, QStringLiteral("user-a")); // the joiner hears who the relay took it for
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("welcome", "joined 1 user-a", "joined 2 user-b", "left 2",
                                                     "joined 3 user-b", "left 1", "joined 4 user-a"));
}

TEST_F(RelayLogic, ARoomTakesNoMoreThanItsPlayerCount)
{
    for (const int capacity : {2, 4})
    {
        const QString room = QStringLiteral("full-%1").arg(capacity);
        Server(room, {.players = capacity});
        // Each player has a different name, because a returning user would replace its old
        // connection instead of filling a place. The server takes no place: with a capacity of 2,
        // ids 1 and 2 get in and the third player is refused.
        for (int i = 0; i < capacity; ++i)
            EXPECT_EQ(Client(room, QStringLiteral("p%1-%2").arg(capacity).arg(i)).Player(), i + 1);
        const Peer extra = Client(room, QStringLiteral("extra-%1").arg(capacity));
        EXPECT_EQ(Closed(extra.id), ShutdownReason::RoomFull) << capacity;
    }
    // Four is accepted above and five is not. The refused hello leaves no room behind, so the
    // count stays at the two rooms of the loop.
    const Peer five = SharedPlayer(QStringLiteral("five"), QStringLiteral("m"), {.players = 5});
    EXPECT_EQ(Closed(five.id), ShutdownReason::Malformed);
    EXPECT_EQ(relay->RoomCount(), 2);
}

TEST_F(RelayLogic, AClosedRoomTakesNoNewcomersButAHiddenOneDoes)
{
    const Peer server = Server(QStringLiteral("t"), {.visible = false});
    // The room is hidden but open, so the name still lets a player in.
    EXPECT_EQ(Client(QStringLiteral("t"), QStringLiteral("a")).Player(), 1);
    // Written as raw JSON, so the spelling of the record is tested and not just a round trip
    // through the program's own writer.
    Text(server.id, R"({"type":"room","open":false,"visible":false})");
    const Peer late = Client(QStringLiteral("t"), QStringLiteral("b"));
    EXPECT_EQ(Closed(late.id), ShutdownReason::RoomClosed);
    Text(server.id, R"({"type":"room","open":true,"visible":false})");
    EXPECT_EQ(Client(QStringLiteral("t"), QStringLiteral("b")).Player(), 2); // the refused one got no id
}

TEST_F(RelayLogic, AUsersNewConnectionReplacesTheOldOneEvenInAFullClosedRoom)
{
    // Both places are taken and the room is then closed, so a newcomer would be refused on two
    // counts. The user who is already inside is let in again because the old connection gives up
    // its place.
    const Peer server = Server(QStringLiteral("t"), {.players = 2});
    const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
    const Peer b = Client(QStringLiteral("t"), QStringLiteral("b"));
    Text(server.id, R"({"type":"room","open":false})");
    Heard(server.id);
    Heard(b.id);

    const Peer aAgain = Client(QStringLiteral("t"), QStringLiteral("a"));
    EXPECT_EQ(Closed(a.id), ShutdownReason::Replaced);
    EXPECT_EQ(aAgain.Player(), 3);
    // The welcome does not list the user's old connection, so the device never sees itself as
    // another player.
    EXPECT_THAT(PlayersOf(*aAgain.welcome), ElementsAre(std::pair(2, "user-b")));
    // The leaving comes before the joining; the other way round, the room would for a moment hold
    // the user twice.
    EXPECT_THAT(HeardRecords(b.id), ElementsAre("left 1", "joined 3 user-a"));
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("left 1", "joined 3 user-a"));
    // The server, b and the new connection of a.
    EXPECT_EQ(relay->ConnectionCount(), 3);

    relay->Lost(a.id, ShutdownReason::Timeout, now); // the old socket's end, reported late
    // The late report names a connection the relay has already let go. It must not take the user's
    // new connection out of the room.
    EXPECT_THAT(HeardRecords(server.id), IsEmpty());
}

// The room passes to the new server with its players and objects. That differs from a server that
// goes without a successor, which ends the room.
TEST_F(RelayLogic, ANewServerReplacesTheOldOneAndKeepsTheRoom)
{
    const Peer old = Server(QStringLiteral("t"));
    const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
    Spawn(old.id, 7, QStringLiteral("Table"));
    Heard(a.id);

    const Peer server = Server(QStringLiteral("t"));
    EXPECT_EQ(Closed(old.id), ShutdownReason::Replaced);
    // The player stays connected through the change and keeps id 1.
    EXPECT_FALSE(Closed(a.id));
    ASSERT_TRUE(server.welcome);
    EXPECT_THAT(PlayersOf(*server.welcome), ElementsAre(std::pair(1, "user-a")));
    EXPECT_THAT(ObjectsOf(*server.welcome), ElementsAre(std::pair(7, "Table")));

    Send(a.id, {{SendTarget::StateAuthority, 0, "bid"}});
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("welcome", "from 1: bid"));
    // The authority is player 0 before and after, so there is nothing to tell the players.
    EXPECT_THAT(HeardRecords(a.id), IsEmpty());
}

// ---- The shared room's master

TEST_F(RelayLogic, WhenTheMasterGoesTheAuthorityMovesToThePlayerLongestInTheRoom)
{
    // The values serve as the index into masterClosed below and as part of the room names, so
    // their order has to match that array.
    enum class Exit
    {
        Lost,
        Bye,
        Replaced
    };
    for (const Exit exit : {Exit::Lost, Exit::Bye, Exit::Replaced})
    {
        // The passes share one relay. A room and users of their own make the ids start at 1 each
        // time.
        const QString room = QStringLiteral("s%1").arg(int(exit));
        const QString prefix = QStringLiteral("%1-").arg(int(exit));
        const Peer master = SharedPlayer(room, prefix + "m");
        const Peer b = SharedPlayer(room, prefix + "b");
        const Peer c = SharedPlayer(room, prefix + "c");
        Heard(b.id);
        Heard(c.id);
        // The third way sends the same user in again, which replaces the master's connection.
        if (exit == Exit::Lost)
            relay->Lost(master.id, ShutdownReason::Timeout, now);
        else if (exit == Exit::Bye)
            Bye(master.id);
        else
            SharedPlayer(room, prefix + "m");
        // The returning master is an ordinary newcomer with id 4; the authority stays with player
        // 2 and does not go back.
        const std::string m = "joined 4 user-" + prefix.toStdString() + "m";
        // The order matters: the players hear who left, then who is in charge, and only then of a
        // newcomer.
        const std::vector<std::string> expected = exit == Exit::Replaced
                                                      ? std::vector<std::string>{"left 1", "authority 2", m}
                                                      : std::vector<std::string>{"left 1", "authority 2"};
        EXPECT_EQ(HeardRecords(b.id), expected) << int(exit);
        EXPECT_EQ(HeardRecords(c.id), expected) << int(exit);
        // A lost link gets no close, a goodbye gets Ok, and a connection that was taken over gets
        // Replaced.
        const std::optional<ShutdownReason> masterClosed[] = {std::nullopt, ShutdownReason::Ok,
                                                              ShutdownReason::Replaced};
        EXPECT_EQ(Closed(master.id), masterClosed[int(exit)]);

        // The new master publishes; ids are kept.
        Send(b.id, {{SendTarget::Others, 0, "snapshot"}});
        EXPECT_THAT(HeardRecords(c.id), ElementsAre("from 2: snapshot"));
        // A message to the state authority follows the role, not the id that held it when the room
        // began.
        Send(c.id, {{SendTarget::StateAuthority, 0, "play"}});
        EXPECT_THAT(HeardRecords(b.id), ElementsAre("from 3: play"));
        const Peer d = SharedPlayer(room, prefix + "d");
        ASSERT_TRUE(d.welcome);
        // Someone who joins after the change learns the present authority from the welcome.
        EXPECT_EQ(d.welcome->authority, 2);
    }
}

TEST_F(RelayLogic, ASharedRoomEndsWithItsLastPlayer)
{
    const Peer a = SharedPlayer(QStringLiteral("s"), QStringLiteral("a"), {.players = 2, .visible = false});
    // Asks for four places but joins a room already set to two; the wish of a later player is not
    // an error and has no effect.
    const Peer b = SharedPlayer(QStringLiteral("s"), QStringLiteral("b"), {.players = 4});
    ASSERT_TRUE(b.welcome);
    EXPECT_EQ(b.welcome->capacity, 2); // the first player set the room
    EXPECT_FALSE(b.welcome->visible);
    // The first player's goodbye leaves the room to b; the room goes when b is lost too.
    Bye(a.id);
    relay->Lost(b.id, ShutdownReason::Timeout, now);
    EXPECT_EQ(relay->RoomCount(), 0);

    const Peer fresh = SharedPlayer(QStringLiteral("s"), QStringLiteral("c"));
    // Ids start again at 1, so they are unique within the life of one room and not across rooms of
    // the same name.
    EXPECT_EQ(fresh.Player(), 1);
    EXPECT_EQ(fresh.welcome->authority, 1);
}

// ---- Messages

TEST_F(RelayLogic, MessagesAreStampedWithTheirSender)
{
    const Peer server = Server(QStringLiteral("t"));
    const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
    const Peer b = Client(QStringLiteral("t"), QStringLiteral("b"));
    Heard(server.id);
    Heard(a.id);
    Heard(b.id);

    Send(b.id, {{SendTarget::StateAuthority, 0, "bid"}});
    // The server is the state authority, so its second message is addressed to itself. Nobody gets
    // it: the server hears nothing but the bid, and the players get nothing but the deal.
    Send(server.id, {{SendTarget::Others, 0, "deal"}, {SendTarget::StateAuthority, 0, "own"}});
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("from 2: bid"));
    EXPECT_THAT(HeardRecords(a.id), ElementsAre("from 0: deal"));
    EXPECT_THAT(HeardRecords(b.id), ElementsAre("from 0: deal"));
}

TEST_F(RelayLogic, OneBundleGivesEachReceiverOneDeliveryOfItsMessagesInOrder)
{
    const Peer server = Server(QStringLiteral("t"));
    const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
    const Peer b = Client(QStringLiteral("t"), QStringLiteral("b"));
    const Peer c = Client(QStringLiteral("t"), QStringLiteral("c"));
    Heard(a.id);
    Heard(b.id);
    Heard(c.id);

    // Traced per receiver: a is player 1 and gets messages 1, 2 and 5; b is player 2 and gets 1, 3
    // and 5; c gets 1 and 5. The message to player 9, who does not exist, is dropped without harm
    // to the sender.
    Send(server.id, {{SendTarget::Others, 0, "snapshot"},
                     {SendTarget::Player, 1, "hand-a"},
                     {SendTarget::Player, 2, "hand-b"},
                     {SendTarget::Player, 9, "nobody"},
                     {SendTarget::Others, 0, "turn"}});
    EXPECT_THAT(HeardRecords(a.id), ElementsAre("from 0: snapshot,hand-a,turn"));
    EXPECT_THAT(HeardRecords(b.id), ElementsAre("from 0: snapshot,hand-b,turn"));
    EXPECT_THAT(HeardRecords(c.id), ElementsAre("from 0: snapshot,turn"));

    // Nothing in this bundle is for a or c, and they must get no frame at all, not an empty
    // delivery.
    Send(server.id, {{SendTarget::Player, 2, "secret"}, {SendTarget::Player, 9, "nobody"}});
    EXPECT_THAT(HeardRecords(a.id), IsEmpty());
    EXPECT_THAT(HeardRecords(b.id), ElementsAre("from 0: secret"));
    EXPECT_THAT(HeardRecords(c.id), IsEmpty());
}

TEST_F(RelayLogic, OnlyTheStateAuthorityMayAddressOthersOrOnePlayer)
{
    // Player 2 is the other player in the server room, where the ids are sender 1 and other 2. In
    // the shared room the ids are authority 1, sender 2 and other 3, so there it is the sender
    // itself, and that is forbidden as well.
    const std::vector<Sent> forged{{SendTarget::Others, 0, "forged"}, {SendTarget::Player, 2, "forged"}};
    for (const Sent& message : forged)
    {
        for (const bool shared : {false, true})
        {
            // Each combination has its own room and users, as the relay is kept through the loops.
            const QString room = QStringLiteral("f%1%2").arg(int(message.target)).arg(shared);
            const QString tag = room + "-";
            const Peer authority = shared ? SharedPlayer(room, tag + "m") : Server(room);
            const Peer sender = shared ? SharedPlayer(room, tag + "a") : Client(room, tag + "a");
            const Peer other = shared ? SharedPlayer(room, tag + "b") : Client(room, tag + "b");
            Heard(authority.id);
            Heard(other.id);

            // The permitted message comes first in the same bundle. The authority hears just the
            // leaving below, so a bundle with one forbidden message is dropped whole and not
            // delivered up to that point.
            Send(sender.id, {{SendTarget::StateAuthority, 0, "fine"}, message});
            EXPECT_EQ(Closed(sender.id), ShutdownReason::Forbidden) << room.toStdString();
            EXPECT_FALSE(Closed(authority.id));
            EXPECT_FALSE(Closed(other.id));
            const int senderId = sender.Player();
            EXPECT_THAT(HeardRecords(other.id), ElementsAre("left " + std::to_string(senderId)));
            EXPECT_THAT(HeardRecords(authority.id), ElementsAre("left " + std::to_string(senderId)));

            // The room goes on working for those who did nothing wrong.
            Send(other.id, {{SendTarget::StateAuthority, 0, "still"}});
            EXPECT_THAT(HeardRecords(authority.id), ElementsAre("from " + std::to_string(other.Player()) + ": still"));
        }
    }
}

TEST_F(RelayLogic, AJoinerLearnsTheRoomsObjectsBeforeAnyMessage)
{
    const Peer server = Server(QStringLiteral("t"));
    const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
    Spawn(server.id, 7, QStringLiteral("Table"));
    Spawn(server.id, 8, QStringLiteral("Hand"));
    Spawn(server.id, 9, QStringLiteral("Chat"));
    // Object 7 exists already, so this changes its template in place. The players are told, and
    // the object keeps its place in the list.
    Spawn(server.id, 7, QStringLiteral("TableV2"));
    Despawn(server.id, 8);
    // Nobody spawned 42. The despawn is ignored: no player hears of it and the server is not
    // closed.
    Despawn(server.id, 42);
    EXPECT_THAT(HeardRecords(a.id), ElementsAre("welcome", "spawn 7 Table", "spawn 8 Hand", "spawn 9 Chat",
                                                "spawn 7 TableV2", "despawn 8"));
    // The server is not told of its own spawns.
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("welcome", "joined 1 user-a"));

    const Peer b = Client(QStringLiteral("t"), QStringLiteral("b"));
    // Sent right after the join, before b has read anything, so the expectation below proves that
    // the welcome with the objects goes out ahead of it.
    Send(server.id, {{SendTarget::Others, 0, "snapshot"}});
    EXPECT_THAT(ObjectsOf(*b.welcome), ElementsAre(std::pair(7, "TableV2"), std::pair(9, "Chat")));
    EXPECT_THAT(HeardRecords(b.id), ElementsAre("welcome", "from 0: snapshot"));
}

// ---- Credentials

TEST_F(RelayLogic, APlayerWhoseTokenIsNotVerifiedIsTurnedAway)
{
    Server(QStringLiteral("t"));
    // A token outside the "token-" pattern is refused by the verifier.
    const Peer refused = Connect(PeerMode::Client, QStringLiteral("t"), QStringLiteral("stolen"));
    const Peer sharedRefused = Connect(PeerMode::Shared, QStringLiteral("s"), QStringLiteral("stolen"));
    // Now a token that would be accepted cannot be checked. The player is still turned away, but
    // with a reason that does not blame the credential.
    verifier.unavailable = true;
    const Peer unchecked = Client(QStringLiteral("t"), QStringLiteral("a"));
    EXPECT_EQ(Closed(refused.id), ShutdownReason::Unauthorized);
    EXPECT_EQ(Closed(sharedRefused.id), ShutdownReason::Unauthorized);
    EXPECT_EQ(Closed(unchecked.id), ShutdownReason::BackendUnavailable);
    // The refused shared player would have been the first in its room, so the count also shows
    // that no room is made before the token is verified.
    EXPECT_EQ(relay->RoomCount(), 1);
}

TEST_F(RelayLogic, AServerNeedsTheMonitorToken)
{
    // The two last cases have no configured token. A plain comparison would let an empty token
    // match an empty setting, so the relay has to refuse every server in that state.
    const struct
    {
        QString configured;
        QString given;
        bool opens;
    } cases[] = {
        {MonitorToken, MonitorToken, true}, {MonitorToken, MonitorToken + "x", false},
        {MonitorToken, QString(), false},   {MonitorToken, Token("a"), false},
        {QString(), QString(), false},      {QString(), MonitorToken, false},
    };
    for (const auto& each : cases)
    {
        Start({.monitorToken = each.configured, .limits = {}});
        const Peer server = Connect(PeerMode::Server, QStringLiteral("t"), each.given);
        // An empty optional here means that the server was not closed and so got its room.
        EXPECT_EQ(Closed(server.id), each.opens ? std::nullopt : std::optional(ShutdownReason::Unauthorized))
            << each.given.toStdString();
        EXPECT_EQ(relay->RoomCount(), each.opens ? 1 : 0);
    }
}

TEST_F(RelayLogic, AnAnswerAfterTheRoomEndedFindsNoRoom)
{
    // The server gets its room all the same, since its token is compared with the configured one
    // and not sent to the verifier.
    verifier.answerLater = true;
    const Peer server = Server(QStringLiteral("t"));
    const Peer gone = Client(QStringLiteral("t"), QStringLiteral("a"));
    const Peer late = Client(QStringLiteral("t"), QStringLiteral("b"));
    // One waiting player is gone before its answer and the other still waits when the room ends,
    // so the answers meet both a missing connection and a missing room.
    relay->Lost(gone.id, ShutdownReason::Timeout, now);
    Bye(server.id);
    verifier.AnswerAll();
    // The answer for a lost connection is dropped; a close here would go to a link that no longer
    // exists.
    EXPECT_FALSE(Closed(gone.id));
    // Waiting players are not in the room yet, so the end of the room does not close them. This
    // one learns of it when its answer comes.
    EXPECT_EQ(Closed(late.id), ShutdownReason::RoomNotFound);
    EXPECT_EQ(relay->RoomCount(), 0);
    EXPECT_EQ(relay->ConnectionCount(), 0);
}

TEST_F(RelayLogic, TheRoomIsCheckedAgainWhenTheBackendAnswers)
{
    verifier.answerLater = true;
    // There is one place and two players are waiting. Both pass the first check because the room
    // is still empty, so the check has to be made again for each answer.
    const Peer server = Server(QStringLiteral("t"), {.players = 1});
    const Peer first = Client(QStringLiteral("t"), QStringLiteral("a"));
    const Peer second = Client(QStringLiteral("t"), QStringLiteral("b"));
    EXPECT_EQ(verifier.calls, 2);
    verifier.AnswerAll();
    // Read again through WelcomeOf, because the welcome in first was taken before the answer came.
    EXPECT_EQ(WelcomeOf(first.id)->player, 1);
    EXPECT_EQ(Closed(second.id), ShutdownReason::RoomFull);

    // Leaves one question open, so that the verifier still holds a callback when the relay is
    // destroyed.
    Client(QStringLiteral("t"), QStringLiteral("c"));
    relay.reset(); // an answer that outlives the relay is dropped
    verifier.AnswerAll();
    // Destroying the relay does not send a close to those who are connected.
    EXPECT_FALSE(Closed(server.id));
}

TEST_F(RelayLogic, ABackendThatNeverAnswersCostsTheWaitingPlayerAloneAfterTenSeconds)
{
    const Peer server = Server(QStringLiteral("t"));
    const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
    // Set after a has joined, so b alone is left waiting.
    verifier.answerLater = true;
    const Peer waiting = Client(QStringLiteral("t"), QStringLiteral("b"));
    const double start = now;
    // Runs at 1, 2 and so on up to 9 seconds. The server and a send heartbeats, since six seconds
    // of silence would end their links and spoil the test.
    for (double t = start + 1; t <= start + 9.5; t += 1)
    {
        RunUntil(t);
        Text(server.id, Realtime::Heartbeat());
        Text(a.id, Realtime::Heartbeat());
    }
    EXPECT_FALSE(Closed(waiting.id)); // silent, but waiting on the backend is no silence
    // The wait ends at ten seconds exactly; the others last spoke one second ago.
    RunUntil(start + 10);
    EXPECT_EQ(Closed(waiting.id), ShutdownReason::BackendUnavailable);
    EXPECT_FALSE(Closed(a.id));
    EXPECT_FALSE(Closed(server.id));
    verifier.AnswerAll(); // too late: ignored
    EXPECT_EQ(relay->ConnectionCount(), 2);
}

TEST_F(RelayLogic, TokensAreNeverLogged)
{
    const Peer server = Server(QStringLiteral("t"));
    Client(QStringLiteral("t"), QStringLiteral("a"));
    // Refusals are included because a line that explains one is where a credential could easily
    // slip in: here a refused player and a refused server.
    Connect(PeerMode::Client, QStringLiteral("t"), QStringLiteral("stolen-credential"));
    Connect(PeerMode::Server, QStringLiteral("t"), QStringLiteral("guessed-monitor"));
    Bye(server.id);
    // Without any log lines the loop below would pass without checking anything.
    ASSERT_FALSE(logLines.empty());
    for (const QString& line : logLines)
    {
        EXPECT_FALSE(line.contains(MonitorToken)) << line.toStdString();
        EXPECT_FALSE(line.contains(u"token-a")) << line.toStdString();
        EXPECT_FALSE(line.contains(u"stolen-credential")) << line.toStdString();
        EXPECT_FALSE(line.contains(u"guessed-monitor")) << line.toStdString();
    }
}

// ---- Bad frames

TEST_F(RelayLogic, WhatDoesNotParseIsMalformedAndWhatIsTooBigIsTooLarge)
{
    const QByteArray player =
        Engine::WriteJson(Realtime::HelloRecord{.mode = QStringLiteral("client"), .token = Token("a")});
    // The last two bytes before the payload give its length, high byte first: 2 x 256 + 1 = 513,
    // which is MaxMessageBytes + 1. The length thus agrees with the payload, and the size is the
    // one thing wrong.
    const QByteArray longMessage =
        QByteArray(5, '\0') + char(0x02) + char(0x01) + QByteArray(Realtime::MaxMessageBytes + 1, 'x'); // 513 bytes
    // Each case opens the path, sends its texts in order and then its binary frame, if it has one.
    // The last thing sent, or the path itself, has to close the connection with the given reason.
    const struct
    {
        const char* what;
        QString path;
        std::vector<QByteArray> texts; // before the binary frame, if any
        std::optional<QByteArray> binary;
        // Decides whether the server should hear the player come and go, or hear nothing of it.
        bool joins; // whether it got into the room first
        ShutdownReason reason;
    } cases[] = {
        {"bad path", QStringLiteral("/lobby/t"), {}, {}, false, ShutdownReason::Malformed},
        {"blank room", QStringLiteral("/server/%20"), {}, {}, false, ShutdownReason::Malformed},
        {"heartbeat first", QStringLiteral("/server/t"), {Realtime::Heartbeat()}, {}, false, ShutdownReason::Malformed},
        {"binary first",
         QStringLiteral("/server/t"),
         {},
         QByteArray("\0\0\0\0\0\0\1x", 8),
         false,
         ShutdownReason::Malformed},
        {"not json", QStringLiteral("/server/t"), {"{\"type\":\"hello\""}, {}, false, ShutdownReason::Malformed},
        {"version 2",
         QStringLiteral("/server/t"),
         {R"({"type":"hello","version":2,"mode":"client","token":"token-a"})"},
         {},
         false,
         ShutdownReason::Malformed},
        {"unknown mode",
         QStringLiteral("/server/t"),
         {R"({"type":"hello","mode":"spectator","token":"token-a"})"},
         {},
         false,
         ShutdownReason::Malformed},
        {"client on shared", QStringLiteral("/shared/t"), {player}, {}, false, ShutdownReason::Malformed},
        {"unknown record",
         QStringLiteral("/server/t"),
         {player, R"({"type":"shout"})"},
         {},
         true,
         ShutdownReason::Malformed},
        {"second hello", QStringLiteral("/server/t"), {player, player}, {}, true, ShutdownReason::Malformed},
        {"typeless record",
         QStringLiteral("/server/t"),
         {player, R"({"open":true})"},
         {},
         true,
         ShutdownReason::Malformed},
        {"garbled bundle",
         QStringLiteral("/server/t"),
         {player},
         QByteArray("\0\0\0\0\0\0\x09"
                    "xy",
                    9),
         true,
         ShutdownReason::Malformed},
        {"bad target",
         QStringLiteral("/server/t"),
         {player},
         QByteArray("\3\0\0\0\0\0\1x", 8),
         true,
         ShutdownReason::Malformed},
        {"empty bundle", QStringLiteral("/server/t"), {player}, QByteArray(), true, ShutdownReason::Malformed},
        {"long text",
         QStringLiteral("/server/t"),
         {player, QByteArray(Realtime::MaxControlBytes + 1, ' ')},
         {},
         true,
         ShutdownReason::TooLarge},
        {"long hello",
         QStringLiteral("/server/t"),
         {QByteArray(Realtime::MaxControlBytes + 1, ' ')},
         {},
         false,
         ShutdownReason::TooLarge},
        {"long frame",
         QStringLiteral("/server/t"),
         {player},
         QByteArray(Realtime::MaxFrameBytes + 1, '\0'),
         true,
         ShutdownReason::TooLarge},
        {"long message", QStringLiteral("/server/t"), {player}, longMessage, true, ShutdownReason::TooLarge},
    };
    for (const auto& each : cases)
    {
        // A new relay for each case makes the ids the same every time: the bystander is player 1
        // and the bad connection, if it joins, player 2.
        Start();
        // Emptied in place, because the relay writes to this same object.
        output = {};
        const Peer server = Server(QStringLiteral("t"));
        const Peer bystander = Client(QStringLiteral("t"), QStringLiteral("b"));
        // Takes the welcome and the bystander's joining out of the lines compared below.
        Heard(server.id);
        const ConnectionId id = Open(each.path);
        for (const QByteArray& text : each.texts)
            Text(id, text);
        if (each.binary)
            Binary(id, *each.binary);
        EXPECT_EQ(Closed(id), each.reason) << each.what;
        EXPECT_FALSE(Closed(server.id)) << each.what;
        // Sent after the bad connection ended, so its arrival shows that the server and the
        // bystander still have their room.
        Send(bystander.id, {{SendTarget::StateAuthority, 0, "alive"}});
        if (each.joins)
            EXPECT_THAT(HeardRecords(server.id), ElementsAre("joined 2 user-a", "left 2", "from 1: alive"))
                << each.what;
        else
            EXPECT_THAT(HeardRecords(server.id), ElementsAre("from 1: alive")) << each.what;
    }
}

TEST_F(RelayLogic, TheStateAuthorityAloneChangesTheRoom)
{
    // Each record is well formed and would be accepted from the authority; the sender's role is
    // the one reason to refuse it. They are raw JSON, as a device could send them.
    const QByteArray records[] = {
        R"({"type":"room","open":false,"visible":false})",
        R"({"type":"spawn","object":5,"template":"Forged"})",
        R"({"type":"despawn","object":1})",
        R"({"type":"kick","player":1})",
    };
    for (const QByteArray& record : records)
    {
        Start();
        output = {};
        const Peer server = Server(QStringLiteral("t"));
        Spawn(server.id, 1, QStringLiteral("Table"));
        const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
        const Peer b = Client(QStringLiteral("t"), QStringLiteral("b"));
        // The sender is player 2, and the kick names player 1, so a kick that took effect would
        // close a and fail the check below.
        Text(b.id, record);
        EXPECT_EQ(Closed(b.id), ShutdownReason::Forbidden) << record.toStdString();
        EXPECT_FALSE(Closed(a.id));
        // That c gets in shows that the room was not closed, and its welcome shows the object list
        // without the forged spawn or despawn.
        const Peer c = Client(QStringLiteral("t"), QStringLiteral("c"));
        ASSERT_TRUE(c.welcome) << record.toStdString();
        EXPECT_THAT(ObjectsOf(*c.welcome), ElementsAre(std::pair(1, "Table")));
    }
}

TEST_F(RelayLogic, SpawnsAreCheckedAndARoomHoldsABoundedNumberOfObjects)
{
    // The cases are an object id of 0, a missing template, a template name one byte too long, and
    // a negative id in a despawn.
    const struct
    {
        QByteArray record;
        ShutdownReason reason;
    } cases[] = {
        {R"({"type":"spawn","object":0,"template":"Table"})", ShutdownReason::Malformed},
        {R"({"type":"spawn","object":3})", ShutdownReason::Malformed},
        {"{\"type\":\"spawn\",\"object\":3,\"template\":\"" + QByteArray(Realtime::MaxTemplateNameBytes + 1, 't') +
             "\"}",
         ShutdownReason::Malformed},
        {R"({"type":"despawn","object":-1})", ShutdownReason::Malformed},
    };
    for (const auto& each : cases)
    {
        // The same room name serves each pass, because the room ended when its server was closed
        // in the pass before.
        const Peer server = Server(QStringLiteral("t"));
        Text(server.id, each.record);
        EXPECT_EQ(Closed(server.id), each.reason) << each.record.toStdString();
    }

    const Peer server = Server(QStringLiteral("t"));
    // Fills the room to its limit exactly, with objects 1 to MaxObjectsPerRoom.
    for (int object = 1; object <= Realtime::MaxObjectsPerRoom; ++object)
        Spawn(server.id, object, QStringLiteral("Seat"));
    Spawn(server.id, 1, QStringLiteral("Seat2")); // the same object: no more room taken
    EXPECT_FALSE(Closed(server.id));
    // One object beyond the limit closes the server itself; the spawn is not just ignored.
    Spawn(server.id, Realtime::MaxObjectsPerRoom + 1, QStringLiteral("Seat"));
    EXPECT_EQ(Closed(server.id), ShutdownReason::TooLarge);
}

// ---- Flood

TEST_F(RelayLogic, APlayerOverItsMessageRateIsClosedForFlood)
{
    const Peer server = Server(QStringLiteral("t"));
    const Peer steady = Client(QStringLiteral("t"), QStringLiteral("a"));
    const Peer flood = Client(QStringLiteral("t"), QStringLiteral("b"));
    // 100 a second holds for ever; a burst of 400 on top of it once.
    for (int second = 0; second < 10; ++second)
    {
        // Ten bundles of ten messages make 100 a second, or 1000 over the ten seconds. The relay
        // counts the messages in a bundle, not the frames.
        for (int i = 0; i < 10; ++i)
        {
            now += 0.1;
            Send(steady.id, {{SendTarget::StateAuthority, 0, "a"},
                             {SendTarget::StateAuthority, 0, "b"},
                             {SendTarget::StateAuthority, 0, "c"},
                             {SendTarget::StateAuthority, 0, "d"},
                             {SendTarget::StateAuthority, 0, "e"},
                             {SendTarget::StateAuthority, 0, "f"},
                             {SendTarget::StateAuthority, 0, "g"},
                             {SendTarget::StateAuthority, 0, "h"},
                             {SendTarget::StateAuthority, 0, "i"},
                             {SendTarget::StateAuthority, 0, "j"}});
        }
        // Keeps the two other links from being dropped for silence while the steady player sends.
        Text(server.id, Realtime::Heartbeat());
        Text(flood.id, Realtime::Heartbeat());
        relay->Tick(now);
    }
    now += 1; // the flooder's bucket is full again
    // now stands still, so nothing is refilled in between. 399 heartbeats and one bundled message
    // use up the 400, which shows that text and binary frames draw on the same allowance; message
    // 401 is one too many.
    for (int i = 0; i < 399; ++i)
        Text(flood.id, Realtime::Heartbeat());
    Send(flood.id, {{SendTarget::StateAuthority, 0, "last"}});
    EXPECT_FALSE(Closed(flood.id));
    Send(flood.id, {{SendTarget::StateAuthority, 0, "over"}});
    EXPECT_EQ(Closed(flood.id), ShutdownReason::Flood);
    EXPECT_FALSE(Closed(steady.id));
    EXPECT_FALSE(Closed(server.id));

    // A table server is not limited.
    QByteArray big;
    // Adds messages until the bundle takes no more, which makes the largest one that may be sent.
    while (Realtime::AppendMessage(big, SendTarget::Others, 0, "x"))
    {
    }
    // Twenty full bundles at one instant, far more than a player's burst allows.
    for (int i = 0; i < 20; ++i)
        Binary(server.id, big);
    EXPECT_FALSE(Closed(server.id));
}

TEST_F(RelayLogic, ASharedMasterMayPublishFasterThanItsPlayers)
{
    const Peer master = SharedPlayer(QStringLiteral("s"), QStringLiteral("m"));
    const Peer player = SharedPlayer(QStringLiteral("s"), QStringLiteral("p"));
    QByteArray thousand;
    // A thousand messages in a single frame, with no time passing: more than twice the burst that
    // a player may send.
    for (int i = 0; i < 1000; ++i)
        Realtime::AppendMessage(thousand, SendTarget::Others, 0, "x");
    Binary(master.id, thousand);
    EXPECT_FALSE(Closed(master.id));
    EXPECT_FALSE(Closed(player.id));

    QByteArray toMaster;
    // One more than the burst of 400, addressed to the authority, which a player may do; the
    // number alone is what closes it.
    for (int i = 0; i < 401; ++i)
        Realtime::AppendMessage(toMaster, SendTarget::StateAuthority, 0, "x");
    Binary(player.id, toMaster);
    EXPECT_EQ(Closed(player.id), ShutdownReason::Flood);
}

// ---- Time

TEST_F(RelayLogic, APeerThatSaysNoHelloWithinFiveSecondsIsClosed)
{
    const ConnectionId quiet = Open(RoomSpace::Server, QStringLiteral("t"));
    // From 100 this runs to 104.5, and the next call to 105, so the limit is met at five seconds
    // exactly and not a tick later.
    RunUntil(now + 4.5);
    EXPECT_FALSE(Closed(quiet));
    RunUntil(now + 0.5);
    EXPECT_EQ(Closed(quiet), ShutdownReason::HelloTimeout);
    // A connection without a hello is in no room, yet it counts until it is closed.
    EXPECT_EQ(relay->ConnectionCount(), 0);
}

TEST_F(RelayLogic, TheRelayHeartbeatsAfterTwoQuietSecondsAndDropsALinkSilentForSix)
{
    const Peer server = Server(QStringLiteral("t"));
    const Peer silent = Client(QStringLiteral("t"), QStringLiteral("a"));
    Heard(server.id);
    Heard(silent.id);
    const double start = now;
    std::vector<double> beats;
    // The bound of ten seconds ends the loop if the relay should fail to drop the link.
    while (!Closed(silent.id) && now < start + 10)
    {
        RunUntil(now + 0.5);
        // Without this the server would fall silent too, and its end would close the player for
        // another cause.
        Text(server.id, Realtime::Heartbeat());
        for (const std::string& line : Heard(silent.id))
            if (line == "heartbeat")
                beats.push_back(now - start);
    }
    // The player hears beats at 2 and 4 seconds. At 6 the link is dropped, and no further beat
    // goes out to it.
    EXPECT_THAT(beats, ElementsAre(2.0, 4.0));
    EXPECT_EQ(Closed(silent.id), ShutdownReason::Timeout);
    // Equality is exact because the clock moves in halves, which a double holds without rounding.
    EXPECT_EQ(now - start, 6.0);
    EXPECT_FALSE(Closed(server.id));
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("left 1"));
}

TEST_F(RelayLogic, ARoomEndsWithItsServer)
{
    enum class End
    {
        Lost,
        Silent,
        Bye,
    };
    // A server that vanishes, whether reported lost or merely silent, gives its players Timeout;
    // one that says goodbye gives them ServerLogic.
    const struct
    {
        End end;
        ShutdownReason players;
    } cases[] = {{End::Lost, ShutdownReason::Timeout},
                 {End::Silent, ShutdownReason::Timeout},
                 {End::Bye, ShutdownReason::ServerLogic}};
    for (const auto& each : cases)
    {
        const QString room = QStringLiteral("t%1").arg(int(each.end));
        const Peer server = Server(room);
        const Peer a = Client(room, room + "a");
        const Peer b = Client(room, room + "b");
        Spawn(server.id, 1, QStringLiteral("Table"));
        if (each.end == End::Lost)
            relay->Lost(server.id, ShutdownReason::Timeout, now);
        else if (each.end == End::Bye)
            Bye(server.id);
        else
            for (const double end = now + Realtime::SilenceSeconds; now < end;)
            {
                // RunUntil moves now, so the loop needs no step of its own. The players speak each
                // second, so the server's silence alone can end the room. In the last pass their
                // heartbeats come after they were closed, and the relay has to ignore frames from
                // connections it has let go.
                RunUntil(now + 1);
                Text(a.id, Realtime::Heartbeat());
                Text(b.id, Realtime::Heartbeat());
            }
        EXPECT_EQ(Closed(a.id), each.players) << int(each.end);
        EXPECT_EQ(Closed(b.id), each.players) << int(each.end);
        EXPECT_EQ(relay->RoomCount(), 0);
        // The players go with the room, and none is left behind as a connection without one.
        EXPECT_EQ(relay->ConnectionCount(), 0);

        // A new server finds an empty room: the old objects went with the old one.
        const Peer again = Server(room);
        EXPECT_THAT(again.welcome->objects, IsEmpty());
        // Ends this room as well, so that the counts start from zero in the next pass.
        Bye(again.id);
    }
}

TEST_F(RelayLogic, AKickedPlayerIsClosedWithServerLogicAndTheOthersHearItLeft)
{
    const Peer server = Server(QStringLiteral("t"));
    const Peer a = Client(QStringLiteral("t"), QStringLiteral("a"));
    const Peer b = Client(QStringLiteral("t"), QStringLiteral("b"));
    Heard(a.id);
    Kick(server.id, 2);
    // No player has id 9. The kick does nothing, and the server stays connected.
    Kick(server.id, 9);
    EXPECT_EQ(Closed(b.id), ShutdownReason::ServerLogic);
    EXPECT_FALSE(Closed(a.id));
    EXPECT_THAT(HeardRecords(a.id), ElementsAre("left 2"));
    // The server hears the leaving of a player it kicked itself, just as it does when a player
    // goes unasked.
    EXPECT_THAT(HeardRecords(server.id), ElementsAre("welcome", "joined 1 user-a", "joined 2 user-b", "left 2"));
}

TEST_F(RelayLogic, AServerThatOpensItsRoomAgainKeepsIdsRising)
{
    const Peer first = Server(QStringLiteral("t"));
    Client(QStringLiteral("t"), QStringLiteral("a"));
    Client(QStringLiteral("t"), QStringLiteral("b"));
    // The room ends, and the relay's count of ids given goes with it. Ids 1 and 2 were used, so a
    // new room left to itself would give them again.
    relay->Lost(first.id, ShutdownReason::Timeout, now);
    ASSERT_EQ(relay->RoomCount(), 0);

    // The server says where the ids should go on: 3 is the first one not yet used.
    const Peer reopened = Server(QStringLiteral("t"), {.firstPlayer = 3});
    EXPECT_EQ(Client(QStringLiteral("t"), QStringLiteral("a")).Player(), 3);

    // Here the room still exists and its next id is 4. The greater of the two counts, so b gets 4
    // and not 1.
    Server(QStringLiteral("t"), {.firstPlayer = 1}); // a lower first id never lowers the next one
    EXPECT_EQ(Closed(reopened.id), ShutdownReason::Replaced);
    EXPECT_EQ(Client(QStringLiteral("t"), QStringLiteral("b")).Player(), 4);
}

TEST_F(RelayLogic, ABadConnectionInOneRoomLeavesAnotherRoomWorking)
{
    const Peer serverA = Server(QStringLiteral("a"));
    const Peer playerA = Client(QStringLiteral("a"), QStringLiteral("pa"));
    const Peer badA = Client(QStringLiteral("a"), QStringLiteral("bad"));
    const Peer master = SharedPlayer(QStringLiteral("b"), QStringLiteral("m"));
    const Peer playerB = SharedPlayer(QStringLiteral("b"), QStringLiteral("pb"));
    Heard(serverA.id);
    Heard(master.id);
    Heard(playerB.id);

    // The length says five bytes and two follow. The size 9 is given because the zeros would
    // otherwise end the string at its start.
    Binary(badA.id, QByteArray("\0\0\0\0\0\0\5"
                               "ab",
                               9));
    EXPECT_EQ(Closed(badA.id), ShutdownReason::Malformed);
    // The other room is in use after the bad frame, and both directions are tried: the master to
    // its player and the player to its master.
    Send(master.id, {{SendTarget::Others, 0, "go"}});
    Send(playerB.id, {{SendTarget::StateAuthority, 0, "ok"}});
    Send(playerA.id, {{SendTarget::StateAuthority, 0, "ok"}});
    EXPECT_THAT(HeardRecords(playerB.id), ElementsAre("from 1: go"));
    EXPECT_THAT(HeardRecords(master.id), ElementsAre("from 2: ok"));
    // The bad player's own room loses that player and carries on with the message of the other.
    EXPECT_THAT(HeardRecords(serverA.id), ElementsAre("left 2", "from 1: ok"));
    EXPECT_EQ(relay->RoomCount(), 2);
    // Five connections were opened and one was closed.
    EXPECT_EQ(relay->ConnectionCount(), 4);
}

} // namespace
} // namespace Velkaro::Testing
