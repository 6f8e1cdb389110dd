// quenzal-local with its table servers as real child processes: a free table's server runs while the
// table waits, a paid table whose server is killed is cancelled and refunded, and stopping quenzal-local
// leaves no table server behind.

#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace Velkaro::Testing
{
namespace
{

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
    const QString freeKey = CallBackend(base, "POST", "/api/tables/free/join", freePlayer.accessToken,
                                        R"({"avatarKey":"a1","gameMode":"Classic","entryFee":0})")[u"tableKey"]
                                .toString();
    ASSERT_FALSE(freeKey.isEmpty());
    const qint64 freePid = ServerPid(backend, freeKey);
    ASSERT_NE(freePid, 0) << backend.Output().toStdString();
    EXPECT_TRUE(IsProcessAlive(freePid));
    // Until the child has replaced itself with the table server, its command line is the backend's.
    QString commandLine;
    PumpUntil(
        [&] {
            commandLine = CommandLine(freePid);
            return commandLine.contains(u"-vkrDedicatedServer");
        },
        10'000);
    EXPECT_TRUE(
        commandLine.contains(QStringLiteral("-vkrDedicatedServer -vkrRoom %1 -vkrGameMode Classic").arg(freeKey)))
        << commandLine.toStdString();
    EXPECT_TRUE(commandLine.contains(QStringLiteral("-vkrOfficialRoster 0,%1,freeplayer").arg(freePlayer.userId)))
        << commandLine.toStdString();

    // A paid table's server starts with its four seats (three of them the house's, after the fill
    // delay); killed, it takes its table with it, and every fee comes back.
    const RegisteredAccount paidPlayer = RegisterAccount(base, QStringLiteral("paidplayer"));
    const QString paidKey = CallBackend(base, "POST", "/api/tables/paid/join", paidPlayer.accessToken,
                                        R"({"avatarKey":"a1","gameMode":"FortyOne","entryFee":10})")[u"tableKey"]
                                .toString();
    ASSERT_FALSE(paidKey.isEmpty());
    EXPECT_TRUE(PumpUntil(
        [&] {
            return CallBackend(base, "GET", "/api/tables/active", paidPlayer.accessToken)[u"status"].toString() ==
                   u"playing";
        },
        10'000));
    const qint64 paidPid = ServerPid(backend, paidKey);
    ASSERT_NE(paidPid, 0) << backend.Output().toStdString();
    EXPECT_EQ(CallBackend(base, "GET", "/wallet", paidPlayer.accessToken)[u"balance"].toInt(), 90);
    ASSERT_EQ(::kill(pid_t(paidPid), SIGKILL), 0);
    EXPECT_TRUE(PumpUntil(
        [&] { return !CallBackend(base, "GET", "/api/tables/active", paidPlayer.accessToken)[u"active"].toBool(); },
        10'000))
        << backend.Output().toStdString();
    EXPECT_EQ(CallBackend(base, "GET", "/wallet", paidPlayer.accessToken)[u"balance"].toInt(), 100);
    EXPECT_TRUE(IsProcessAlive(freePid)); // the other table plays on

    // Stopped, the backend stops its table servers first, and ends with 0.
    backend.Signal(SIGTERM);
    EXPECT_TRUE(backend.AwaitExit(0, 15'000)) << backend.Output().toStdString();
    EXPECT_TRUE(PumpUntil([&] { return !IsProcessAlive(freePid); }, 2'000));
    EXPECT_TRUE(backend.Output().contains(QStringLiteral("TableKey=%1, ExitCode=0, Crashed=False").arg(freeKey)))
        << backend.Output().toStdString();
}

} // namespace
} // namespace Velkaro::Testing
