// The relay on real loopback sockets: its WebSocket server in this process with the real relay logic,
// reached by Qt's WebSocket client and by raw TCP peers that misbehave; then the two programs that run
// it, quenzal-relay and quenzal-local, as child processes.

#include "engine/LoopbackHttpServer.h"
#include "relay/RelayFixture.h"
#include "relay/SocketPeer.h"

#include "relay/socket/BackendTokenVerifier.h"
#include "relay/socket/RelaySocketServer.h"
#include "relay/socket/WebSocketProtocol.h"
#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace Velkaro::Testing
{
namespace
{

using Realtime::CloseCode;
using Realtime::EnumName;
using Relay::BackendTokenVerifier;
using Relay::Identity;

// A payload of the size the game's larger messages have.
QByteArray Payload(char fill, int size = 400)
{
    return QByteArray(size, fill);
}

// Close reasons arrive from the peers as text, so the enum's name is converted to a QString to be
// compared with them.
QString NameOf(ShutdownReason reason)
{
    return QString::fromLatin1(EnumName(reason));
}

// A table server in its room and one player who joined it, both welcomed.
struct Table
{
    // Held by pointer so that OpenTable can return a Table by value while both peers stay where
    // they were built. Null until OpenTable fills them in.
    std::unique_ptr<WebPeer> server;
    std::unique_ptr<WebPeer> player;
    // Stays 0 when the player got no welcome. 0 is also the sender id that the server's own
    // messages carry, so a real player's id must differ from it.
    int playerId = 0;
    QString user; // as the server heard it in "joined"
};

// A message from the player reaches the server stamped with the player's id, and the server's
// answer to that player reaches the player stamped as the server's.
void ExpectRoundTrip(Table& table)
{
    // The 0 stands where a player id would go: a message to the state authority names no player.
    // Both directions use different fill characters, so an echo of the wrong message would not
    // pass.
    table.player->socket.sendBinaryMessage(Bundle(SendTarget::StateAuthority, 0, Payload('p')));
    const std::optional<QByteArray> atServer = table.server->AwaitBinary();
    // A failed ASSERT returns from this function alone, not from the test that called it. It also
    // requires the function to return void.
    ASSERT_TRUE(atServer) << "the server heard nothing";
    const auto up = Realtime::ReadDelivery(*atServer);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->sender, table.playerId);
    ASSERT_EQ(up->payloads.size(), 1u);
    EXPECT_EQ(up->payloads[0], Payload('p'));

    // The server addresses the player by the id from the welcome, so this half also shows that the
    // id given to the player and the id used for routing agree.
    table.server->socket.sendBinaryMessage(Bundle(SendTarget::Player, table.playerId, Payload('s')));
    const std::optional<QByteArray> atPlayer = table.player->AwaitBinary();
    ASSERT_TRUE(atPlayer) << "the player heard nothing";
    const auto down = Realtime::ReadDelivery(*atPlayer);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->sender, 0);
    ASSERT_EQ(down->payloads.size(), 1u);
    EXPECT_EQ(down->payloads[0], Payload('s'));
}

// Opens a server-space room in the order the checks need: the server joins first, so it is present
// to hear "joined" when the player arrives. ASSERT cannot be used in a function that returns a
// value, so a failure is recorded with EXPECT and a partly filled Table comes back, with playerId
// 0 or an empty user.
Table OpenTable(const QString& relayUrl, const QString& room, const QString& monitorToken, const QString& playerToken)
{
    Table table;
    const QUrl url(relayUrl + Realtime::RelayPath({RoomSpace::Server, room}));
    table.server = std::make_unique<WebPeer>(url);
    const auto serverWelcome = table.server->Join(PeerMode::Server, monitorToken);
    EXPECT_TRUE(serverWelcome) << "no welcome for the server of " << room.toStdString();
    table.player = std::make_unique<WebPeer>(url);
    const auto playerWelcome = table.player->Join(PeerMode::Client, playerToken);
    EXPECT_TRUE(playerWelcome) << "no welcome for the player in " << room.toStdString();
    table.playerId = playerWelcome ? playerWelcome->player : 0;
    // Read from the server's side, since the point is which user the relay reported to it and not
    // what the player claimed.
    if (const auto joined = table.server->Await(u"joined"))
        table.user = Engine::ReadJson<Realtime::PlayerEventRecord>(*joined)->user;
    return table;
}

// RelayPath builds the path from the space and the room name, so callers pass the name unencoded,
// spaces included.
QUrl RoomUrl(quint16 port, RoomSpace space, const QString& room)
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port) + Realtime::RelayPath({space, room}));
}

// A raw peer past the handshake, welcomed in a shared room.
std::unique_ptr<RawPeer> RawPlayer(quint16 port, const QString& room)
{
    // Does by hand what WebPeer does through Qt: upgrade, a hello in a text frame (opcode 0x1),
    // then the wait for the welcome. The received bytes are cleared at the end, so what a test
    // reads next is the relay's answer to the test's own bytes.
    auto peer = std::make_unique<RawPeer>(port);
    EXPECT_TRUE(peer->Upgrade(Realtime::RelayPath({RoomSpace::Shared, room}).toUtf8()));
    peer->Send(0x1, HelloText(PeerMode::Shared, QStringLiteral("token-raw")));
    EXPECT_TRUE(PumpUntil([&] { return peer->received.contains("welcome"); }));
    peer->received.clear();
    return peer;
}

// Gives each test a relay of its own, on its own port and in the test's own process and thread of
// events. Nothing moves unless events are pumped, which the waiting helpers do.
class RelayOnSockets : public ::testing::Test
{
protected:
    explicit RelayOnSockets(Relay::SocketOptions options = {})
        : server(Relay::RelayOptions{.monitorToken = MonitorToken, .limits = {}}, verifier, log, options)
    {
        // Port 0 asks the system for a free port, so parallel runs do not collide. Listen returns
        // the port it got, and the URLs are built from that.
        port = server.Listen(QHostAddress::LocalHost, 0);
    }

    QUrl Url(RoomSpace space, const QString& room) const { return RoomUrl(port, space, room); }
    Table Open(const QString& room, const QString& player = QStringLiteral("token-ana"))
    {
        return OpenTable(QStringLiteral("ws://127.0.0.1:%1").arg(port), room, MonitorToken, player);
    }

    // Log and verifier are declared before the server that is built from them. Members are
    // constructed in this order and destroyed in reverse, so both outlive it.
    Engine::Log log;
    FakeVerifier verifier;
    Relay::RelaySocketServer server;
    quint16 port = 0;
};

// The first player of a fresh room gets id 1. The second round trip shows that the first one left
// the connections and their routing in working order.
TEST_F(RelayOnSockets, AServerAndAVerifiedPlayerExchangeMessages)
{
    ASSERT_NE(port, 0);
    Table table = Open(QStringLiteral("Oasis 1"));
    EXPECT_EQ(table.playerId, 1);
    EXPECT_EQ(table.user, u"user-ana"); // the verified user, never the token
    ExpectRoundTrip(table);
    ExpectRoundTrip(table);
}

// Each way of misbehaving ends that connection alone, with its reason in the close frame.
struct Misbehaviour
{
    // One case of the table below: act makes its own connection in the given room, misbehaves, and
    // returns how it was closed, or nothing if no close came.
    const char* what;
    ShutdownReason expected;
    std::function<std::optional<Closing>(quint16 port, const QString& room)> act;
};

// For faults that Qt's client is able to commit: send runs after the welcome, so the close is
// caused by what it sends and not by the hello. If the join itself fails, whatever close has been
// seen so far is returned.
std::optional<Closing> WebPlayerSends(quint16 port, const QString& room, const std::function<void(QWebSocket&)>& send)
{
    WebPeer peer(RoomUrl(port, RoomSpace::Shared, room));
    if (!peer.Join(PeerMode::Shared, QStringLiteral("token-misbehaving")))
        return peer.closed;
    send(peer.socket);
    return peer.AwaitClose();
}

// For faults that Qt's client would not produce, such as broken frames: the bytes go out exactly
// as given, after a proper welcome.
std::optional<Closing> RawPlayerSends(quint16 port, const QString& room, const QByteArray& bytes)
{
    const std::unique_ptr<RawPeer> peer = RawPlayer(port, room);
    peer->Write(bytes);
    return peer->AwaitClose();
}

// The steady table is opened before the first case and used again after each one, so damage that
// spreads beyond the bad connection shows up under the trace of the case that caused it.
TEST_F(RelayOnSockets, EachBadConnectionIsClosedWithItsReasonAndCostsNoOtherRoomAnything)
{
    Table table = Open(QStringLiteral("Steady table"));
    const std::vector<Misbehaviour> cases{
        {"a refused token", ShutdownReason::Unauthorized,
         [](quint16 port, const QString& room) {
             WebPeer peer(RoomUrl(port, RoomSpace::Shared, room));
             EXPECT_FALSE(peer.Join(PeerMode::Shared, QStringLiteral("stolen")));
             return peer.AwaitClose();
         }},
        {"a binary frame over 16 KiB", ShutdownReason::TooLarge,
         [](quint16 port, const QString& room) {
             return WebPlayerSends(port, room, [](QWebSocket& socket) {
                 // One byte over the limit, the smallest size that must be refused.
                 socket.sendBinaryMessage(QByteArray(Realtime::MaxFrameBytes + 1, '\1'));
             });
         }},
        {"a text frame over 2 KiB", ShutdownReason::TooLarge,
         [](quint16 port, const QString& room) {
             return WebPlayerSends(port, room, [](QWebSocket& socket) {
                 // The letter x takes one byte in UTF-8, so the number of characters is also the
                 // number of bytes sent.
                 socket.sendTextMessage(QString(Realtime::MaxControlBytes + 1, u'x'));
             });
         }},
        {"a header that announces a gigabyte and sends none of it", ShutdownReason::TooLarge,
         [](quint16 port, const QString& room) {
             // The header announces 1,073,741,824 bytes with an empty payload. The close has to be
             // decided from the header alone: a relay that waited for the payload first would not
             // answer.
             return RawPlayerSends(port, room, RawPeer::ClientFrame(0x2, {}, true, true, 1ull << 30));
         }},
        {"fragments that add up to more than a text frame may hold", ShutdownReason::TooLarge,
         [](quint16 port, const QString& room) {
             // Each fragment of 1500 bytes fits in the 2048 allowed, but together they make 3000.
             // The limit must therefore be applied to the joined message and not to each frame
             // alone.
             return RawPlayerSends(port, room,
                                   RawPeer::ClientFrame(0x1, QByteArray(1500, ' '), false) +
                                       RawPeer::ClientFrame(0x0, QByteArray(1500, ' '), true));
         }},
        {"an unmasked frame", ShutdownReason::Malformed,
         [](quint16 port, const QString& room) {
             // The last argument leaves out the mask, which the WebSocket protocol demands of
             // clients. The payload is a proper heartbeat, so the missing mask is the one thing
             // wrong.
             return RawPlayerSends(port, room, RawPeer::ClientFrame(0x1, Realtime::Heartbeat(), true, false));
         }},
        {"reserved bits set", ShutdownReason::Malformed,
         [](quint16 port, const QString& room) {
             QByteArray frame = RawPeer::ClientFrame(0x1, Realtime::Heartbeat());
             // 0x40 is the first reserved bit, which has a meaning only if an extension was
             // agreed. A final text frame begins with 0x81, and this turns it into 0xC1.
             frame[0] = char(frame[0] | 0x40);
             return RawPlayerSends(port, room, frame);
         }},
        {"a continuation of no message", ShutdownReason::Malformed,
         [](quint16 port, const QString& room) {
             // Opcode 0x0 continues a message begun earlier, and here none is open.
             return RawPlayerSends(port, room, RawPeer::ClientFrame(0x0, "abc"));
         }},
        {"a fragmented ping", ShutdownReason::Malformed,
         [](quint16 port, const QString& room) {
             // The false clears the final bit. Control frames such as ping (0x9) must come in one
             // piece.
             return RawPlayerSends(port, room, RawPeer::ClientFrame(0x9, "a", false));
         }},
        {"a text frame that is not JSON", ShutdownReason::Malformed,
         [](quint16 port, const QString& room) {
             // The frame itself is well formed, so this one gets past the framing and fails when
             // its text is read.
             return WebPlayerSends(port, room,
                                   [](QWebSocket& socket) { socket.sendTextMessage(QStringLiteral("{{{")); });
         }},
        {"a flood of messages", ShutdownReason::Flood,
         [](quint16 port, const QString& room) {
             // The master of a shared room may send 8000 at once: the flood comes from a second player.
             WebPeer master(RoomUrl(port, RoomSpace::Shared, room));
             // Joins first and stays in scope until the second player has been closed, so the room
             // has its master during the whole flood.
             EXPECT_TRUE(master.Join(PeerMode::Shared, QStringLiteral("token-master")));
             return WebPlayerSends(port, room, [](QWebSocket& socket) {
                 // One bundle holds 20 messages of 100 bytes, about 2 KB and far below the frame
                 // limit. Sent 50 times it makes 1000 messages, so it is their number and not
                 // their size that ends the connection.
                 QByteArray bundle;
                 for (int i = 0; i < 20; ++i)
                     Realtime::AppendMessage(bundle, SendTarget::StateAuthority, 0, Payload('f', 100));
                 for (int i = 0; i < 50; ++i)
                     socket.sendBinaryMessage(bundle);
             });
         }},
    };
    int room = 0;
    for (const Misbehaviour& bad : cases)
    {
        SCOPED_TRACE(bad.what);
        // Each case gets a new room name, so nobody left over from the case before can take part
        // in the next.
        const std::optional<Closing> closing = bad.act(port, QStringLiteral("Room of trouble %1").arg(++room));
        ASSERT_TRUE(closing) << "not closed";
        EXPECT_EQ(closing->reason, NameOf(bad.expected));
        EXPECT_EQ(closing->code, CloseCode(bad.expected));
        ExpectRoundTrip(table);
    }
    // Checked at the end as well, because a close could still have arrived after the last round
    // trip was read.
    EXPECT_FALSE(table.server->closed);
    EXPECT_FALSE(table.player->closed);
}

TEST_F(RelayOnSockets, AConnectionThatNeverSpeaksIsClosedAndAHalfHandshakeIsDropped)
{
    // Finishes the WebSocket handshake but sends no hello, while the raw peer below does not even
    // finish its handshake. The two are stopped at different stages.
    WebPeer silent(Url(RoomSpace::Shared, QStringLiteral("Quiet")));
    ASSERT_TRUE(silent.AwaitConnected());
    RawPeer halfway(port);
    // The blank line that ends an HTTP header is left out, so the request stays incomplete.
    halfway.Write("GET /server/Quiet HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n");

    const std::optional<Closing> closing = silent.AwaitClose(8000);
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->reason, u"HelloTimeout");
    EXPECT_EQ(closing->code, CloseCode(ShutdownReason::HelloTimeout));
    // This peer has been waiting alongside the silent one, so a short further wait is enough. It
    // must get no bytes at all: before the upgrade there is no WebSocket on which to send a close
    // frame.
    EXPECT_TRUE(halfway.AwaitEnd(2000));
    EXPECT_TRUE(halfway.received.isEmpty()) << halfway.received.toStdString();

    Table table = Open(QStringLiteral("After the silence"));
    ExpectRoundTrip(table);
    // The two left are the table's server and player. Waited for and not read once, since sockets
    // are let go as events are handled.
    EXPECT_TRUE(PumpUntil([this] { return server.SocketCount() == 2; }));
}

TEST_F(RelayOnSockets, AReaderThatNeverReadsIsClosedAndTheRelaysMemoryStaysBounded)
{
    Table table = Open(QStringLiteral("Steady table"));
    // Plays the server of a second room and sends to the reader as fast as it can. The steady
    // table in another room shows afterwards whether the relay still serves others.
    WebPeer pusher(Url(RoomSpace::Server, QStringLiteral("Firehose")));
    ASSERT_TRUE(pusher.Join(PeerMode::Server, MonitorToken));
    RawPeer reader(port, 16 * 1024);
    ASSERT_TRUE(reader.Upgrade("/server/Firehose"));
    reader.Send(0x1, HelloText(PeerMode::Client, QStringLiteral("token-slow")));
    ASSERT_TRUE(PumpUntil([&] { return reader.received.contains("welcome"); }));
    ASSERT_TRUE(pusher.Await(u"joined"));
    // Reading stops only after the welcome has arrived and the pusher has heard "joined". Earlier,
    // the pushed data might have found no reader in the room.
    reader.SetReading(false);

    QByteArray bundle;
    // The loop has no body: AppendMessage does the work and returns false once the bundle takes no
    // more, which leaves one bundle as full as messages of this size can make it.
    while (Realtime::AppendMessage(bundle, SendTarget::Others, 0, Payload('z', Realtime::MaxMessageBytes - 8)))
    {
    }
    // Taken once everyone has joined and the bundle is built, so the growth measured later comes
    // from the pushing.
    const qint64 before = ResidentKilobytes();
    constexpr qint64 KB = 1024;
    qint64 pushed = 0;
    bool left = false;
    // The condition also does the pushing: each time it is evaluated it tops up the pusher's
    // queue, and between evaluations the events run that move the data. It ends when the reader
    // has left and more than 12 MiB were pushed, or when the time is up.
    PumpUntil(
        [&] {
            // Relay and pusher share this process, so the pusher's own queue counts in the memory
            // measured. Refilling only below 256 KiB keeps that share small, and the total stops
            // growing at 64 MiB.
            while (pusher.socket.bytesToWrite() < 256 * KB && pushed < 64 * KB * KB)
            {
                pusher.socket.sendBinaryMessage(bundle);
                pushed += bundle.size();
            }
            // Remembered once seen, because pushing may go on for many rounds after the reader has
            // left. The wait of 0 keeps the check from holding up the pushing.
            left = left || pusher.Await(u"left", 0).has_value();
            return left && pushed > 12 * KB * KB;
        },
        20000);
    const qint64 growth = ResidentKilobytes() - before;
    EXPECT_TRUE(left) << "the reader was never let go; pushed " << pushed;
    EXPECT_GT(pushed, 10 * 1024 * 1024);
    // Resident memory is counted in KiB, so 64 * 1024 means 64 MiB.
    EXPECT_LT(growth, 64 * 1024) << "KiB";

    // What the reader finds when it reads at last: whole frames, then the close that says why.
    reader.SetReading(true);
    // The close frame comes behind the data already on its way, so it is found only after the
    // frames before it have been read through.
    const std::optional<Closing> closing = reader.AwaitClose();
    ASSERT_TRUE(closing);
    EXPECT_EQ(closing->reason, u"SlowReader");
    EXPECT_EQ(closing->code, CloseCode(ShutdownReason::SlowReader));
    ExpectRoundTrip(table);
}

TEST_F(RelayOnSockets, FragmentsAreJoinedPingsAnsweredAndAPeersCloseAnswered)
{
    RawPeer peer(port);
    ASSERT_TRUE(peer.Upgrade("/shared/Fragments"));
    const QByteArray hello = HelloText(PeerMode::Shared, QStringLiteral("token-frag"));
    // The hello is cut after ten bytes and a ping is put between the halves, which the protocol
    // allows for control frames. The ping must neither end nor spoil the message being joined.
    peer.Write(RawPeer::ClientFrame(0x1, hello.first(10), false) + RawPeer::ClientFrame(0x9, "are you there") +
               RawPeer::ClientFrame(0x0, hello.sliced(10), true));
    ASSERT_TRUE(PumpUntil([&] { return peer.Frames().size() >= 2; }));
    const std::vector<RawPeer::Frame> frames = peer.Frames();
    // The pong (0xA) comes first and repeats the ping's payload, because the hello is complete
    // only with the third frame and the welcome cannot precede it.
    EXPECT_EQ(frames[0].opcode, 0xA);
    EXPECT_EQ(frames[0].payload, "are you there");
    EXPECT_EQ(frames[1].opcode, 0x1);
    EXPECT_EQ(Realtime::ControlType(frames[1].payload), u"welcome");
    EXPECT_EQ(server.Logic().ConnectionCount(), 1);

    // Drops the pong and the welcome, so that what is read next is the answer to the close.
    peer.received.clear();
    peer.Send(0x8, Relay::WebSocket::ClosePayload(1000, "done"));
    const std::optional<Closing> answer = peer.AwaitClose();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, 1000);
    EXPECT_TRUE(peer.AwaitEnd());
    // The relay's logic and the socket server keep separate counts, and both must return to zero
    // or a closed peer would linger in one of them.
    EXPECT_TRUE(PumpUntil([this] { return server.Logic().ConnectionCount() == 0 && server.SocketCount() == 0; }));
}

TEST_F(RelayOnSockets, ARequestThatIsNoWebSocketUpgradeGetsAPlain400)
{
    // Most entries are a valid request with one thing changed. Note that replace() leaves the text
    // as it is when it finds nothing, so the words searched for must match what RawPeer::Request
    // writes, or the request stays valid and its case fails.
    const std::vector<std::pair<const char*, QByteArray>> requests{
        {"no upgrade headers", "GET /server/a HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"},
        {"a POST", RawPeer::Request("/server/a").replace("GET", "POST")},
        {"another version", RawPeer::Request("/server/a").replace("Version: 13", "Version: 8")},
        {"a key that is no key", RawPeer::Request("/server/a").replace("dGhlIHNhbXBsZSBub25jZQ==", "abc")},
        {"a header over 8 KiB",
         RawPeer::Request("/server/a").replace("Host:", "X-Pad: " + QByteArray(9000, 'x') + "\r\nHost:")},
    };
    for (const auto& [what, request] : requests)
    {
        SCOPED_TRACE(what);
        RawPeer peer(port);
        peer.Write(request);
        EXPECT_TRUE(peer.AwaitEnd());
        // The answer is plain HTTP, since the connection never became a WebSocket, and the relay
        // ends the connection after it.
        EXPECT_TRUE(peer.received.startsWith("HTTP/1.1 400 ")) << peer.received.toStdString();
    }
    EXPECT_TRUE(PumpUntil([this] { return server.SocketCount() == 0; }));
}

TEST(WebSocketHandshake, TheAcceptKeyIsTheSha1OfTheKeyAndTheProtocolsGuid)
{
    // 8192 is the largest header accepted, the same bound that the padded request of 9000 bytes
    // exceeds in the test above.
    const auto handshake = Relay::WebSocket::ReadHandshake(RawPeer::Request("/shared/A%20room"), 8192);
    ASSERT_EQ(handshake.status, Relay::WebSocket::Handshake::Status::Accepted);
    // The target is handed on still percent-encoded; decoding the room name is not the handshake's
    // work.
    EXPECT_EQ(handshake.target, "/shared/A%20room");
    // Key and accept value are the sample pair of RFC 6455, so the result is checked against the
    // standard and not against this implementation.
    EXPECT_EQ(handshake.accept, "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    // Without its last two bytes the request lacks the closing blank line. That must read as "wait
    // for more" and not as a bad request, since TCP may deliver a header in pieces.
    EXPECT_EQ(Relay::WebSocket::ReadHandshake(RawPeer::Request("/a").chopped(2), 8192).status,
              Relay::WebSocket::Handshake::Status::Incomplete);
}

class CappedRelay : public RelayOnSockets
{
protected:
    CappedRelay() : RelayOnSockets(Relay::SocketOptions{.maxConnections = 2}) {}
};

TEST_F(CappedRelay, ConnectionsOverTheCapAreRefused)
{
    // Neither peer sends a handshake at first, so the cap is shown to count connections from the
    // moment they are accepted.
    RawPeer first(port);
    RawPeer second(port);
    // Both must have been counted before the third connects, or the third might take one of the
    // two places.
    ASSERT_TRUE(PumpUntil([this] { return server.SocketCount() == 2; }));
    RawPeer third(port);
    EXPECT_TRUE(third.AwaitEnd());
    // The refusal must not cost those already in: the first peer can still complete its upgrade.
    EXPECT_TRUE(first.Upgrade("/shared/Capped"));
}

TEST(BackendTokenVerifier, ReadsWhoTheTokenIsFromTheBackendsAnswer)
{
    struct Case
    {
        int status;
        QByteArray body;
        Identity::Outcome outcome;
        QString user;
    };
    // Only 401 and 403 refuse the token here. An answer that names no user, be it a blank id, an
    // id in the wrong place, a page of HTML or another status, says nothing about the token and
    // counts as Unavailable.
    const std::vector<Case> cases{
        {200, R"({"user":{"id":"17","username":"ana"},"server_now":""})", Identity::Outcome::Verified, "17"},
        {200, R"({"user":{"id":"  "}})", Identity::Outcome::Unavailable, {}},
        {200, R"({"id":"17"})", Identity::Outcome::Unavailable, {}},
        {200, "<html>", Identity::Outcome::Unavailable, {}},
        {401, R"({"ok":false,"error":"invalid_token"})", Identity::Outcome::Refused, {}},
        {403, {}, Identity::Outcome::Refused, {}},
        {500, {}, Identity::Outcome::Unavailable, {}},
        {302, {}, Identity::Outcome::Unavailable, {}},
        {0, {}, Identity::Outcome::Unavailable, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.body.toStdString());
        // IdentityOf works on status and body alone, so these cases need no network.
        const Identity identity = BackendTokenVerifier::IdentityOf(c.status, c.body);
        EXPECT_EQ(identity.outcome, c.outcome);
        EXPECT_EQ(identity.userId, c.user);
    }
}

// A backend that holds every "/me" until the test answers it; the user is the token itself.
struct HeldBackend
{
    struct Held
    {
        // Becomes null when the socket is deleted, which can happen while the question is held
        // because the asker gave up.
        QPointer<QTcpSocket> socket;
        QByteArray token;
    };

    void AnswerAll()
    {
        // The list is emptied before the first answer goes out. Answers make room for new
        // questions, and those are added to the fresh list and wait for the next call.
        for (const Held& held : std::exchange(waiting, {}))
        {
            if (!held.socket)
                continue;
            held.socket->write(Engine::Testing::Response(200, "OK", R"({"user":{"id":")" + held.token + R"("}})"));
            // Qt sends what is still to be written before it closes the connection, so the answer
            // is not cut off.
            held.socket->disconnectFromHost();
        }
    }

    // Declared before the server whose handler fills it, so it exists first and is destroyed last.
    std::vector<Held> waiting;
    Engine::Testing::LoopbackHttpServer server{
        [this](QTcpSocket& socket, const Engine::Testing::ReceivedRequest& request) {
            // Drops the first seven characters of the header, the length of "Bearer ", and keeps
            // the token: "user-3" is then both the token and the user id sent back.
            waiting.push_back({&socket, request.Header("Authorization").sliced(7)});
        }};
};

TEST(BackendTokenVerifier, ABurstWaitsItsTurnAndAQuestionWhoseWaitRanOutIsNotAsked)
{
    HeldBackend backend;
    BackendTokenVerifier verifier(QUrl(backend.server.Url()), 5);
    // Sized before the first question, three more than may be out at once. The callbacks write
    // into it by index, so it must not be resized while answers are pending.
    std::vector<Identity> answers(BackendTokenVerifier::MaxQuestionsInFlight + 3);
    for (std::size_t index = 0; index < answers.size(); ++index)
        verifier.Verify(QStringLiteral("user-%1").arg(index),
                        [&answers, index](Identity identity) { answers[index] = std::move(identity); });
    const auto answered = [&answers] {
        return std::ranges::count_if(answers, [](const Identity& identity) { return !identity.userId.isEmpty(); });
    };

    // Only so many questions are out at once; the others are asked as answers come.
    PumpUntil([] { return false; }, 150);
    // The pause before this gives a question too many the time to arrive, so an exact count means
    // that the limit held.
    EXPECT_EQ(backend.waiting.size(), std::size_t(BackendTokenVerifier::MaxQuestionsInFlight));
    backend.AnswerAll();
    // The first batch of answers frees places, and exactly the three that were queued come
    // through.
    ASSERT_TRUE(PumpUntil([&] { return backend.waiting.size() == 3; }));
    backend.AnswerAll();
    ASSERT_TRUE(PumpUntil([&] { return answered() == std::ptrdiff_t(answers.size()); }));
    for (std::size_t index = 0; index < answers.size(); ++index)
    {
        EXPECT_EQ(answers[index].outcome, Identity::Outcome::Verified);
        // Each asker must get the answer to its own question, even though the questions were sent
        // in two batches.
        EXPECT_EQ(answers[index].userId, QStringLiteral("user-%1").arg(index));
    }

    // A backend that never answers: the questions out give up when their wait runs out, and the one
    // that waited behind them all that time is answered without being asked.
    BackendTokenVerifier hurried(QUrl(backend.server.Url()), 0.6);
    // The backend has kept the requests of the first part, so the second part is counted as a
    // difference from here.
    const std::size_t asked = backend.server.Requests().size();
    // Optional, so that an answer still to come can be told from one that arrived as Unavailable.
    std::vector<std::optional<Identity>> late(BackendTokenVerifier::MaxQuestionsInFlight + 1);
    for (std::size_t index = 0; index < late.size(); ++index)
        hurried.Verify(QStringLiteral("late-%1").arg(index),
                       [&late, index](Identity identity) { late[index] = identity; });
    ASSERT_TRUE(
        PumpUntil([&] { return std::ranges::all_of(late, [](const auto& answer) { return answer.has_value(); }); }));
    for (const auto& answer : late)
        EXPECT_EQ(answer->outcome, Identity::Outcome::Unavailable);
    // One more was asked of the verifier than reached the backend: the last one's wait ran out in
    // the queue.
    EXPECT_EQ(backend.server.Requests().size() - asked, std::size_t(BackendTokenVerifier::MaxQuestionsInFlight));
}

// ---- The programs

// The project's programs run with the monitor token in their environment.
ChildOptions ProgramOptions()
{
    return {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), QStringLiteral("monitor-of-the-programs")}}};
}

// Returns as soon as the program is started. The caller has to wait for its port before
// connecting.
std::unique_ptr<ChildProcess> StartProgram(const QString& name, const QStringList& arguments)
{
    auto program = std::make_unique<ChildProcess>();
    program->Start(ProgramPath(name), arguments, ProgramOptions());
    return program;
}

// Must stay equal to the value in ProgramOptions: the programs learn the token from their
// environment, and the test's server peer joins with this one.
const QString ProgramMonitorToken = QStringLiteral("monitor-of-the-programs");

TEST(RelayPrograms, QuenzalRelayChecksTokensWithTheBackendAndStopsOnSigterm)
{
    ASSERT_TRUE(QFileInfo::exists(ProgramPath(QStringLiteral("quenzal-relay"))));
    // Declared before the backend that stores its data there, so the directory is removed after
    // the backend object is gone.
    QTemporaryDir data;
    ChildProcess backend;
    const quint16 backendPort = StartLocalBackend(backend, {"--data", data.path()}, ProgramOptions());
    ASSERT_NE(backendPort, 0) << backend.Output().toStdString();
    const QString backendUrl = QStringLiteral("http://127.0.0.1:%1").arg(backendPort);
    const auto relay =
        StartProgram(QStringLiteral("quenzal-relay"), {"--listen", "127.0.0.1:0", "--backend", backendUrl});
    // The relay was started with port 0 and picks a port itself; 0 as the result here means that
    // none was learned.
    const quint16 relayPort = AwaitRelayPort(*relay);
    ASSERT_NE(relayPort, 0) << relay->Output().toStdString();

    const RegisteredAccount account = RegisterAccount(backendUrl, QStringLiteral("samira"));
    ASSERT_FALSE(account.accessToken.isEmpty());
    Table table = OpenTable(QStringLiteral("ws://127.0.0.1:%1").arg(relayPort), QStringLiteral("Program table"),
                            ProgramMonitorToken, account.accessToken);
    // The id was given out by the backend at registration, so the relay can have it only by asking
    // about the token.
    EXPECT_EQ(table.user, account.userId);
    ExpectRoundTrip(table);
    EXPECT_FALSE(relay->Output(1 << 20).contains(account.accessToken)) << "the token was logged";

    relay->Signal(SIGTERM);
    // Both closes are awaited before either is checked, so a missing one does not hide what
    // happened to the other.
    const auto serverClosed = table.server->AwaitClose();
    const auto playerClosed = table.player->AwaitClose();
    ASSERT_TRUE(serverClosed && playerClosed);
    EXPECT_EQ(serverClosed->reason, u"Timeout");
    EXPECT_EQ(playerClosed->reason, u"Timeout");
    // Stopping on the signal must be an orderly end with exit code 0, not a death by the signal.
    EXPECT_TRUE(relay->AwaitExit(0));
}

TEST(RelayPrograms, QuenzalLocalRunsARelayOnTheNextPortThatKnowsItsAccounts)
{
    QTemporaryDir data;
    ChildProcess local;
    const quint16 backendPort = StartLocalBackend(local, {"--data", data.path()}, ProgramOptions());
    ASSERT_NE(backendPort, 0) << local.Output().toStdString();
    // The relay's port is not chosen freely here: with the backend on 8000, for example, it would
    // be 8001.
    ASSERT_EQ(AwaitRelayPort(local), backendPort + 1);

    const RegisteredAccount account =
        RegisterAccount(QStringLiteral("http://127.0.0.1:%1").arg(backendPort), QStringLiteral("yusuf"));
    ASSERT_FALSE(account.accessToken.isEmpty());
    const QString relayUrl = QStringLiteral("ws://127.0.0.1:%1").arg(backendPort + 1);
    Table table = OpenTable(relayUrl, QStringLiteral("Local table"), ProgramMonitorToken, account.accessToken);
    EXPECT_EQ(table.user, account.userId);
    ExpectRoundTrip(table);

    // Aims at the room that is already open, with its name percent-encoded by hand, to show that a
    // running table does not let in a player whose token is unknown.
    WebPeer stranger(QUrl(relayUrl + QStringLiteral("/server/Local%20table")));
    EXPECT_FALSE(stranger.Join(PeerMode::Client, QStringLiteral("not-a-token")));
    // Has to be an ASSERT, since the next check reads the closing through the optional.
    ASSERT_TRUE(stranger.AwaitClose());
    EXPECT_EQ(stranger.closed->reason, u"Unauthorized");
}

} // namespace
} // namespace Velkaro::Testing
