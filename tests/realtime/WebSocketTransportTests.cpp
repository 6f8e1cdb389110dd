// The program's transport against the relay program itself, over loopback sockets on the wall clock.

#include "realtime/SessionFixture.h"
#include "realtime/WebSocketTransport.h"
#include "support/process/ChildProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace Velkaro::Testing
{
namespace
{

const QString RelayMonitorToken = QStringLiteral("socket-monitor");

// quenzal-relay as a child process on a free port, whose players' tokens nobody can check (its
// backend address is a closed port). Gives its address, or empty when it does not listen.
QString StartRelay(ChildProcess& relay)
{
    relay.Start(ProgramPath(QStringLiteral("quenzal-relay")),
                {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--backend"),
                 QStringLiteral("http://127.0.0.1:9")},
                {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), RelayMonitorToken}}});
    const quint16 port = AwaitRelayPort(relay);
    return port ? QStringLiteral("ws://127.0.0.1:%1").arg(port) : QString();
}

// A device on the wall clock whose relay is found in its environment, as in the program.
struct SocketPeer
{
    SocketPeer(const QString& relayUrl, const QString& token)
        : runtime(Engine::RuntimeOptions{.time = &clock, .headless = true})
    {
        runtime.SetEnvironment(Engine::Environment({}, {{QStringLiteral("VKR_RELAY_URL"), relayUrl}}, true));
        Realtime::SetRelayTransport(runtime, std::make_unique<Realtime::WebSocketTransport>(runtime));
        Realtime::SetCredentialSource(runtime, [token](PeerMode) { return token; });
        Realtime::RegisterTemplate(runtime, BoardTemplate, [](Engine::Object& o) { o.AddComponent<Board>(); });
        session = &runtime.CreatePersistentObject(QStringLiteral("VelkaroRunner")).AddComponent<NetworkSession>();
        session->AddCallbacks(&heard);
    }

    Engine::WallTimeSource clock;
    Engine::Runtime runtime;
    NetworkSession* session = nullptr;
    Heard heard;
    std::shared_ptr<std::optional<StartResult>> started = std::make_shared<std::optional<StartResult>>();
    std::shared_ptr<std::optional<ShutdownReason>> shutDown = std::make_shared<std::optional<ShutdownReason>>();
};

bool RunUntil(std::initializer_list<SocketPeer*> peers, const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < milliseconds)
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (SocketPeer* peer : peers)
            peer->runtime.Step();
    }
    return condition();
}

TEST(WebSocketTransport, CarriesASessionThroughTheRelayProgram)
{
    ChildProcess relay;
    const QString url = StartRelay(relay);
    ASSERT_FALSE(url.isEmpty()) << relay.Output().toStdString();

    SocketPeer server(url, RelayMonitorToken);
    server.runtime.Routines().Start(AwaitStart(
        server.session, {.mode = PeerMode::Server, .sessionName = QStringLiteral("free table 1"), .scene = TableScene},
        server.started));
    ASSERT_TRUE(RunUntil(
        {&server}, [&] { return server.started->has_value(); }, 5000));
    EXPECT_TRUE((*server.started)->ok);
    EXPECT_NE(server.session->Spawn(BoardTemplate), nullptr);

    // The relay cannot ask its backend about this player's token, and its close frame says so.
    SocketPeer player(url, QStringLiteral("some-token"));
    player.runtime.Routines().Start(AwaitStart(
        player.session, {.mode = PeerMode::Client, .sessionName = QStringLiteral("free table 1")}, player.started));
    ASSERT_TRUE(RunUntil(
        {&server, &player}, [&] { return player.started->has_value(); }, 15000));
    EXPECT_EQ((*player.started)->shutdownReason, ShutdownReason::BackendUnavailable);

    server.runtime.Routines().Start(AwaitShutdown(server.session, server.shutDown));
    ASSERT_TRUE(RunUntil(
        {&server}, [&] { return server.shutDown->has_value(); }, 2000));
    EXPECT_EQ(*server.shutDown, ShutdownReason::Ok);
    EXPECT_TRUE(server.heard.Has(QStringLiteral("shutdown Ok")));
}

TEST(WebSocketTransport, AStartFailsAsUnreachableWhereNoRelayListens)
{
    SocketPeer player(QStringLiteral("ws://127.0.0.1:9"), QStringLiteral("some-token"));
    player.runtime.Routines().Start(
        AwaitStart(player.session, {.mode = PeerMode::Shared, .sessionName = QStringLiteral("home")}, player.started));
    ASSERT_TRUE(RunUntil(
        {&player}, [&] { return player.started->has_value(); }, 11000));
    EXPECT_EQ((*player.started)->shutdownReason, ShutdownReason::Unreachable);
}

} // namespace
} // namespace Velkaro::Testing
