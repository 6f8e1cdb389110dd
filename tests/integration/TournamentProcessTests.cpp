// A whole tournament on real processes: quenzal-local fills it with house accounts after one player
// registered, starts the table server of each preliminary and of the final as a child on a fast game
// clock, and the referees play every seat (the player never connects) until the final's prize is paid.

#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "local_backend/logic/LocalBackend.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <limits>

namespace Velkaro::Testing
{
namespace
{

constexpr int ClockRate = 100;
const QString MonitorToken = QStringLiteral("tournament-monitor-token");

TEST(TournamentProcess, FourPreliminariesAndAFinalArePlayedOnTableServersToThePrize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Five table servers under the sanitizers play for longer than this test waits; the optimized "
                    "build plays it, and the tournament's logic runs under the sanitizers in the backend's and "
                    "the screens' tests.";
#endif
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(QFile::exists(ProgramPath(QStringLiteral("quenzal"))));
    QTemporaryDir data;
    QTemporaryDir home;
    ChildProcess backend;
    // Trix complex ends soonest of the modes.
    const quint16 port = StartLocalBackend(
        backend, {"--data", data.path(), "--tournament-fill-after", "1", "--tournament-mode", "TrixComplex"},
        {.variables = {{"VKR_CLOCK_RATE", QString::number(ClockRate)},
                       {"VKR_TABLE_MONITOR_TOKEN", MonitorToken},
                       {"HOME", home.path()},
                       {"XDG_DATA_HOME", home.path()},
                       {"XDG_CONFIG_HOME", home.path()}}});
    ASSERT_NE(port, 0) << backend.Output().toStdString();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    const RegisteredAccount account = RegisterAccount(base, QStringLiteral("entrant"));
    ASSERT_FALSE(account.accessToken.isEmpty());
    const QJsonObject joined =
        CallBackend(base, "POST", QStringLiteral("/api/tournaments/join"), account.accessToken, R"({"avatarKey":""})");
    ASSERT_EQ(joined[u"participant"][u"status"].toString(), u"WAITING");

    QJsonObject state;
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    const bool over = PumpUntil(
        [&] {
            if (!sinceAsked.hasExpired(500))
                return false;
            sinceAsked.restart();
            state = CallBackend(base, "GET", QStringLiteral("/api/tournaments/state?ts=1"), account.accessToken);
            const QString status = state[u"tournament"][u"status"].toString();
            return status == u"FINISHED" || status == u"CANCELLED";
        },
        400'000);
    ASSERT_TRUE(over) << backend.Output(20'000).toStdString();
    ASSERT_EQ(state[u"tournament"][u"status"].toString(), u"FINISHED") << backend.Output(20'000).toStdString();

    // Five table servers: four preliminaries and the final, each stopped once its match was decided.
    const QRegularExpression started(QStringLiteral(R"(\[TableServer\] Started\. TableKey=tournament-)"));
    EXPECT_EQ(backend.Output(std::numeric_limits<qsizetype>::max()).count(started), 5);
    const QString status = state[u"participant"][u"status"].toString();
    const int balance = state[u"balance"].toInt();
    if (status == u"WINNER")
        EXPECT_EQ(balance, 100 - 5 + 50);
    else
    {
        EXPECT_EQ(status, u"ELIMINATED");
        EXPECT_EQ(balance, 100 - 5);
    }

    backend.Signal(SIGTERM);
    EXPECT_TRUE(backend.AwaitExit(0, 15'000)) << backend.Output().toStdString();
    Engine::Random random{1};
    Engine::Log log;
    LocalBackend::Backend books(
        LocalBackend::Options{.dataFolder = data.path(), .passwordCost = LocalBackend::PasswordCost::Least()},
        [] { return QDateTime::currentDateTimeUtc(); }, random, log);
    EXPECT_EQ(books.AuditLedger(), std::vector<QString>());
    std::printf("[          ] the tournament took %lld ms; the player was %s\n", took.elapsed(), qPrintable(status));
}

} // namespace
} // namespace Velkaro::Testing
