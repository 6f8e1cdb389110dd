/*
 * Exercises the debug logger's two outputs, a file in the Logs folder and posts to the backend, on
 * a phone whose requests are held until the test answers them. Each test switches on the output it
 * needs, logs some lines, then looks at the files, the held requests or the captured log. Requests
 * stay in the held list after their answer, so its size counts everything sent so far. Tests of
 * the failure count answer each request before logging the next line, which fixes the order of the
 * outcomes.
 */
#include "account/AccountFixture.h"

#include "account/ClientDebugLogger.h"

#include <QDir>
#include <QRegularExpression>

namespace Velkaro::Testing
{
namespace
{

using Backend::ClientDebugLogger;

class ClientDebugLoggerTest : public AccountFixture
{
protected:
    // The fixture base is built first, so its folder and device list exist here. The list holds
    // pointers, so this reference stays good even if more devices are started.
    ClientDebugLoggerTest() : phone(StartDevice()) {}

    Engine::Runtime& Runtime() { return phone.Runtime(); }
    QString LogsFolder() const { return folder.filePath("Logs"); }
    QString ReadFile(const QString& name) const
    {
        QFile file(QDir(LogsFolder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void WriteFile(const QString& name, qint64 size) const
    {
        QDir().mkpath(LogsFolder());
        QFile file(QDir(LogsFolder()).filePath(name));
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(size, 'x'));
    }
    static Engine::HttpReply Failure(QByteArray body)
    {
        Engine::HttpReply reply;
        reply.outcome = Engine::HttpOutcome::ProtocolError;
        // The status is the same for every failure made here, so the body alone tells a missing
        // endpoint from an ordinary error.
        reply.status = 404;
        reply.body = std::move(body);
        return reply;
    }
    void AnswerLast(Engine::HttpReply reply)
    {
        // Needs at least one request sent, since back() on an empty list is undefined.
        phone.held->held.back()->done(std::move(reply));
        phone.device.Frame();
    }
    int Warnings(const QString& part) const
    {
        // Counts captured lines of whatever level that contain the part, not warnings alone.
        return int(std::ranges::count_if(phone.logLines, [&](const QString& line) { return line.contains(part); }));
    }

    AccountDevice& phone;
};

TEST_F(ClientDebugLoggerTest, WithBothSwitchesOffByDefaultNothingIsWrittenOrSent)
{
    // The session logs through the same logger when its table changes, so this covers a caller
    // inside the game as well as the direct calls below.
    App::GameSession::EnsureExists(Runtime()).SetLastTable(OstrelTable::TarneebGameMode::Trix, "room-1");
    ClientDebugLogger::LogStartup(Runtime());
    ClientDebugLogger::Log(Runtime(), "hand_started seat=2");
    EXPECT_FALSE(QDir(LogsFolder()).exists());
    EXPECT_TRUE(phone.held->held.empty());
    EXPECT_FALSE(phone.AllLog().contains("ClientDebugLogger"));
}

TEST_F(ClientDebugLoggerTest, AFileLineCarriesTimePlatformUserRoomAndSeat)
{
    ClientDebugLogger::SetFileEnabled(Runtime(), true);
    // The file is switched on before the session is first made, so that its session_loaded line is
    // written and comes first in the expected list.
    App::GameSession& session = App::GameSession::EnsureExists(Runtime());
    session.SetLoginSession(User("u7"), "tok-x");
    session.SetLastTable(OstrelTable::TarneebGameMode::Trix, "room-5");
    ClientDebugLogger::Log(Runtime(), "hand_started counts=13/13/12/13");
    // Until now the room came from the session's last table and the seat was -1; from here the
    // source supplies both, and table-9 takes the place of room-5.
    ClientDebugLogger::SetTablePlaceSource(Runtime(), [] { return ClientDebugLogger::TablePlace{"table-9", 2}; });
    ClientDebugLogger::Log(Runtime(), "public_snapshot_received phase=Bidding");
    // A message of nothing but white space must add no line, which the line count below confirms.
    ClientDebugLogger::Log(Runtime(), " \t ");

    const QStringList lines = ReadFile(ClientDebugLogger::FileName).split(u'\n');
    const QString time = R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}Z )";
    const QStringList expected = {
        "platform=Android user= room= localSeat=-1 session_loaded lastMode= lastRoom=",
        "platform=Android user=u7 room=room-5 localSeat=-1 session_set_last_table mode=Trix room=room-5",
        "platform=Android user=u7 room=room-5 localSeat=-1 hand_started counts=13/13/12/13",
        "platform=Android user=u7 room=table-9 localSeat=2 public_snapshot_received phase=Bidding",
    };
    // Four lines, each ended by a newline, split into five parts with an empty last one. It has to
    // be an assertion, because the loop indexes lines by the expected count.
    ASSERT_EQ(lines.size(), expected.size() + 1) << lines.join('|').toStdString(); // the end after the last
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(QRegularExpression(time + QRegularExpression::escape(expected[i]) + "$").match(lines[i]).hasMatch())
            << lines[i].toStdString();
    EXPECT_TRUE(lines.back().isEmpty());
}

TEST_F(ClientDebugLoggerTest, StartupNamesTheFileInTheFileAndOnceInTheLog)
{
    ClientDebugLogger::SetFileEnabled(Runtime(), true);
    ClientDebugLogger::LogStartup(Runtime());
    ClientDebugLogger::Log(Runtime(), "join room=a");
    const QString path = QDir(LogsFolder()).filePath(ClientDebugLogger::FileName);
    EXPECT_EQ(ClientDebugLogger::LogFilePath(Runtime()), path);
    EXPECT_TRUE(ReadFile(ClientDebugLogger::FileName).contains(" client_log_started path=" + path + "\n"));
    // The list's count compares whole lines, so the announcement must match exactly, and the
    // second Log must not repeat it.
    EXPECT_EQ(phone.logLines.count("[ClientDebugLogger] File=" + path), 1);
}

TEST_F(ClientDebugLoggerTest, TheTimeHasSevenFractionalDigitsAndZ)
{
    const QDateTime utc(QDate(2025, 3, 1), QTime(18, 4, 5, 123), Qt::UTC);
    // 123 milliseconds become 1230000: the three known digits are padded with four zeros.
    EXPECT_EQ(ClientDebugLogger::FormatTime(utc), "2025-03-01T18:04:05.1230000Z");
}

TEST_F(ClientDebugLoggerTest, AFileIsRotatedOnceItHasReachedTheLimit)
{
    ClientDebugLogger::SetFileEnabled(Runtime(), true);
    struct Case
    {
        qint64 size;
        bool rotates;
    };
    // The two sides of the limit: one byte short leaves the file in place, exactly the limit
    // rotates it.
    for (const Case c : {Case{ClientDebugLogger::MaxFileBytes - 1, false}, Case{ClientDebugLogger::MaxFileBytes, true}})
    {
        SCOPED_TRACE(c.size);
        WriteFile(ClientDebugLogger::PreviousFileName, 10);
        WriteFile(ClientDebugLogger::FileName, c.size);
        ClientDebugLogger::Log(Runtime(), "reconnect attempt=1");
        const QFileInfo current(QDir(LogsFolder()).filePath(ClientDebugLogger::FileName));
        const QFileInfo previous(QDir(LogsFolder()).filePath(ClientDebugLogger::PreviousFileName));
        // The 10-byte previous file acts as a marker: it survives when nothing rotates and is
        // replaced by the full file when something does. The current file then holds just the new
        // line, well under 200 bytes.
        EXPECT_EQ(previous.size(), c.rotates ? c.size : 10);
        EXPECT_EQ(current.size() < 200, c.rotates);
        EXPECT_TRUE(ReadFile(ClientDebugLogger::FileName).endsWith("reconnect attempt=1\n"));
    }
}

TEST_F(ClientDebugLoggerTest, TheBackendOutputAloneNamesTheFileButWritesNone)
{
    ClientDebugLogger::SetRemoteEnabled(Runtime(), true);
    ClientDebugLogger::LogStartup(Runtime());
    EXPECT_TRUE(QDir(LogsFolder()).exists());
    EXPECT_FALSE(QFile::exists(ClientDebugLogger::LogFilePath(Runtime())));
    ASSERT_EQ(phone.held->held.size(), 1u);
    const Engine::HttpRequest& request = phone.held->held[0]->request;
    EXPECT_TRUE(request.url.endsWith("/debug/client-log"));
    const QString body = QString::fromUtf8(request.body);
    EXPECT_TRUE(body.contains("client_log_started path=")) << body.toStdString();
    EXPECT_TRUE(body.contains("\"platform\":\"Android\"")) << body.toStdString();
    EXPECT_TRUE(body.contains("\"localSeat\":-1")) << body.toStdString();
}

TEST_F(ClientDebugLoggerTest, AMissingEndpointInAnyCaseTurnsTheBackendOutputOffAfterOneWarning)
{
    ClientDebugLogger::SetRemoteEnabled(Runtime(), true);
    ClientDebugLogger::Log(Runtime(), "join room=a");
    // The body mixes lower and upper case on purpose, to show that the match ignores case.
    AnswerLast(Failure("<pre>cannot post /DEBUG/client-log</pre>"));
    ClientDebugLogger::Log(Runtime(), "join room=b");
    EXPECT_EQ(phone.held->held.size(), 1u);
    EXPECT_EQ(Warnings("[ClientDebugLogger] Disabled because backend debug endpoint is not available."), 1);
}

TEST_F(ClientDebugLoggerTest, AfterEightFailuresInARowNoSendGoesOutAndNoWarningFollows)
{
    ClientDebugLogger::SetRemoteEnabled(Runtime(), true);
    for (int i = 0; i < 8; ++i)
    {
        ClientDebugLogger::Log(Runtime(), "tick n=" + QString::number(i));
        AnswerLast(Failure("busy"));
    }
    EXPECT_EQ(Warnings("[ClientDebugLogger] Failed to send client log (8/8): "), 1);
    ClientDebugLogger::Log(Runtime(), "tick n=8");
    // The ninth line brings neither a request nor a warning: both totals stay at 8.
    EXPECT_EQ(phone.held->held.size(), 8u);
    EXPECT_EQ(Warnings("[ClientDebugLogger] Failed to send client log"), 8);
}

TEST_F(ClientDebugLoggerTest, ASuccessResetsTheFailureCount)
{
    ClientDebugLogger::SetRemoteEnabled(Runtime(), true);
    // Seven failures stop one short of the limit, so the next line is still sent and can succeed.
    for (int i = 0; i < 7; ++i)
    {
        ClientDebugLogger::Log(Runtime(), "tick");
        AnswerLast(Failure("busy"));
    }
    ClientDebugLogger::Log(Runtime(), "tick");
    AnswerLast(HeldTransport::Ok("{}"));
    ClientDebugLogger::Log(Runtime(), "tick");
    AnswerLast(Failure("busy"));
    // One comes from the first failure and one from the failure after the success; without the
    // reset the last would read 8/8 and the count would be 1.
    EXPECT_EQ(Warnings("(1/8)"), 2);
}

} // namespace
} // namespace Velkaro::Testing
