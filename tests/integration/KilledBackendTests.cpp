// The local backend as its own program, killed without warning while it serves players, and started
// again on the same data folder: every transfer it wrote is whole, so the books still balance.

#include "engine/core/Random.h"
#include "engine/http/QtHttpTransport.h"
#include "engine/log/Log.h"
#include "local_backend/logic/LocalBackend.h"
#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace Velkaro::LocalBackend
{
namespace
{

// Registers players one after another, each then joining a free table and leaving it, until stopped.
class PlayerStream
{
public:
    // The reply handlers capture this, so the stream has to stay where it is while requests are
    // running. The round becomes part of each name, because all rounds register on the same data
    // folder.
    PlayerStream(Engine::HttpTransport& transport, QString base, int round)
        : _transport(transport), _base(std::move(base)), _round(round)
    {
    }

    // Sends one request; from then on each reply's handler sends the next, so the stream has a
    // single request under way and goes on for as long as events are handled.
    void Start() { Register(); }
    int Replies() const { return _replies; }

private:
    static Engine::HttpRequest Post(QString url, QByteArray body, QString token = {})
    {
        Engine::HttpRequest request{.method = Engine::HttpMethod::Post, .url = std::move(url), .body = std::move(body)};
        request.headers = {{"Content-Type", "application/json"}};
        if (!token.isEmpty())
            request.headers.push_back({"Authorization", "Bearer " + token.toLatin1()});
        return request;
    }

    // A body that is not JSON, a missing key and a value that is not a string all give an empty
    // string, which the handlers take as a failed step.
    static QString Field(const Engine::HttpReply& reply, QStringView key)
    {
        return QJsonDocument::fromJson(reply.body).object()[key].toString();
    }

    void Register()
    {
        // The first player of round 1 is p1x0, the next p1x1. The counter moves on even when a
        // registration fails, so a retry never repeats a name.
        const QByteArray name = QStringLiteral("p%1x%2").arg(_round).arg(_next++).toLatin1();
        _exchanges.push_back(_transport.Send(
            Post(_base + "/auth/register", R"({"username":")" + name + R"(","displayName":")" + name +
                                               R"(","password":"pass-word-1","pvnToken":"","platform":"Linux",)"
                                               R"("appVersion":"1.0","deviceId":"device-)" +
                                               name + R"("})"),
            [this](Engine::HttpReply reply) { OnRegistered(reply); }));
    }

    void OnRegistered(const Engine::HttpReply& reply)
    {
        const QString token = Field(reply, u"accessToken");
        // A failed registration is not counted; the stream goes on with a new player.
        if (!reply.IsSuccess() || token.isEmpty())
            return Register();
        ++_replies;
        _exchanges.push_back(_transport.Send(Post(_base + "/api/tables/free/join", R"({"gameMode":"FortyOne"})", token),
                                             [this, token](Engine::HttpReply joined) {
                                                 _replies += joined.IsSuccess() ? 1 : 0;
                                                 const QString key = Field(joined, u"tableKey");
                                                 // Without a table key there is nothing to leave, so
                                                 // the next player starts at once.
                                                 if (key.isEmpty())
                                                     return Register();
                                                 _exchanges.push_back(_transport.Send(
                                                     Post(_base + "/api/tables/" + key + "/leave", "{}", token),
                                                     [this](Engine::HttpReply left) {
                                                         // Only a success counts, but the next player follows
                                                         // either way. An undisturbed player adds three
                                                         // replies: register, join and leave.
                                                         _replies += left.IsSuccess() ? 1 : 0;
                                                         Register();
                                                     }));
                                             }));
    }

    Engine::HttpTransport& _transport;
    QString _base;
    int _round = 0;
    int _next = 0;
    int _replies = 0;
    std::vector<std::unique_ptr<Engine::HttpExchange>> _exchanges; // kept: a reply may still be running
};

// Opens the data folder with a backend inside this process and returns the faults it finds; an
// empty list means the books balance. The program must have exited before, and this backend is
// gone again on return, before the next round starts the program.
std::vector<QString> AuditOf(const QString& folder)
{
    Engine::Random random{1};
    Engine::Log log;
    Backend backend(
        Options{.dataFolder = folder, .passwordCost = PasswordCost::Least()},
        [] { return QDateTime::currentDateTimeUtc(); }, random, log);
    return backend.AuditLedger();
}

TEST(KilledBackend, TheLedgerBalancesAfterBeingKilledAtRandomMomentsAndRestarted)
{
    ASSERT_TRUE(QFileInfo::exists(Testing::ProgramPath(QStringLiteral("quenzal-local"))));
    QTemporaryDir folder;
    // The fixed seed repeats the same thresholds and delays on every run; the state the program is
    // in when it is killed still varies with timing.
    std::mt19937 pick(20261229);
    int served = 0;
    for (int round = 0; round < 3; ++round)
    {
        // Declared before the transport and the stream, so those two are destroyed first at the
        // end of a round.
        Testing::ChildProcess program;
        // No table servers: the players here only join and leave.
        const quint16 port = Testing::StartLocalBackend(program, {"--data", folder.path(), "--table-server", "none"});
        ASSERT_NE(port, 0) << program.Output().toStdString();

        Engine::QtHttpTransport transport;
        PlayerStream stream(transport, QStringLiteral("http://127.0.0.1:%1").arg(port), round);
        stream.Start();
        // Runs until some replies have come back, then a little more, so the kill lands mid-stream.
        const int killAfterReplies = 2 + int(pick() % 6);
        const QDeadlineTimer deadline(15'000);
        // The threshold lies between 2 and 7. A draw of 5 gives 7: two whole players and the
        // registration of a third.
        while (stream.Replies() < killAfterReplies && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Adds 0 to 39 ms in which the stream keeps sending, so the kill is not tied to the moment
        // a reply arrives.
        const QDeadlineTimer extra(int(pick() % 40));
        while (!extra.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // Does not end the test, so the kill and the audit still run after a slow round.
        EXPECT_GE(stream.Replies(), killAfterReplies) << "round " << round << ": the program served too little\n"
                                                      << program.Output().toStdString();
        served += stream.Replies();

        program.Process().kill(); // SIGKILL: no handler runs, no transaction is finished
        // The audit opens the same folder, so the killed process must be gone first.
        ASSERT_TRUE(program.Process().waitForFinished(5'000));
        QCoreApplication::processEvents();

        const std::vector<QString> faults = AuditOf(folder.path());
        EXPECT_TRUE(faults.empty()) << "round " << round << ": " << (faults.empty() ? "" : faults[0].toStdString());
    }
    // Three full rounds give at least 6 replies.
    EXPECT_GT(served, 3);
}

} // namespace
} // namespace Velkaro::LocalBackend
