/*
 * Drives the HTTP transport over real loopback sockets and checks the outcome, status, body and
 * error text it reports. Many tests pair a scripted server with a transport and send through a
 * helper that turns the event loop until the callback has run. Those about cancelling, lifetime
 * and the timing of callbacks call Send themselves and hold the exchange handle, because dropping
 * it cancels the exchange. Replies are collected in a list, so that a missing or a second callback
 * shows in its size.
 */
#include "engine/http/QtHttpTransport.h"

#include "engine/EventLoop.h"
#include "engine/LoopbackHttpServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace Velkaro::Engine
{
namespace
{

using namespace std::chrono_literals;
using Testing::LoopbackHttpServer;
using Testing::ReceivedRequest;
using Testing::Response;
using Testing::RunEventsFor;
using Testing::RunEventsUntil;

// The replies that one exchange delivered.
struct Outcome
{
    std::vector<HttpReply> replies;

    // The callback captures this, so the Outcome must outlive each exchange that may still deliver
    // to it.
    HttpTransport::Done Done()
    {
        return [this](HttpReply reply) { replies.push_back(std::move(reply)); };
    }
};

// When no reply comes within 10 s the expectation fails and a default HttpReply is returned, so
// the caller's checks run on without reading from an empty vector.
HttpReply SendAndWait(HttpTransport& transport, HttpRequest request)
{
    Outcome outcome;
    // The handle has to be kept while waiting. It is declared after outcome and so destroyed
    // before it, which keeps the callback's target alive.
    const auto exchange = transport.Send(std::move(request), outcome.Done());
    EXPECT_TRUE(RunEventsUntil([&] { return !outcome.replies.empty(); }, 10s));
    EXPECT_FALSE(exchange->IsPending());
    return outcome.replies.empty() ? HttpReply{} : outcome.replies.front();
}

HttpRequest Get(const QString& url, int timeoutSeconds = HttpRequest::DefaultTimeoutSeconds)
{
    return HttpRequest{.method = HttpMethod::Get, .url = url, .timeoutSeconds = timeoutSeconds};
}

// Answers after the given time.
LoopbackHttpServer::Answer Late(std::chrono::milliseconds delay)
{
    return [delay](QTcpSocket& socket, const ReceivedRequest&) {
        // The socket is the timer's context object: if it is destroyed before the delay is over,
        // the lambda that refers to it does not run.
        QTimer::singleShot(delay, &socket, [&socket] {
            socket.write(Response(200, "OK", "late"));
            socket.disconnectFromHost();
        });
    };
}

TEST(QtHttpTransport, APostGoesOutAsFormedAndItsReplyCarriesStatusBodyAndDate)
{
    // The bytes begin with a UTF-8 byte order mark. The reply's body must keep it, while Text() is
    // expected to give the JSON without it.
    const QByteArray body = "\xEF\xBB\xBF{\"name\":\"\xD8\xB3\xD8\xA7\xD9\x85\xD9\x8A\"}";
    LoopbackHttpServer server(
        LoopbackHttpServer::Replying(Response(201, "Created", body, "Date: Sun, 01 Mar 2026 18:00:00 GMT\r\n")));
    QtHttpTransport transport;

    const HttpReply reply = SendAndWait(transport, HttpRequest{
                                                       .method = HttpMethod::Post,
                                                       .url = server.Url(u"/auth/login?next=%2F"),
                                                       .headers = {{"Content-Type", "application/json"},
                                                                   {"Accept", "application/json"},
                                                                   {"Authorization", "Bearer abc"}},
                                                       .body = "{\"password\":\"x\"}",
                                                   });

    ASSERT_EQ(server.Requests().size(), 1u);
    const ReceivedRequest& sent = server.Requests().front();
    EXPECT_EQ(sent.method, "POST");
    // Compared in its raw form: the %2F must not turn into a slash on the way.
    EXPECT_EQ(sent.target, "/auth/login?next=%2F");
    EXPECT_EQ(sent.Header("Content-Type"), "application/json");
    EXPECT_EQ(sent.Header("Authorization"), "Bearer abc");
    EXPECT_EQ(sent.body, "{\"password\":\"x\"}");

    EXPECT_EQ(reply.outcome, HttpOutcome::Success);
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body, body);
    EXPECT_EQ(reply.Text(), QString::fromUtf8("{\"name\":\"سامي\"}"));
    EXPECT_EQ(reply.Date(), "Sun, 01 Mar 2026 18:00:00 GMT");
    EXPECT_TRUE(reply.error.isEmpty());
}

TEST(QtHttpTransport, AnErrorStatusIsAProtocolErrorThatKeepsTheStatusAndTheBody)
{
    struct Case
    {
        int status;
        QByteArray reason;
        QByteArray body;
        QString error;
    };
    // The body of the 404 row holds a message of its own, which shows that the error text is made
    // from the status and reason and not from the body.
    for (const Case& row : {Case{404, "Not Found", "{\"error\":\"no such table\"}", "HTTP 404 Not Found"},
                            Case{503, "Service Unavailable", "", "HTTP 503 Service Unavailable"}})
    {
        SCOPED_TRACE(row.status);
        LoopbackHttpServer server(LoopbackHttpServer::Replying(Response(row.status, row.reason, row.body)));
        QtHttpTransport transport;

        const HttpReply reply = SendAndWait(transport, Get(server.Url(u"/tables/7")));

        EXPECT_EQ(reply.outcome, HttpOutcome::ProtocolError);
        EXPECT_EQ(reply.status, row.status);
        EXPECT_EQ(reply.body, row.body);
        EXPECT_EQ(reply.error, row.error);
    }
}

TEST(QtHttpTransport, ARefusedConnectionIsAConnectionErrorWithoutStatus)
{
    quint16 closedPort = 0;
    {
        // The system gives the probe a free port, and the end of this block closes it again. That
        // yields a port number on which nothing listens, without fixing one in the test.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    QtHttpTransport transport;

    const HttpReply reply = SendAndWait(transport, Get(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));

    EXPECT_EQ(reply.outcome, HttpOutcome::ConnectionError);
    // No status line was ever received, so the status stays 0; the error text depends on the
    // system and is only checked for being there.
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.body.isEmpty());
    EXPECT_FALSE(reply.error.isEmpty());
}

TEST(QtHttpTransport, TheTimeOutCoversTheWholeExchangeEvenWhileBytesKeepComing)
{
    const LoopbackHttpServer::Answer silent = [](QTcpSocket&, const ReceivedRequest&) {};
    // Sends the headers at once and then a byte every 50 ms, about 20 in the second allowed, out
    // of 100000 declared. A time-out that started again with each byte would not fire here.
    const LoopbackHttpServer::Answer trickling = [](QTcpSocket& socket, const ReceivedRequest&) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        // The timer is a child of the socket, so the drip ends when the socket is destroyed.
        auto* drip = new QTimer(&socket);
        QObject::connect(drip, &QTimer::timeout, &socket, [&socket] { socket.write("x"); });
        drip->start(50ms);
    };
    for (const auto& answer : {silent, trickling})
    {
        LoopbackHttpServer server(answer);
        QtHttpTransport transport;
        QElapsedTimer elapsed;
        elapsed.start();

        const HttpReply reply = SendAndWait(transport, Get(server.Url(), 1));

        EXPECT_EQ(reply.outcome, HttpOutcome::ConnectionError);
        // The trickling server did send a 200, yet an exchange that timed out reports no status.
        EXPECT_EQ(reply.status, 0);
        EXPECT_EQ(reply.error, "Request timed out after 1 s");
        // The lower bound leaves some slack for a coarse timer. The upper one stays far below the
        // 10 s of SendAndWait, so it is the transport's own time-out that ended the wait.
        EXPECT_GE(elapsed.elapsed(), 900);
        EXPECT_LT(elapsed.elapsed(), 3000);
    }
}

TEST(QtHttpTransport, AReplyOverTheSizeCapIsADataProcessingError)
{
    const QByteArray big(4096, 'x');
    QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    // Chunk sizes are hexadecimal: 200 is 512 bytes, and eight of them make the same 4096 bytes as
    // the other reply, four times the cap.
    for (int chunk = 0; chunk < 8; ++chunk)
        chunked += "200\r\n" + QByteArray(512, 'x') + "\r\n";
    chunked += "0\r\n\r\n";
    // One reply declares its length up front, the other does not.
    for (const QByteArray& response : {Response(200, "OK", big), chunked})
    {
        LoopbackHttpServer server(LoopbackHttpServer::Replying(response));
        QtHttpTransport transport(QtHttpTransport::Options{.maxReplyBytes = 1024});

        const HttpReply reply = SendAndWait(transport, Get(server.Url()));

        EXPECT_EQ(reply.outcome, HttpOutcome::DataProcessingError);
        // The status arrived before the cap was passed and is kept; the part of the body already
        // read is not handed over.
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.body.isEmpty());
        EXPECT_EQ(reply.error, "Reply larger than 1024 bytes");
    }
}

TEST(QtHttpTransport, ARedirectIsFollowedOnlyWithinTheSameOrigin)
{
    LoopbackHttpServer elsewhere(LoopbackHttpServer::Replying(Response(200, "OK", "elsewhere")));
    const QString elsewhereUrl = elsewhere.Url(u"/landing");
    LoopbackHttpServer server([&](QTcpSocket& socket, const ReceivedRequest& request) {
        if (request.target == "/here")
            socket.write(Response(200, "OK", "here"));
        else
        {
            // The redirect within the origin is a relative path, which has to be resolved against
            // the request's URL; the other one is a full URL.
            const QByteArray location = request.target == "/to-here" ? "/here" : elsewhereUrl.toUtf8();
            socket.write(Response(302, "Found", "", "Location: " + location + "\r\n"));
        }
        socket.disconnectFromHost();
    });
    QtHttpTransport transport;

    const HttpReply followed = SendAndWait(transport, Get(server.Url(u"/to-here")));
    EXPECT_EQ(followed.outcome, HttpOutcome::Success);
    EXPECT_EQ(followed.body, "here");

    const HttpReply refused = SendAndWait(transport, Get(server.Url(u"/to-elsewhere")));
    EXPECT_EQ(refused.outcome, HttpOutcome::ConnectionError);
    // The reply that carries the refusal still shows the status of the redirect itself.
    EXPECT_EQ(refused.status, 302);
    EXPECT_EQ(refused.error, "Redirect to another origin refused");
    // The refusal must come before a request is sent, so the other server has seen nothing.
    EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST(QtHttpTransport, DoneRunsFromTheEventLoopNeverInsideSend)
{
    LoopbackHttpServer server(LoopbackHttpServer::Replying(Response(200, "OK", "")));
    QtHttpTransport transport;
    // The last two URLs cannot be sent over HTTP. Such an early failure must also be delivered
    // through the event loop, so that the caller holds the handle before the callback runs.
    for (const QString& url : {server.Url(), QStringLiteral("not a url"), QStringLiteral("file:///etc/passwd")})
    {
        SCOPED_TRACE(url.toStdString());
        Outcome outcome;
        const auto exchange = transport.Send(Get(url), outcome.Done());
        EXPECT_TRUE(outcome.replies.empty());
        EXPECT_TRUE(exchange->IsPending());

        EXPECT_TRUE(RunEventsUntil([&] { return !outcome.replies.empty(); }, 5s));
        // Turns the loop a little longer, so that a second callback would have time to show.
        RunEventsFor(50ms);
        EXPECT_EQ(outcome.replies.size(), 1u);
    }
}

TEST(QtHttpTransport, ACancelledOrDroppedExchangeNeverCallsBack)
{
    LoopbackHttpServer server(Late(100ms));
    QtHttpTransport transport;
    Outcome cancelled;
    Outcome dropped;

    auto exchange = transport.Send(Get(server.Url()), cancelled.Done());
    // The returned handle is destroyed at once, which must cancel the exchange just as Cancel()
    // does.
    transport.Send(Get(server.Url()), dropped.Done()).reset();
    // Waits until the server has a request, so that Cancel() comes while the answer is still held
    // back for 100 ms.
    ASSERT_TRUE(RunEventsUntil([&] { return !server.Requests().empty(); }, 5s));
    exchange->Cancel();
    // Well past the 100 ms delay, so a reply that slipped through would have been delivered by
    // now.
    RunEventsFor(400ms);

    EXPECT_TRUE(cancelled.replies.empty());
    EXPECT_TRUE(dropped.replies.empty());
    EXPECT_FALSE(exchange->IsPending());
    EXPECT_EQ(transport.PendingCount(), 0u);
}

TEST(QtHttpTransport, AReplyWaitingForItsTurnIsStillCancelled)
{
    QtHttpTransport transport;
    Outcome outcome;
    // The first callback reaches this by reference, so it must be filled before that callback
    // runs. It is, because the loop turns only after both calls to Send.
    std::unique_ptr<HttpExchange> second;

    // Both replies are posted at once; the first one's done cancels the second.
    auto first = transport.Send(Get(QStringLiteral("bad url")), [&](HttpReply) { second->Cancel(); });
    second = transport.Send(Get(QStringLiteral("bad url")), outcome.Done());
    RunEventsFor(200ms);

    EXPECT_TRUE(outcome.replies.empty());
}

TEST(QtHttpTransport, DestroyingTheTransportWithExchangesInFlightIsSafe)
{
    LoopbackHttpServer server(Late(100ms));
    auto transport = std::make_unique<QtHttpTransport>();
    Outcome outcome;
    std::vector<std::unique_ptr<HttpExchange>> exchanges;
    exchanges.reserve(3);
    for (int index = 0; index < 3; ++index)
        exchanges.push_back(transport->Send(Get(server.Url()), outcome.Done()));
    // All three requests must have reached the server, or the transport would go before the
    // exchanges were under way.
    ASSERT_TRUE(RunEventsUntil([&] { return server.Requests().size() == 3; }, 5s));

    // The handles outlive their transport here. Both Cancel() and their destruction have to work
    // without it.
    transport.reset();
    RunEventsFor(300ms);
    exchanges.front()->Cancel();
    exchanges.clear();

    EXPECT_TRUE(outcome.replies.empty());
}

TEST(QtHttpTransport, DoneMayDestroyTheTransport)
{
    LoopbackHttpServer server(LoopbackHttpServer::Replying(Response(200, "OK", "")));
    auto transport = std::make_unique<QtHttpTransport>();
    // Stays open beside the exchange with the bad URL, so the transport may still have work in
    // hand when the callback destroys it.
    std::unique_ptr<HttpExchange> other = transport->Send(Get(server.Url()), [](HttpReply) {});
    bool done = false;

    auto exchange = transport->Send(Get(QStringLiteral("bad url")), [&](HttpReply) {
        done = true;
        // Runs inside a callback made by the transport, which therefore must not touch its own
        // members once done has returned.
        transport.reset();
    });

    EXPECT_TRUE(RunEventsUntil([&] { return done; }, 5s));
    RunEventsFor(200ms);
    // The handle must still answer after its transport has gone, with nothing pending.
    EXPECT_FALSE(other->IsPending());
}

} // namespace
} // namespace Velkaro::Engine
