// quenzal-local with its table servers as real child processes: a free table's server runs while the
// table waits, a paid table whose server is killed is cancelled and refunded, and stopping quenzal-local
// leaves no table server behind.

#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace Velkaro::Testing
{
namespace
{

// One request to the backend, waited for; the reply's JSON object.
QJsonObject Call(const QString& base, const QByteArray& method, const QString& path, const QString& token,
                 const QByteArray& body = {})
{
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    std::unique_ptr<QNetworkReply> reply(http.sendCustomRequest(request, method, body));
    PumpUntil([&] { return reply->isFinished(); }, 30'000);
    return QJsonDocument::fromJson(reply->readAll()).object();
}

bool IsAlive(qint64 pid)
{
    // A process that ended but was not yet reaped counts as gone.
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stat = status.readAll();
    return !stat.mid(stat.lastIndexOf(')') + 2, 1).startsWith('Z');
}

QString CommandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().replace('\0', ' ')) : QString();
}

// The pid of the table's server, from quenzal-local's log line; 0 when none was started in time.
qint64 ServerPid(ChildProcess& backend, const QString& tableKey)
{
    const auto started =
        backend.AwaitOutput(QRegularExpression(QStringLiteral(R"(\[TableServer\] Started\. TableKey=%1, Pid=(\d+))")
                                                   .arg(QRegularExpression::escape(tableKey))),
                            20'000);
    return started ? started->captured(1).toLongLong() : 0;
}

TEST(TableServerProcess, TablesArePlayedByChildrenThatDieWithTheirTableOrTheBackend)
{
    const QString program = ProgramPath(QStringLiteral("quenzal-local"));
    ASSERT_TRUE(QFile::exists(ProgramPath(QStringLiteral("quenzal"))));
    QTemporaryDir data;
    QTemporaryDir home;
    ChildProcess backend;
    // The table servers inherit this environment: their device data goes to the scratch home.
    const quint16 port = StartLocalBackend(
        backend, {"--data", data.path(), "--fill-after", "1"},
        {.variables = {{"HOME", home.path()}, {"XDG_DATA_HOME", home.path()}, {"XDG_CONFIG_HOME", home.path()}}});
    ASSERT_NE(port, 0) << backend.Output().toStdString();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    // A free table's server starts while the table waits for players.
    const RegisteredAccount freePlayer = RegisterAccount(base, QStringLiteral("freeplayer"));
    const QString freeKey = Call(base, "POST", "/api/tables/free/join", freePlayer.accessToken,
                                 R"({"avatarKey":"a1","gameMode":"Classic","entryFee":0})")[u"tableKey"]
                                .toString();
    ASSERT_FALSE(freeKey.isEmpty());
    const qint64 freePid = ServerPid(backend, freeKey);
    ASSERT_NE(freePid, 0) << backend.Output().toStdString();
    EXPECT_TRUE(IsAlive(freePid));
    const QString commandLine = CommandLine(freePid);
    EXPECT_TRUE(
        commandLine.contains(QStringLiteral("-vkrDedicatedServer -vkrRoom %1 -vkrGameMode Classic").arg(freeKey)))
        << commandLine.toStdString();
    EXPECT_TRUE(commandLine.contains(QStringLiteral("-vkrOfficialRoster 0,%1,freeplayer").arg(freePlayer.userId)))
        << commandLine.toStdString();

    // A paid table's server starts with its four seats (three of them the house's, after the fill
    // delay); killed, it takes its table with it, and every fee comes back.
    const RegisteredAccount paidPlayer = RegisterAccount(base, QStringLiteral("paidplayer"));
    const QString paidKey = Call(base, "POST", "/api/tables/paid/join", paidPlayer.accessToken,
                                 R"({"avatarKey":"a1","gameMode":"FortyOne","entryFee":10})")[u"tableKey"]
                                .toString();
    ASSERT_FALSE(paidKey.isEmpty());
    EXPECT_TRUE(PumpUntil(
        [&] {
            return Call(base, "GET", "/api/tables/active", paidPlayer.accessToken)[u"status"].toString() == u"playing";
        },
        10'000));
    const qint64 paidPid = ServerPid(backend, paidKey);
    ASSERT_NE(paidPid, 0) << backend.Output().toStdString();
    EXPECT_EQ(Call(base, "GET", "/wallet", paidPlayer.accessToken)[u"balance"].toInt(), 90);
    ASSERT_EQ(::kill(pid_t(paidPid), SIGKILL), 0);
    EXPECT_TRUE(PumpUntil(
        [&] { return !Call(base, "GET", "/api/tables/active", paidPlayer.accessToken)[u"active"].toBool(); }, 10'000))
        << backend.Output().toStdString();
    EXPECT_EQ(Call(base, "GET", "/wallet", paidPlayer.accessToken)[u"balance"].toInt(), 100);
    EXPECT_TRUE(IsAlive(freePid)); // the other table plays on

    // Stopped, the backend stops its table servers first, and ends with 0.
    backend.Signal(SIGTERM);
    EXPECT_TRUE(backend.AwaitExit(0, 15'000)) << backend.Output().toStdString();
    EXPECT_TRUE(PumpUntil([&] { return !IsAlive(freePid); }, 2'000));
    EXPECT_TRUE(backend.Output().contains(QStringLiteral("TableKey=%1, ExitCode=0, Crashed=False").arg(freeKey)))
        << backend.Output().toStdString();
}

} // namespace
} // namespace Velkaro::Testing
