// The world's backend: devices reach it over HTTP on the virtual clock, sign in through the real
// client, and the relay checks their tokens with it before they join a table server's room.

#include "realtime/SessionFixture.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"

#include <QLocale>

namespace Velkaro::Testing
{
namespace
{

// The helpers wait with world.RunUntil, whose limits are virtual seconds. A helper that runs out
// of time records a test failure and still returns, so a caller has to check what it got before
// building on it.
class WorldTest : public SessionTest
{
protected:
    // A device on the world's backend with a fresh session on it, not started.
    Peer& AddBackendPeer() { return AddPeerOn(world.AddBackendDevice()); }

    // Registers the player and signs in again with the password, both through the device's client, and
    // keeps the sign-in in its session as the login screen does; the signed-in user.
    Backend::AuthUserDto SignUpAndIn(Peer& peer, const QString& username)
    {
        const QString password = QStringLiteral("secret-pass-1");
        auto& client = Backend::BackendClient::Ensure(peer.Runtime());
        // One error slot serves both calls. An error left by Register also ends the wait for Login
        // below, and the failure text then shows that first error.
        std::optional<QString> error;
        bool registered = false;
        client.StartRoutine(client.Register(
            username, username, password, {}, "Android", "1.0", "device-" + username,
            [&](Backend::LoginResponseDto) { registered = true; }, [&](QString e) { error = e; }));
        // The wait ends on either outcome, so this line fails on a timeout alone; the next line
        // tells success from an error.
        EXPECT_TRUE(world.RunUntil([&] { return registered || error; }, 30));
        EXPECT_TRUE(registered) << error.value_or("pending").toStdString();

        std::optional<Backend::LoginResponseDto> signedIn;
        client.StartRoutine(client.Login(
            username, password, [&](Backend::LoginResponseDto r) { signedIn = std::move(r); },
            [&](QString e) { error = e; }));
        EXPECT_TRUE(world.RunUntil([&] { return signedIn || error; }, 30));
        // A login answer may come without a user. The caller then gets a default user with an
        // empty id, which is why the joining test asserts that the id is not empty before it goes
        // on.
        if (!signedIn || !signedIn->user)
        {
            ADD_FAILURE() << "no sign-in: " << error.value_or("no user").toStdString();
            return {};
        }
        // The later join takes its token from this session, so this has to happen before the peer
        // starts.
        App::GameSession::EnsureExists(peer.Runtime()).SetLoginSession(*signedIn->user, signedIn->accessToken);
        return *signedIn->user;
    }

    // A started table server on the backend, in the room.
    Peer& StartedTable(const QString& room)
    {
        Peer& table = AddBackendPeer();
        table.Start(PeerMode::Server, room);
        EXPECT_TRUE(world.RunUntil([&] { return table.started->has_value(); }, 11));
        // has_value comes first so that a timeout is reported as a failure instead of reading an
        // empty optional.
        EXPECT_TRUE(table.started->has_value() && (*table.started)->ok);
        return table;
    }

    // Waits until the start has an outcome, good or bad, and leaves the judgement to the caller.
    // On a timeout it records a failure and gives a default StartResult.
    StartResult JoinedOrRefused(Peer& player, const QString& room)
    {
        player.Start(PeerMode::Client, room);
        EXPECT_TRUE(world.RunUntil([&] { return player.started->has_value(); }, 11));
        return player.started->value_or(StartResult{});
    }
};

TEST_F(WorldTest, APlayerSignedInThroughTheBackendJoinsATableAsTheBackendsUser)
{
    // The table has to be up before the player starts, because a client's join does not create a
    // room.
    Peer& table = StartedTable(QStringLiteral("t1"));
    Peer& samir = AddBackendPeer();
    const Backend::AuthUserDto user = SignUpAndIn(samir, QStringLiteral("Samir"));
    ASSERT_FALSE(user.id.isEmpty());

    const StartResult joined = JoinedOrRefused(samir, QStringLiteral("t1"));
    ASSERT_TRUE(joined.ok) << EnumName(joined.shutdownReason);
    // The player's start can finish before the table has handled the news of it, so the world runs
    // a little longer before the table is asked.
    world.RunFor(0.1);
    EXPECT_TRUE(table.heard.Has(QStringLiteral("joined %1").arg(samir.Id())));
    // Compares the table's view of the player with the id the backend gave at sign-in, so a user
    // name taken from the client's own word would not pass.
    EXPECT_EQ(table.Session().GetPlayerUserId(samir.Session().LocalPlayer()), user.id);
}

TEST_F(WorldTest, ATokenThatTheBackendNeverGaveIsRefused)
{
    StartedTable(QStringLiteral("t1"));
    Peer& samir = AddBackendPeer();
    const Backend::AuthUserDto user = SignUpAndIn(samir, QStringLiteral("Samir"));
    const QString stolen = App::GameSession::EnsureExists(samir.Runtime()).AccessToken();
    // Tokens the backend knows nothing of: a forged one, and one a single character off a real one.
    for (const QString& token : {QStringLiteral("forged-token"), stolen.left(stolen.size() - 1) + u'#'})
    {
        // Each token gets its own device. The session holds the real user beside the false token,
        // so a join granted on the claimed user alone would show up here.
        Peer& stranger = AddBackendPeer();
        App::GameSession::EnsureExists(stranger.Runtime()).SetLoginSession(user, token);
        const StartResult refused = JoinedOrRefused(stranger, QStringLiteral("t1"));
        EXPECT_FALSE(refused.ok) << token.toStdString();
        EXPECT_EQ(refused.shutdownReason, ShutdownReason::Unauthorized) << token.toStdString();
    }
}

TEST_F(WorldTest, TheBackendAnswersOverHttpAsASocketWould)
{
    const QString monitor = QStringLiteral("Bearer ") + LocalRelay::MonitorToken;
    struct Case
    {
        QString url;
        QString authorization;
        Engine::HttpOutcome outcome;
        // 0 where no answer came at all.
        int status;
    };
    // The outcomes divide three ways: Success for an answer of 200, ProtocolError for an answer of
    // 400 or 401, and ConnectionError for a host that nobody serves.
    const std::vector<Case> cases = {
        {QStringLiteral("http://backend.world/"), {}, Engine::HttpOutcome::Success, 200},
        {QStringLiteral("http://backend.world/api/app-version?version_code=1"), {}, Engine::HttpOutcome::Success, 200},
        {QStringLiteral("http://backend.world/api/app-version?version_code=x"),
         {},
         Engine::HttpOutcome::ProtocolError,
         400},
        {QStringLiteral("http://backend.world/me"), {}, Engine::HttpOutcome::ProtocolError, 401},
        {QStringLiteral("http://backend.world/admin/tables/commands/pending?tableKey=t1"), monitor,
         Engine::HttpOutcome::Success, 200},
        {QStringLiteral("http://backend.world/admin/tables/commands/pending?tableKey=t1"),
         QStringLiteral("Bearer other"), Engine::HttpOutcome::ProtocolError, 401},
        {QStringLiteral("http://elsewhere.world/"), {}, Engine::HttpOutcome::ConnectionError, 0},
    };
    Engine::Runtime& device = world.AddBackendDevice().Runtime();
    world.RunFor(7.25); // the backend's clock must follow the virtual one
    for (const Case& c : cases)
    {
        Engine::HttpRequest request{.method = Engine::HttpMethod::Get, .url = c.url};
        if (!c.authorization.isEmpty())
            request.headers.emplace_back("Authorization", c.authorization.toLatin1());
        std::optional<Engine::HttpReply> reply;
        const auto exchange = device.GetHttp()->Send(request, [&](Engine::HttpReply r) { reply = std::move(r); });
        // The answer has to come in a later step, since inside Send the caller does not hold the
        // exchange yet.
        EXPECT_FALSE(reply) << "answered inside Send: " << c.url.toStdString();
        world.RunFor(0.1);
        ASSERT_TRUE(reply) << c.url.toStdString();
        EXPECT_EQ(reply->outcome, c.outcome) << c.url.toStdString();
        EXPECT_EQ(reply->status, c.status) << c.url.toStdString();
        EXPECT_FALSE(exchange->IsPending());
        // Without an answer there is no body, date or content type to check.
        if (c.status == 0)
            continue;
        EXPECT_FALSE(reply->body.isEmpty()) << c.url.toStdString();
        // The C locale keeps the day and month names English on any machine. The text has whole
        // seconds, so the clock must not cross a second between the answer and this reading.
        const QString now =
            QLocale::c().toString(world.EnableBackend().UtcNow(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
        EXPECT_EQ(reply->Date(), now) << c.url.toStdString();
        EXPECT_EQ(reply->Header("content-type"), QStringLiteral("application/json")) << c.url.toStdString();
    }
    // By now 7.25 + 7 x 0.1 = 7.95 virtual seconds have been run. The tolerance of 1 ms covers the
    // rounding of UtcNow to whole milliseconds.
    EXPECT_NEAR(World::UtcAtStart.msecsTo(world.EnableBackend().UtcNow()), world.Time().Now() * 1000, 1);
}

TEST_F(WorldTest, ARequestCancelledBeforeItsAnswerNeverAnswers)
{
    enum class Ending
    {
        Cancel,
        DropHandle,
        DropTransport,
    };
    struct Case
    {
        Ending ending;
        double cancelAfter; // seconds after sending; the backend takes one to answer
    };
    // 0 ends the request before the world has run at all; 0.9 ends it just before the one second
    // of latency is over.
    const std::vector<Case> cases = {
        {Ending::Cancel, 0},       {Ending::Cancel, 0.9},        {Ending::DropHandle, 0},
        {Ending::DropHandle, 0.9}, {Ending::DropTransport, 0.9},
    };
    world.EnableBackend().SetLatency(1);
    for (const Case& c : cases)
    {
        Engine::Runtime& device = world.AddBackendDevice().Runtime();
        int answers = 0;
        std::unique_ptr<Engine::HttpExchange> exchange =
            device.GetHttp()->Send({.method = Engine::HttpMethod::Get, .url = InProcessBackend::BaseUrl + u'/'},
                                   [&](Engine::HttpReply) { ++answers; });
        world.RunFor(c.cancelAfter);
        // The request must still be open here, or the ending would be tried on one already
        // answered.
        ASSERT_TRUE(exchange->IsPending());
        // Cancel leaves the handle in place, reset destroys it, and SetHttp(nullptr) takes the
        // transport away while the handle lives on.
        if (c.ending == Ending::Cancel)
            exchange->Cancel();
        else if (c.ending == Ending::DropHandle)
            exchange.reset();
        else
            device.SetHttp(nullptr);
        // Runs well past the latency, so an answer that was merely late would be counted.
        world.RunFor(3);
        EXPECT_EQ(answers, 0) << int(c.ending) << " after " << c.cancelAfter;
        // The handle is gone after DropHandle; after the other two endings it must report that
        // nothing is pending.
        if (exchange)
        {
            EXPECT_FALSE(exchange->IsPending());
        }
    }
    // The same request, left alone, answers once.
    Engine::Runtime& device = world.AddBackendDevice().Runtime();
    // Shows that three seconds are enough under the same latency, so the zeros above come from the
    // endings and not from too short a wait.
    int answers = 0;
    // The handle is kept although nothing reads it, because dropping it would cancel the request.
    const auto exchange = device.GetHttp()->Send({.method = Engine::HttpMethod::Get, .url = InProcessBackend::BaseUrl},
                                                 [&](Engine::HttpReply) { ++answers; });
    world.RunFor(3);
    EXPECT_EQ(answers, 1);
}

} // namespace
} // namespace Velkaro::Testing
