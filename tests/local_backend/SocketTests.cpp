// The service over a real loopback socket, through the client's own HTTP transport.

#include "engine/core/Random.h"
#include "engine/http/QtHttpTransport.h"
#include "engine/log/Log.h"
#include "local_backend/http/HttpAdapter.h"
#include "local_backend/logic/LocalBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace Velkaro::LocalBackend
{
namespace
{

// Sends one request and waits for its answer by running the event loop, which turns the
// transport's callback into a plain return value. If nothing arrives within 10 seconds, the result
// is a default-constructed reply.
Engine::HttpReply Exchange(Engine::HttpTransport& transport, Engine::HttpRequest request)
{
    std::optional<Engine::HttpReply> reply;
    // The callback writes to a local by reference; an empty reply means that it has not run yet.
    const auto exchange = transport.Send(std::move(request), [&reply](Engine::HttpReply r) { reply = std::move(r); });
    const QDeadlineTimer deadline(10'000);
    // WaitForMoreEvents blocks until an event comes. The 5 ms tick supplies one, so the deadline
    // is checked even when the socket stays silent.
    QTimer tick;
    tick.start(5);
    while (!reply && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return reply.value_or(Engine::HttpReply{});
}

TEST(Socket, ServesRegistrationAndTheWalletOnLoopbackWithADateHeader)
{
    // Folder, random source and log are declared before the backend that uses them, so they are
    // destroyed after it.
    QTemporaryDir folder;
    Engine::Random random{3};
    Engine::Log log;
    Backend backend(
        Options{.dataFolder = folder.path(), .passwordCost = PasswordCost::Least()},
        [] { return QDateTime::currentDateTimeUtc(); }, random, log);
    HttpAdapter server(backend);
    // Port 0 lets the system pick a free port, so test runs side by side do not collide; the real
    // port is returned.
    const quint16 port = server.Listen(0);
    ASSERT_NE(port, 0);
    for (const QTcpServer* listener : server.servers())
        EXPECT_TRUE(listener->serverAddress().isLoopback());
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    Engine::QtHttpTransport transport;

    const Engine::HttpReply registered =
        Exchange(transport, {.method = Engine::HttpMethod::Post,
                             .url = base + "/auth/register",
                             .headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}},
                             .body = R"({"username":"Samir","displayName":"Samir","password":"secret-1","pvnToken":"",)"
                                     R"("platform":"Linux","appVersion":"1.0.0","deviceId":"device-1"})"});
    ASSERT_TRUE(registered.IsSuccess()) << registered.error.toStdString() << registered.Text().toStdString();
    // The header has English day and month names, so it is parsed with the C locale and not the
    // machine's.
    const QDateTime date =
        QLocale::c().toDateTime(registered.Date(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    ASSERT_TRUE(date.isValid()) << registered.Date().toStdString();
    // The quoted GMT is matched as plain text and sets no time zone, so the parsed value counts as
    // local time. Rebuilding it as UTC keeps the machine's offset out of the difference, which may
    // be up to 60 seconds either way.
    EXPECT_LE(std::abs(QDateTime(date.date(), date.time(), Qt::UTC).secsTo(QDateTime::currentDateTimeUtc())), 60);
    const QString token = QJsonDocument::fromJson(registered.body).object()[u"accessToken"].toString();

    // The token from the registration goes into the header. No starting coins were set in the
    // options above, so 100 is the default balance.
    const Engine::HttpReply wallet = Exchange(
        transport, {.url = base + "/wallet?ts=1", .headers = {{"Authorization", "Bearer " + token.toLatin1()}}});
    ASSERT_TRUE(wallet.IsSuccess()) << wallet.error.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(wallet.body).object()[u"balance"].toInteger(), 100);
    EXPECT_FALSE(wallet.Date().isEmpty());

    // Sent without an Authorization header: a refusal must still be a JSON object and carry a
    // date.
    const Engine::HttpReply refused = Exchange(transport, {.url = base + "/me"});
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(QJsonDocument::fromJson(refused.body).object()[u"error"].toString(), "unauthorized");
    EXPECT_FALSE(refused.Date().isEmpty());
}

} // namespace
} // namespace Velkaro::LocalBackend
