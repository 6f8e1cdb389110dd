// The production front as deployed: the real nginx with deploy/nginx.conf, ending TLS in front of two
// real relays, which check players' tokens with the local backend. Peers speak the wire over
// QWebSocket, through the front or straight to one relay to see where a room lives.
//
// The test runs deploy/nginx.conf as it is, with these substitutions only, all on the copy:
//   - every "/etc/quenzal/" path (relays.conf, the certificate and key) points into the test's folder;
//   - every "/var/log/nginx/" log file goes to the test's folder too;
//   - "listen 443 ssl;" becomes a free loopback port, and the IPv6 listen line is dropped (the machine
//     may have no IPv6);
//   - the folders where nginx keeps request bodies and proxied replies go to the test's folder, for
//     only root may make them in their default place;
//   - the pid file and "error_log stderr" come on the command line, with "daemon off".
// The "user www-data" line stays: nginx running as root starts its workers as that user, as in
// production; run by another user, it ignores the line.

#include "engine/json/Json.h"
#include "realtime/wire/RelayWire.h"
#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Velkaro::Testing
{
namespace
{

using Realtime::SendTarget;
using Realtime::ShutdownReason;

const QString MonitorToken = QStringLiteral("front-test-monitor-token");

// Serves the event loop until the condition holds, for at most the given wall-clock time.
bool Until(const std::function<bool()>& condition, int milliseconds = 10'000)
{
    return PumpUntil(condition, milliseconds);
}

// nginx on the PATH, or where Debian installs it: the PATH of a user other than root has no sbin.
QString NginxProgram()
{
    const QString name = QStringLiteral("nginx");
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty()
               ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : onPath;
}

// One peer on one WebSocket: says its hello, keeps what the relay sends, reads deliveries, and sends
// a heartbeat every second once it has said hello, as any peer must to keep its link.
class Peer
{
public:
    struct Received
    {
        int sender = 0;
        std::vector<QByteArray> payloads;
    };

    explicit Peer(std::optional<QSslConfiguration> tls = std::nullopt)
    {
        if (tls)
            _socket.setSslConfiguration(*tls);
        QObject::connect(&_socket, &QWebSocket::connected, [this] { _connected = true; });
        QObject::connect(&_socket, &QWebSocket::disconnected, [this] { _closed = true; });
        QObject::connect(&_socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { _texts.push_back(text.toUtf8()); });
        QObject::connect(&_socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& frame) { _frames.push_back(frame); });
        _heartbeats.setInterval(1'000);
        QObject::connect(&_heartbeats, &QTimer::timeout,
                         [this] { _socket.sendTextMessage(QString::fromUtf8(Realtime::Heartbeat())); });
    }

    // Dials the address; false when no WebSocket opened (refused, TLS failed, handshake refused).
    bool Open(const QString& url)
    {
        _socket.open(QUrl(url));
        Until([this] { return _connected || _closed; });
        return _connected && !_closed;
    }

    void Hello(const QString& mode, const QString& token)
    {
        Realtime::HelloRecord hello;
        hello.mode = mode;
        hello.token = token;
        _socket.sendTextMessage(QString::fromUtf8(Engine::WriteJson(hello, Engine::NullText::AsEmpty)));
        _heartbeats.start();
    }

    // The welcome, or none when the relay closed the link instead (AwaitClose() says why).
    std::optional<Realtime::WelcomeRecord> AwaitWelcome()
    {
        std::optional<QByteArray> text = AwaitText(u"welcome");
        if (!text)
            return std::nullopt;
        return Engine::ReadJson<Realtime::WelcomeRecord>(*text);
    }

    std::optional<QByteArray> AwaitText(QStringView type)
    {
        std::optional<QByteArray> found;
        Until([&] {
            while (!found && !_texts.empty())
            {
                if (Realtime::ControlType(_texts.front()) == type)
                    found = _texts.front();
                _texts.pop_front();
            }
            return found.has_value() || _closed;
        });
        return found;
    }

    void Send(SendTarget target, int player, const QByteArray& payload)
    {
        QByteArray bundle;
        EXPECT_TRUE(Realtime::AppendMessage(bundle, target, player, payload));
        _socket.sendBinaryMessage(bundle);
    }

    std::optional<Received> AwaitDelivery()
    {
        Until([this] { return !_frames.empty() || _closed; });
        if (_frames.empty())
            return std::nullopt;
        const QByteArray frame = _frames.front();
        _frames.pop_front();
        const std::optional<Realtime::Delivery> delivery = Realtime::ReadDelivery(frame);
        if (!delivery)
            return std::nullopt;
        Received received{.sender = delivery->sender};
        for (QByteArrayView payload : delivery->payloads)
            received.payloads.push_back(payload.toByteArray());
        return received;
    }

    // Why the relay closed the link, once it has.
    std::optional<ShutdownReason> AwaitClose()
    {
        Until([this] { return _closed; });
        if (!_closed)
            return std::nullopt;
        return Realtime::ShutdownReasonFromName(_socket.closeReason());
    }

    bool Closed() const { return _closed; }

    void Leave()
    {
        _heartbeats.stop();
        if (_closed)
            return;
        _socket.sendTextMessage(QString::fromUtf8(Realtime::Bye()));
        Until([this] { return _closed; }, 2'000);
        _socket.abort();
    }

private:
    QWebSocket _socket;
    QTimer _heartbeats;
    bool _connected = false;
    bool _closed = false;
    std::deque<QByteArray> _texts;
    std::deque<QByteArray> _frames;
};

// nginx with the production file, relays behind it (two, unless a test asks for more), and the local
// backend that checks players' tokens; started anew for each test, so that no test spends another's
// allowance of dials.
class Front : public testing::Test
{
protected:
    struct World
    {
        QTemporaryDir folder;
        ChildProcess backend;
        std::vector<std::unique_ptr<ChildProcess>> relays;
        ChildProcess nginx;
        std::vector<quint16> relayPorts;
        quint16 frontPort = 0;
        QString playerToken;
        QSslConfiguration tls;
        QString failure; // why the world could not be made; empty when it stands

        explicit World(int relayCount)
        {
            failure = Make(relayCount);
            if (!failure.isEmpty())
            {
                failure += QStringLiteral("\nbackend: ") + backend.Output();
                for (const std::unique_ptr<ChildProcess>& relay : relays)
                    failure += QStringLiteral("\nrelay: ") + relay->Output();
                failure += QStringLiteral("\nnginx: ") + nginx.Output();
            }
        }

        // The upstream list names these relays (by index); nginx reads it again, as after an operator's
        // edit and "systemctl reload nginx".
        bool WriteRelays(const std::vector<int>& indices)
        {
            QFile relaysConf(Path(QStringLiteral("relays.conf")));
            if (!relaysConf.open(QIODevice::WriteOnly))
                return false;
            for (int index : indices)
                relaysConf.write(
                    QStringLiteral("server 127.0.0.1:%1 max_fails=0;\n").arg(relayPorts[std::size_t(index)]).toUtf8());
            return true;
        }

        QString Path(const QString& name) const { return folder.filePath(name); }

        QString Make(int relayCount)
        {
            if (!folder.isValid())
                return QStringLiteral("no temporary folder");
            if (QString fault = MakeCertificates(); !fault.isEmpty())
                return fault;

            const quint16 backendPort =
                StartLocalBackend(backend, {QStringLiteral("--data"), Path(QStringLiteral("backend"))},
                                  {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken}}});
            if (backendPort == 0)
                return QStringLiteral("the local backend did not start");
            const QString backendUrl = QStringLiteral("http://127.0.0.1:%1").arg(backendPort);
            playerToken = RegisterAccount(backendUrl, QStringLiteral("front-player")).accessToken;
            if (playerToken.isEmpty())
                return QStringLiteral("no player could register");

            std::vector<int> everyRelay;
            for (int index = 0; index < relayCount; ++index)
            {
                everyRelay.push_back(index);
                ChildProcess& relay = *relays.emplace_back(std::make_unique<ChildProcess>());
                const auto listening =
                    relay.Start(ProgramPath(QStringLiteral("quenzal-relay")),
                                {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--backend"),
                                 backendUrl},
                                {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken}}})
                        ? relay.AwaitOutput(QRegularExpression(
                              QStringLiteral("\\[Relay\\] Listening\\. Address=ws://127\\.0\\.0\\.1:(\\d+)")))
                        : std::nullopt;
                if (!listening)
                    return QStringLiteral("relay %1 did not start").arg(index + 1);
                relayPorts.push_back(quint16(listening->captured(1).toUInt()));
            }
            if (!WriteRelays(everyRelay))
                return QStringLiteral("cannot write relays.conf");

            frontPort = FreePortPair();
            QFile production(QStringLiteral(QUENZAL_SOURCE_DIR "/deploy/nginx.conf"));
            if (!production.open(QIODevice::ReadOnly))
                return QStringLiteral("cannot read deploy/nginx.conf");
            QString configuration = QString::fromUtf8(production.readAll());
            const QString inFolder = folder.path() + QLatin1Char('/');
            const int listens = int(configuration.count(QStringLiteral("listen 443 ssl;")));
            const QString httpBlock = QStringLiteral("\nhttp {\n");
            const int httpBlocks = int(configuration.count(httpBlock));
            QString temporaryFolders;
            for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
                temporaryFolders += QStringLiteral("    %1_temp_path %2%1;\n").arg(QLatin1String(kind), inFolder);
            configuration.replace(QStringLiteral("/etc/quenzal/"), inFolder)
                .replace(QStringLiteral("/var/log/nginx/"), inFolder)
                .replace(QStringLiteral("listen 443 ssl;"), QStringLiteral("listen 127.0.0.1:%1 ssl;").arg(frontPort))
                .remove(QRegularExpression(QStringLiteral("\\n\\s*listen \\[::\\]:443 ssl;")))
                .replace(httpBlock, httpBlock + temporaryFolders);
            if (listens != 1)
                return QStringLiteral("deploy/nginx.conf no longer listens on 443 in one line");
            if (httpBlocks != 1)
                return QStringLiteral("deploy/nginx.conf no longer opens one http block on a line of its own");
            QFile copy(Path(QStringLiteral("nginx.conf")));
            if (!copy.open(QIODevice::WriteOnly))
                return QStringLiteral("cannot write nginx.conf");
            copy.write(configuration.toUtf8());
            copy.close();

            if (!nginx.Start(
                    NginxProgram(),
                    {QStringLiteral("-p"), folder.path(), QStringLiteral("-c"), Path(QStringLiteral("nginx.conf")),
                     QStringLiteral("-g"),
                     QStringLiteral("daemon off; pid %1; error_log stderr;").arg(Path(QStringLiteral("nginx.pid")))}))
                return QStringLiteral("nginx did not start (is it installed?)");
            const bool accepting = Until([this] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, frontPort);
                return probe.waitForConnected(200);
            });
            return accepting ? QString() : QStringLiteral("nginx does not accept connections");
        }

        // A throwaway authority, and the front's certificate for 127.0.0.1 signed by it.
        QString MakeCertificates()
        {
            QDir(folder.path()).mkpath(QStringLiteral("tls"));
            QFile extensions(Path(QStringLiteral("front.ext")));
            if (!extensions.open(QIODevice::WriteOnly))
                return QStringLiteral("cannot write the certificate's extensions");
            extensions.write("basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                             "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1\n");
            extensions.close();
            const QStringList key{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                  QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
            const std::vector<QStringList> steps{
                QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key +
                    QStringList{QStringLiteral("-keyout"), Path(QStringLiteral("ca.key")), QStringLiteral("-out"),
                                Path(QStringLiteral("ca.pem")), QStringLiteral("-subj"),
                                QStringLiteral("/CN=Front Test CA"), QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                QStringList{QStringLiteral("req")} + key +
                    QStringList{QStringLiteral("-keyout"), Path(QStringLiteral("tls/privkey.pem")),
                                QStringLiteral("-out"), Path(QStringLiteral("front.csr")), QStringLiteral("-subj"),
                                QStringLiteral("/CN=127.0.0.1")},
                QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                            Path(QStringLiteral("front.csr")), QStringLiteral("-CA"), Path(QStringLiteral("ca.pem")),
                            QStringLiteral("-CAkey"), Path(QStringLiteral("ca.key")), QStringLiteral("-CAcreateserial"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                            Path(QStringLiteral("front.ext")), QStringLiteral("-out"),
                            Path(QStringLiteral("tls/fullchain.pem"))},
            };
            for (const QStringList& step : steps)
            {
                QProcess openssl;
                openssl.setProcessChannelMode(QProcess::MergedChannels);
                openssl.start(QStringLiteral("openssl"), step);
                if (!openssl.waitForFinished(20'000) || openssl.exitStatus() != QProcess::NormalExit ||
                    openssl.exitCode() != 0)
                    return QStringLiteral("openssl %1 failed: %2")
                        .arg(step.first(), QString::fromUtf8(openssl.readAll()));
            }
            tls = QSslConfiguration::defaultConfiguration();
            tls.setCaCertificates(QSslCertificate::fromPath(Path(QStringLiteral("ca.pem"))));
            return tls.caCertificates().size() == 1 ? QString() : QStringLiteral("the test authority does not load");
        }
    };

    virtual int RelayCount() const { return 2; }

    void SetUp() override
    {
        _world = std::make_unique<World>(RelayCount());
        ASSERT_TRUE(_world->failure.isEmpty()) << _world->failure.toStdString();
    }
    void TearDown() override { _world.reset(); }

    World& Deployed() { return *_world; }

    QString ThroughFront(const QString& room) const
    {
        return QStringLiteral("wss://127.0.0.1:%1/server/%2").arg(_world->frontPort).arg(room);
    }

    QString AtRelay(int index, const QString& room) const
    {
        return QStringLiteral("ws://127.0.0.1:%1/server/%2").arg(_world->relayPorts[std::size_t(index)]).arg(room);
    }

    // The status line of the front's answer to a WebSocket handshake (or a plain request) on that path.
    QByteArray StatusLine(const char* path, bool upgrade, int extraHeaderBytes = 0) const
    {
        QSslSocket socket;
        socket.setSslConfiguration(_world->tls);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), _world->frontPort);
        if (!socket.waitForEncrypted(5'000))
            return "no TLS: " + socket.errorString().toUtf8();
        QByteArray request = QByteArray("GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (upgrade)
            request += "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
        if (extraHeaderBytes > 0)
            request += "X-Padding: " + QByteArray(extraHeaderBytes, 'p') + "\r\n";
        socket.write(request + "\r\n");
        QByteArray reply;
        Until([&] {
            socket.waitForReadyRead(50);
            reply += socket.readAll();
            return reply.contains("\r\n") || socket.state() != QAbstractSocket::ConnectedState;
        });
        return reply.left(reply.indexOf("\r\n"));
    }

    // The relays that hold each room, asked directly: a player dials every relay for every room; a
    // relay that hosts the room welcomes them, any other answers that the room is not found there.
    std::vector<std::vector<int>> HomesOf(const QStringList& rooms)
    {
        const int relays = int(_world->relayPorts.size());
        std::vector<std::unique_ptr<Peer>> probes;
        for (const QString& room : rooms)
            for (int relay = 0; relay < relays; ++relay)
            {
                probes.push_back(std::make_unique<Peer>());
                EXPECT_TRUE(probes.back()->Open(AtRelay(relay, room)));
                probes.back()->Hello(QStringLiteral("client"), _world->playerToken);
            }
        std::vector<std::vector<int>> homes(std::size_t(rooms.size()));
        for (qsizetype room = 0; room < rooms.size(); ++room)
            for (int relay = 0; relay < relays; ++relay)
            {
                Peer& probe = *probes[std::size_t(room * relays + relay)];
                if (probe.AwaitWelcome())
                {
                    homes[std::size_t(room)].push_back(relay);
                    probe.Leave();
                }
                else
                    EXPECT_EQ(probe.AwaitClose(), ShutdownReason::RoomNotFound)
                        << rooms[room].toStdString() << ", relay " << relay;
            }
        return homes;
    }

    // Whether a player who dials the room through the front finds its table server there (true) or
    // is told that the room is not found (false); none when anything else happened.
    std::optional<bool> JoinsThroughFront(const QString& room)
    {
        Peer player(_world->tls);
        if (!player.Open(ThroughFront(room)))
            return std::nullopt;
        player.Hello(QStringLiteral("client"), _world->playerToken);
        if (player.AwaitWelcome())
        {
            player.Leave();
            return true;
        }
        if (player.AwaitClose() == ShutdownReason::RoomNotFound)
            return false;
        return std::nullopt;
    }

    // A table server that opened its room through the front.
    std::unique_ptr<Peer> OpenRoom(const QString& room)
    {
        auto server = std::make_unique<Peer>(_world->tls);
        if (!server->Open(ThroughFront(room)))
            return nullptr;
        server->Hello(QStringLiteral("server"), MonitorToken);
        const std::optional<Realtime::WelcomeRecord> welcome = server->AwaitWelcome();
        return welcome && welcome->room == room ? std::move(server) : nullptr;
    }

private:
    std::unique_ptr<World> _world;
};

TEST_F(Front, EndsTlsWithItsCertificateAndPassesTheWebSocketToARelay)
{
    const std::unique_ptr<Peer> server = OpenRoom(QStringLiteral("tls-room"));
    ASSERT_NE(server, nullptr) << "a table server could not open its room through the front";

    // The same front, dialled without the test authority or without TLS, opens nothing.
    Peer untrusting;
    EXPECT_FALSE(untrusting.Open(ThroughFront(QStringLiteral("tls-room"))));
    Peer plain;
    EXPECT_FALSE(plain.Open(QStringLiteral("ws://127.0.0.1:%1/server/tls-room").arg(Deployed().frontPort)));
    // Nor does a client that offers nothing newer than TLS 1.2.
    QSslConfiguration older = Deployed().tls;
    older.setProtocol(QSsl::TlsV1_2);
    Peer dated(older);
    EXPECT_FALSE(dated.Open(ThroughFront(QStringLiteral("tls-room"))));
    server->Leave();
}

TEST_F(Front, PassesOnlyWebSocketsOfTheTwoSpacesOfRooms)
{
    struct Case
    {
        const char* path;
        bool upgrade;
        int extraHeaderBytes;
        int status;
    };
    const Case cases[] = {
        {"/server/gate-a", true, 0, 101},
        {"/shared/gate-a", true, 0, 101},
        {"/shared/gate%20b", true, 0, 101},
        {"/server/gate-a?token=secret", true, 0, 400},
        {"/server/gate-a?", true, 0, 400},
        {"/tables/gate-a", true, 0, 404},
        {"/server/", true, 0, 404},
        {"/", true, 0, 404},
        {"/server/gate-a", false, 0, 426},
        {"/server/gate-a", true, 6000, 400}, // a header line longer than a WebSocket handshake needs
    };
    for (const Case& test : cases)
    {
        const QByteArray statusLine = StatusLine(test.path, test.upgrade, test.extraHeaderBytes);
        EXPECT_EQ(statusLine.split(' ').value(1).toInt(), test.status)
            << test.path << (test.upgrade ? "" : " (no upgrade)") << ": " << statusLine.toStdString();
    }
}

TEST_F(Front, HoldsBackAnAddressThatDialsTooFast)
{
    // Far more dials at once than the allowance of one address holds: the front passes the
    // allowance's worth to the relays and refuses the rest.
    constexpr int Dials = 80;
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    std::vector<QByteArray> replies(Dials);
    for (int dial = 0; dial < Dials; ++dial)
    {
        auto& socket = sockets.emplace_back(std::make_unique<QSslSocket>());
        socket->setSslConfiguration(Deployed().tls);
        QObject::connect(socket.get(), &QSslSocket::encrypted, [raw = socket.get()] {
            raw->write("GET /server/hurry HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                       "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        });
        QObject::connect(socket.get(), &QSslSocket::readyRead,
                         [raw = socket.get(), &reply = replies[std::size_t(dial)]] { reply += raw->readAll(); });
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), Deployed().frontPort);
    }
    Until([&] { return std::ranges::all_of(replies, [](const QByteArray& reply) { return reply.contains("\r\n"); }); });
    int passed = 0;
    int refused = 0;
    for (const QByteArray& reply : replies)
    {
        const int status = reply.left(reply.indexOf("\r\n")).split(' ').value(1).toInt();
        passed += status == 101 ? 1 : 0;
        refused += status == 429 ? 1 : 0;
    }
    EXPECT_GE(passed, 20);
    EXPECT_GE(refused, 10);
    EXPECT_EQ(passed + refused, Dials);
}

TEST_F(Front, SpreadsRoomsOverTheRelaysAndKeepsEachRoomOnOne)
{
    QStringList rooms;
    std::vector<std::unique_ptr<Peer>> servers;
    for (int index = 0; index < 30; ++index)
    {
        rooms.push_back(QStringLiteral("spread-%1").arg(index));
        servers.push_back(OpenRoom(rooms.back()));
        ASSERT_NE(servers.back(), nullptr) << rooms.back().toStdString() << " did not open through the front";
    }
    const std::vector<std::vector<int>> homes = HomesOf(rooms);
    int hosted[2] = {};
    for (qsizetype room = 0; room < rooms.size(); ++room)
    {
        const std::vector<int>& at = homes[std::size_t(room)];
        ASSERT_EQ(at.size(), 1u) << rooms[room].toStdString() << " lives on " << at.size() << " relays";
        ++hosted[at.front()];
    }
    EXPECT_GT(hosted[0], 0) << "the first relay holds none of the rooms";
    EXPECT_GT(hosted[1], 0) << "the second relay holds none of the rooms";
    for (const std::unique_ptr<Peer>& server : servers)
        server->Leave();
}

// Three relays, one of which the operator takes out of the list.
class FrontOfThree : public Front
{
protected:
    int RelayCount() const override { return 3; }
};

TEST_F(FrontOfThree, MovesOnlyTheRoomsOfARelayThatLeavesTheList)
{
    QStringList rooms;
    std::vector<std::unique_ptr<Peer>> servers;
    for (int index = 0; index < 20; ++index)
    {
        rooms.push_back(QStringLiteral("stay-%1").arg(index));
        servers.push_back(OpenRoom(rooms.back()));
        ASSERT_NE(servers.back(), nullptr) << rooms.back().toStdString() << " did not open through the front";
    }
    std::vector<int> home;
    int hosted[3] = {};
    for (const std::vector<int>& at : HomesOf(rooms))
    {
        ASSERT_EQ(at.size(), 1u);
        home.push_back(at.front());
        ++hosted[at.front()];
    }
    const int leaving = int(std::max_element(std::begin(hosted), std::end(hosted)) - std::begin(hosted));
    std::vector<int> staying;
    for (int relay = 0; relay < 3; ++relay)
        if (relay != leaving)
            staying.push_back(relay);
    ASSERT_TRUE(Deployed().WriteRelays(staying));
    Deployed().nginx.Signal(SIGHUP);

    // Once new dials follow the new list, a room of the leaving relay is sent elsewhere, where its
    // server is not; every other room is still sent to the relay that holds it, with its server.
    const qsizetype moved = qsizetype(std::find(home.begin(), home.end(), leaving) - home.begin());
    ASSERT_TRUE(Until(
        [&] {
            if (JoinsThroughFront(rooms[moved]) == false)
                return true;
            Until([] { return false; }, 200); // a pause between dials, within the allowance of dials
            return false;
        },
        10'000))
        << "nginx kept the old list";
    for (qsizetype room = 0; room < rooms.size(); ++room)
        EXPECT_EQ(JoinsThroughFront(rooms[room]), std::optional(home[std::size_t(room)] != leaving))
            << rooms[room].toStdString() << " was on relay " << home[std::size_t(room)] << "; relay " << leaving
            << " left";

    // The connections made before the reload end soon after it, so that their peers dial again and
    // meet where the new list sends them, rather than keep a moved room on its old relay.
    EXPECT_TRUE(Until([&] { return std::ranges::all_of(servers, [](const auto& server) { return server->Closed(); }); },
                      30'000))
        << "the connections of the old list stay open";
}

TEST_F(Front, BringsEveryPeerOfARoomToItsRelayEachTimeTheyDial)
{
    for (int index = 0; index < 4; ++index)
    {
        const QString room = QStringLiteral("meet-%1").arg(index);
        const std::unique_ptr<Peer> server = OpenRoom(room);
        ASSERT_NE(server, nullptr) << room.toStdString();
        // The player dials twice, as after a lost link; each time it must find the server's room.
        for (int dial = 0; dial < 2; ++dial)
        {
            Peer player(Deployed().tls);
            ASSERT_TRUE(player.Open(ThroughFront(room))) << room.toStdString();
            player.Hello(QStringLiteral("client"), Deployed().playerToken);
            const std::optional<Realtime::WelcomeRecord> welcome = player.AwaitWelcome();
            ASSERT_TRUE(welcome) << room.toStdString() << ", dial " << dial << ": closed with "
                                 << EnumName(player.AwaitClose().value_or(ShutdownReason::Unreachable));
            ASSERT_TRUE(server->AwaitText(u"joined"));

            const QByteArray question(400, char('a' + index));
            player.Send(SendTarget::StateAuthority, 0, question);
            const std::optional<Peer::Received> asked = server->AwaitDelivery();
            ASSERT_TRUE(asked);
            EXPECT_EQ(asked->sender, welcome->player);
            EXPECT_EQ(asked->payloads, std::vector<QByteArray>{question});

            const QByteArray answer(400, char('A' + index));
            server->Send(SendTarget::Player, welcome->player, answer);
            const std::optional<Peer::Received> answered = player.AwaitDelivery();
            ASSERT_TRUE(answered);
            EXPECT_EQ(answered->sender, 0);
            EXPECT_EQ(answered->payloads, std::vector<QByteArray>{answer});
            player.Leave();
            ASSERT_TRUE(server->AwaitText(u"left"));
        }
        server->Leave();
    }
}

} // namespace
} // namespace Velkaro::Testing
