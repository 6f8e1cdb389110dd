// The player's client against the local backend over a loopback socket: the real transport, the real
// session on a data folder, and the backend's HTTP adapter in the same process.

#include "support/device/PhoneDevice.h"
#include "support/device/TestDevice.h"

#include "account/ClientDebugLogger.h"
#include "account/GameSession.h"
#include "account/RuntimeLogFilter.h"
#include "backend/BackendClient.h"
#include "engine/core/Random.h"
#include "engine/http/QtHttpTransport.h"
#include "engine/log/Log.h"
#include "local_backend/http/HttpAdapter.h"
#include "local_backend/logic/LocalBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Velkaro::Testing
{
namespace
{

// One phone on a data folder, talking HTTP through Qt's network stack.
struct SocketDevice
{
    // Puts a whole client on one runtime. BackendClient::Ensure is called last, once the
    // environment, the data folder, the device and the HTTP transport are in place.
    SocketDevice(const QString& folder, const QString& baseUrl)
    {
        Engine::Runtime& runtime = device.Runtime();
        // The client keeps loopback addresses out of its configured base address, so the backend comes in
        // as the production address, the way the development launcher points it there.
        runtime.SetEnvironment(
            Engine::Environment({}, {{"VKR_DATA_DIR", folder}, {"VKR_PRODUCTION_BASE_URL", baseUrl}}));
        KeepDataInFolder(runtime, folder);
        runtime.SetDevice(std::make_unique<PhoneDevice>());
        runtime.SetHttp(std::make_unique<Engine::QtHttpTransport>());
        Backend::BackendClient::Ensure(runtime);
    }

    Backend::BackendClient& Client() { return Backend::BackendClient::Ensure(device.Runtime()); }
    App::GameSession& Session() { return App::GameSession::EnsureExists(device.Runtime()); }

    // Steps frames and serves the socket until the condition holds, for at most ten wall-clock seconds.
    bool Until(const std::function<bool()>& condition)
    {
        // The condition is tested before the first pass, so one that already holds costs no frame,
        // and again on return, so one that comes true during the last pass still counts.
        const QDeadlineTimer deadline(10'000);
        while (!condition() && !deadline.hasExpired())
        {
            // Client and backend share this process, so the wait handles Qt's events instead of
            // blocking; the 5 ms limit keeps the frames coming.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            device.Frame();
        }
        return condition();
    }

    TestDevice device;
};

// The outcome of one call: the value, or the error text as the client wrote it.
template <class T>
struct Outcome
{
    std::optional<T> value;
    std::optional<QString> error;
    // Presence is what counts, so a call that failed with an empty error text is done too. Both
    // fields stay unset while the call runs and after a timeout.
    bool Done() const { return value || error; }
};

// GoogleTest builds a new fixture for each test, so both folders start empty and the name Samir
// can be registered again in the next one.
class ClientAgainstLocalBackend : public ::testing::Test
{
protected:
    ClientAgainstLocalBackend()
        : backend(
              LocalBackend::Options{.dataFolder = backendFolder.path(),
                                    .passwordCost = LocalBackend::PasswordCost::Least()},
              [] { return QDateTime::currentDateTimeUtc(); }, random, backendLog),
          server(backend)
    {
        // Port 0 asks the system for any free port, and BaseUrl() puts the result in the address.
        // The tests that need the backend first assert that it is not 0.
        port = server.Listen(0);
    }

    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    // StartRoutine begins the call and Until drives it to one of the two callbacks. A timeout is
    // reported with EXPECT, because ASSERT macros cannot be used in a function that returns a
    // value; the caller then gets an outcome with neither field set.
    Outcome<Backend::LoginResponseDto> Register(SocketDevice& phone, QString username, QString password)
    {
        Outcome<Backend::LoginResponseDto> outcome;
        auto& client = phone.Client();
        client.StartRoutine(client.Register(
            username, username, password, {}, "Android", "1.0", "device-1",
            [&outcome](Backend::LoginResponseDto r) { outcome.value = std::move(r); },
            [&outcome](QString e) { outcome.error = std::move(e); }));
        EXPECT_TRUE(phone.Until([&outcome] { return outcome.Done(); }));
        return outcome;
    }

    // Only hands back the reply. A test that wants the phone signed in passes the user and the
    // token to SetLoginSession itself.
    Outcome<Backend::LoginResponseDto> Login(SocketDevice& phone, QString username, QString password)
    {
        Outcome<Backend::LoginResponseDto> outcome;
        auto& client = phone.Client();
        client.StartRoutine(client.Login(
            username, password, [&outcome](Backend::LoginResponseDto r) { outcome.value = std::move(r); },
            [&outcome](QString e) { outcome.error = std::move(e); }));
        EXPECT_TRUE(phone.Until([&outcome] { return outcome.Done(); }));
        return outcome;
    }

    // The token is a parameter instead of being read from the phone's session, so a test can
    // present one that was restored after a restart.
    Outcome<Backend::GameTableJoinResponseDto> JoinFreeTable(SocketDevice& phone, QString token)
    {
        Outcome<Backend::GameTableJoinResponseDto> outcome;
        auto& client = phone.Client();
        client.StartRoutine(client.JoinFreeTable(
            token, "FortyOne", [&outcome](Backend::GameTableJoinResponseDto r) { outcome.value = std::move(r); },
            [&outcome](QString e) { outcome.error = std::move(e); }));
        EXPECT_TRUE(phone.Until([&outcome] { return outcome.Done(); }));
        return outcome;
    }

    Outcome<Backend::GameTableLeaveResponseDto> Leave(SocketDevice& phone, QString token, QString tableKey)
    {
        Outcome<Backend::GameTableLeaveResponseDto> outcome;
        auto& client = phone.Client();
        client.StartRoutine(client.LeaveGameTable(
            token, tableKey, [&outcome](Backend::GameTableLeaveResponseDto r) { outcome.value = std::move(r); },
            [&outcome](QString e) { outcome.error = std::move(e); }));
        EXPECT_TRUE(phone.Until([&outcome] { return outcome.Done(); }));
        return outcome;
    }

    // Declaration order matters from here on: the backend is constructed from the folder's path,
    // the random source and the log, and the server from the backend. Destruction runs the other
    // way, so the folder is removed last.
    QTemporaryDir backendFolder;
    // Shared by the devices of one test: a second SocketDevice on this folder plays the same phone
    // after a restart.
    QTemporaryDir phoneFolder;
    Engine::Random random{7};
    Engine::Log backendLog;
    LocalBackend::Backend backend;
    LocalBackend::HttpAdapter server;
    quint16 port = 0;
};

TEST_F(ClientAgainstLocalBackend, APlayerWhoSignsInIsStillSignedInAfterARestart)
{
    ASSERT_NE(port, 0);
    std::optional<QString> userId;
    {
        // The inner scope is the shutdown: this device is gone before another one opens the same
        // folder.
        SocketDevice phone(phoneFolder.path(), BaseUrl());
        const auto registered = Register(phone, "Samir", "secret-pass-1");
        ASSERT_TRUE(registered.value) << registered.error.value_or("").toStdString();
        const auto signedIn = Login(phone, "Samir", "secret-pass-1");
        ASSERT_TRUE(signedIn.value && signedIn.value->user) << signedIn.error.value_or("").toStdString();
        phone.Session().SetLoginSession(*signedIn.value->user, signedIn.value->accessToken);
        userId = signedIn.value->user->id;
    }

    // No login is made on this device, so the user and the token it reports have to come from what
    // the first one left in the folder.
    SocketDevice restarted(phoneFolder.path(), BaseUrl());
    App::GameSession& session = restarted.Session();
    EXPECT_TRUE(session.IsLoggedIn());
    EXPECT_EQ(session.UserId(), *userId);
    EXPECT_EQ(session.Username(), "Samir");

    // The backend kept running meanwhile, so this also shows that it still accepts the restored
    // token.
    const auto joined = JoinFreeTable(restarted, session.AccessToken());
    ASSERT_TRUE(joined.value) << joined.error.value_or("").toStdString();
    EXPECT_TRUE(joined.value->ok);
    EXPECT_FALSE(joined.value->tableKey.isEmpty());
    EXPECT_EQ(joined.value->gameMode, "FortyOne");
    const auto left = Leave(restarted, session.AccessToken(), joined.value->tableKey);
    ASSERT_TRUE(left.value) << left.error.value_or("").toStdString();
    EXPECT_TRUE(left.value->ok);
}

TEST_F(ClientAgainstLocalBackend, WithVerboseLogsNoPasswordOrTokenReachesALogOrThePlainSettings)
{
    ASSERT_NE(port, 0);
    const QString password = QStringLiteral("very-secret-pass-42");
    // Declared outside the scope because the sinks of both devices append to it by reference.
    QStringList lines;
    QString token;
    {
        SocketDevice phone(phoneFolder.path(), BaseUrl());
        Engine::Runtime& runtime = phone.device.Runtime();
        // The sink and both log switches are set before the first request, so the calls that carry
        // the password are logged at their most detailed.
        runtime.GetLog().AddSink([&lines](const Engine::LogLine& line) { lines.push_back(line.text); });
        App::RuntimeLogFilter::SetVerboseLogs(runtime, true);
        Backend::ClientDebugLogger::SetFileEnabled(runtime, true);
        const auto registered = Register(phone, "Samir", password);
        ASSERT_TRUE(registered.value) << registered.error.value_or("").toStdString();
        const auto signedIn = Login(phone, "Samir", password);
        ASSERT_TRUE(signedIn.value && signedIn.value->user);
        // Kept beyond the phone's scope, to be searched for in everything it logged and stored.
        token = signedIn.value->accessToken;
        phone.Session().SetLoginSession(*signedIn.value->user, token);
        const auto joined = JoinFreeTable(phone, token);
        ASSERT_TRUE(joined.value) << joined.error.value_or("").toStdString();
        // A marker for the file search at the end, which counts the log files that contain "joined
        // room=".
        Backend::ClientDebugLogger::Log(runtime, QStringLiteral("joined room=%1").arg(joined.value->roomName));
        ASSERT_TRUE(Leave(phone, token, joined.value->tableKey).value);
    }
    SocketDevice restarted(phoneFolder.path(), BaseUrl());
    // Attached before the session is asked for, so that lines written while the sign-in is
    // restored are searched as well.
    restarted.device.Runtime().GetLog().AddSink([&lines](const Engine::LogLine& line) { lines.push_back(line.text); });
    ASSERT_TRUE(restarted.Session().IsLoggedIn());
    // An empty string is found in any text, so an empty token would make the searches below fail
    // for the wrong reason.
    ASSERT_FALSE(token.isEmpty());
    // The searches for secrets would pass on an empty log, so at least five lines must have been
    // captured.
    ASSERT_GT(lines.size(), 4);

    const QString log = lines.join(u'\n');
    // The bodies without secrets are logged whole, as sent.
    EXPECT_TRUE(log.contains(R"(/api/tables/free/join token=True timeout=20 )"
                             R"(body={"avatarKey":"","gameMode":"FortyOne","entryFee":0,"preferredTableKey":""})"))
        << log.toStdString();
    // The log tells that a token was sent, as token=True, and not which one.
    EXPECT_TRUE(log.contains(R"(/leave token=True timeout=20 body={"source":""})")) << log.toStdString();
    EXPECT_FALSE(log.contains(password));
    EXPECT_FALSE(log.contains(token));
    // The settings may show the user name but neither secret. Finding "Samir" proves that the file
    // really holds this player's data, so the two absences mean something.
    QFile settings(QDir(phoneFolder.path()).filePath(QStringLiteral("settings.json")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray settingsBytes = settings.readAll();
    EXPECT_TRUE(settingsBytes.contains("Samir"));
    EXPECT_FALSE(settingsBytes.contains(password.toUtf8()));
    EXPECT_FALSE(settingsBytes.contains(token.toUtf8()));
    int diagnosticFiles = 0;
    // Subfolders are included, so the test does not depend on where in the data folder a log is
    // put. Each .log file is searched for the secrets, with or without the marker.
    QDirIterator logs(phoneFolder.path(), {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext())
    {
        QFile file(logs.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (bytes.contains("joined room="))
            ++diagnosticFiles;
        EXPECT_FALSE(bytes.contains(password.toUtf8())) << file.fileName().toStdString();
        EXPECT_FALSE(bytes.contains(token.toUtf8())) << file.fileName().toStdString();
    }
    // Without this, a run that wrote no diagnostic file would pass the loop unnoticed.
    EXPECT_GE(diagnosticFiles, 1);
}

TEST_F(ClientAgainstLocalBackend, AWrongPasswordGivesTheBackendsReplyTextUnchanged)
{
    ASSERT_NE(port, 0);
    SocketDevice phone(phoneFolder.path(), BaseUrl());
    ASSERT_TRUE(Register(phone, "Samir", "secret-pass-1").value);

    const auto refused = Login(phone, "Samir", "not-the-password");
    // Stops the test here if there is no error, since the text is dereferenced below.
    ASSERT_TRUE(refused.error);
    EXPECT_FALSE(refused.value);
    // The comparison is exact, so the client must hand on the JSON body undecoded, and a change to
    // the field order or the wording in the backend breaks this test.
    EXPECT_EQ(*refused.error, R"({"ok":false,"error":"invalid_credentials","message":"Wrong user name or password."})");
}

TEST_F(ClientAgainstLocalBackend, ARequestToAClosedPortFailsWithStatusZero)
{
    quint16 closedPort = 0;
    {
        // Borrows a free port from the system and gives it back when the scope ends, leaving a
        // port with no listener. The request must therefore come after the scope.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    SocketDevice phone(phoneFolder.path(), QStringLiteral("http://127.0.0.1:%1").arg(closedPort));

    const auto failed = Login(phone, "Samir", "secret-pass-1");
    ASSERT_TRUE(failed.error);
    // No HTTP reply arrives, so there is no real status to report. Only the prefix is compared,
    // which leaves the wording after the 0 open.
    EXPECT_TRUE(failed.error->startsWith("Request failed: 0 ")) << failed.error->toStdString();
}

} // namespace
} // namespace Velkaro::Testing
