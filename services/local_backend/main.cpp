// quenzal-local --port 3000 --data DIR [--fill-after SECONDS] [--table-server PATH|none]
//               [--tournament-fill-after SECONDS] [--tournament-mode MODE]: the development stand-in
// for the outside backend, on 127.0.0.1 only, with a relay of its own on the next port (3001) that
// checks players' tokens with this backend's accounts. Table seats still open after --fill-after
// seconds (default 5) go to house accounts, and a tournament's seats still open after
// --tournament-fill-after seconds (default 60) from its first registration too; tournaments are played
// in --tournament-mode (a mode's name, default FortyOne). The table monitor's token, which the relay
// takes from table servers too, comes from VKR_TABLE_MONITOR_TOKEN, else is made at start.
//
// Each table is played by a `quenzal` child process, the one beside this program unless --table-server
// names another ("none" starts no table servers): a free table's from when it opens, a paid table's
// from when its four seats are taken, until the table is over. A table whose server dies is cancelled
// and refunded. SIGTERM or SIGINT stops every table server, then ends the process with 0; should this
// process die, the kernel ends its children.

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/system/Environment.h"
#include "engine/system/StopSignals.h"
#include "local_backend/http/HttpAdapter.h"
#include "local_backend/logic/LocalBackend.h"
#include "local_backend/logic/Secrets.h"
#include "local_backend/logic/Store.h"
#include "local_backend/tables/ProcessTableServerLauncher.h"
#include "relay/socket/BackendTokenVerifier.h"
#include "relay/socket/RelaySocketServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

#include <cstdio>

using namespace Velkaro;
using namespace Qt::StringLiterals;

namespace
{

struct CommandLine
{
    int port = 3000;
    QString folder;
    int fillAfter = 5;
    QString tableServer; // a program's path, or "none"
    int tournamentFillAfter = 60;
    QString tournamentMode = QStringLiteral("FortyOne");
};

std::optional<CommandLine> ReadCommandLine(const Engine::Environment& environment)
{
    bool portReadable = true;
    bool fillReadable = true;
    CommandLine line;
    line.port = environment.ValueAfter(u"--port").value_or(QStringLiteral("3000")).toInt(&portReadable);
    line.fillAfter = environment.ValueAfter(u"--fill-after").value_or(QStringLiteral("5")).toInt(&fillReadable);
    bool tournamentFillReadable = true;
    line.tournamentFillAfter = environment.ValueAfter(u"--tournament-fill-after")
                                   .value_or(QStringLiteral("60"))
                                   .toInt(&tournamentFillReadable);
    line.tournamentMode = environment.ValueAfter(u"--tournament-mode").value_or(line.tournamentMode);
    static const QStringList Modes{u"FortyOne"_s, u"Classic"_s, u"Trix"_s, u"TrixComplex"_s};
    line.tableServer = environment.ValueAfter(u"--table-server")
                           .value_or(QDir(QCoreApplication::applicationDirPath()).filePath(u"quenzal"_s));
    const std::optional<QString> folder = environment.ValueAfter(u"--data");
    // The relay takes the next port, so the last port is not ours to take.
    if (!portReadable || line.port < 1 || line.port > 65534 || !folder || !fillReadable || line.fillAfter < 0 ||
        !tournamentFillReadable || line.tournamentFillAfter < 0 || !Modes.contains(line.tournamentMode))
        return std::nullopt;
    line.folder = *folder;
    return line;
}

// Made here rather than by the backend, so that the backend and the relay share it.
QString MonitorToken(const Engine::Environment& environment, Engine::Random& random, Engine::Log& log)
{
    const QString given = environment.Variable(QStringLiteral("VKR_TABLE_MONITOR_TOKEN")).value_or(QString());
    const bool isGiven = !given.trimmed().isEmpty();
    log.Info("[LocalBackend] Monitor token {0}.", isGiven ? "taken from VKR_TABLE_MONITOR_TOKEN" : "made at start");
    return isGiven ? given : LocalBackend::NewToken(random);
}

// None when the command line asks for no table servers or their program is missing.
std::unique_ptr<LocalBackend::ProcessTableServerLauncher> TableServers(const CommandLine& line,
                                                                       const QString& monitorToken, Engine::Log& log)
{
    if (line.tableServer == u"none")
    {
        log.Info("[LocalBackend] No table servers are started.");
        return nullptr;
    }
    if (!QFileInfo(line.tableServer).isExecutable())
    {
        log.Warning("[LocalBackend] No table servers are started: the program is missing. Program={0}",
                    line.tableServer);
        return nullptr;
    }
    return std::make_unique<LocalBackend::ProcessTableServerLauncher>(
        LocalBackend::TableServerProcessOptions{.program = QFileInfo(line.tableServer).absoluteFilePath(),
                                                .backendBaseUrl = u"http://127.0.0.1:%1"_s.arg(line.port),
                                                .relayUrl = u"ws://127.0.0.1:%1"_s.arg(line.port + 1),
                                                .monitorToken = monitorToken},
        log);
}

// The relay asks this backend who a token is, as the service's relay asks over HTTP.
Relay::BackendTokenVerifier AccountsOf(LocalBackend::Backend& backend)
{
    return Relay::BackendTokenVerifier([&backend](const QString& token, auto answer) {
        const LocalBackend::Request me{
            .method = "GET",
            .target = QStringLiteral("/me"),
            .headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"Accept", "application/json"}},
            .body = {}};
        const LocalBackend::Reply reply = backend.Handle(me);
        answer(reply.status, reply.body);
    });
}

} // namespace

int main(int argc, char** argv)
{
    Engine::StopSignals::Block(); // before any thread starts
    QCoreApplication application(argc, argv);
    const Engine::Environment environment = Engine::Environment::OfProcess(application.arguments(), true);
    Engine::Log log;
    log.SetFilter(Engine::LogLevel::Info);
    log.AddSink(Engine::Log::StandardError());

    const std::optional<CommandLine> line = ReadCommandLine(environment);
    if (!line)
    {
        std::fputs("usage: quenzal-local --port PORT --data FOLDER [--fill-after SECONDS] [--table-server PATH|none]\n"
                   "                     [--tournament-fill-after SECONDS] [--tournament-mode "
                   "FortyOne|Classic|Trix|TrixComplex]\n",
                   stderr);
        return 2;
    }
    Relay::RaiseOpenFileLimit();
    Engine::Random random;
    const QString monitorToken = MonitorToken(environment, random, log);
    const auto launcher = TableServers(*line, monitorToken, log);

    LocalBackend::Options options{.dataFolder = line->folder, .monitorToken = monitorToken};
    options.tables.fillAfterSeconds = line->fillAfter;
    options.tables.launcher = launcher.get();
    options.tournaments.fillAfterSeconds = line->tournamentFillAfter;
    options.tournaments.gameMode = line->tournamentMode;
    std::unique_ptr<LocalBackend::Backend> backend;
    try
    {
        backend = std::make_unique<LocalBackend::Backend>(
            std::move(options), [] { return QDateTime::currentDateTimeUtc(); }, random, log);
    }
    catch (const LocalBackend::StoreError& failure)
    {
        log.Error("[LocalBackend] The store cannot be used. Reason={0}", failure.what());
        return 1;
    }
    if (launcher)
        launcher->SetOnEnded([&backend](const QString& tableKey) {
            backend->TableServerEnded(tableKey, QDateTime::currentDateTimeUtc());
        });

    LocalBackend::HttpAdapter server(*backend);
    if (server.Listen(quint16(line->port)) == 0)
    {
        log.Error("[LocalBackend] Cannot listen. Address=127.0.0.1:{0}", line->port);
        return 1;
    }
    log.Info("[LocalBackend] Listening. Address=http://127.0.0.1:{0}, Data={1}", line->port, line->folder);

    Relay::BackendTokenVerifier verifier = AccountsOf(*backend);
    Relay::RelaySocketServer relay(Relay::RelayOptions{.monitorToken = monitorToken}, verifier, log);
    const int relayPort = line->port + 1;
    if (relay.Listen(QHostAddress::LocalHost, quint16(relayPort)) == 0)
    {
        log.Error("[Relay] Cannot listen. Address=127.0.0.1:{0}", relayPort);
        return 1;
    }
    log.Info("[Relay] Listening. Address=ws://127.0.0.1:{0}", relayPort);

    const Engine::StopSignals stopSignals([&](int) {
        log.Info("[LocalBackend] Stopping. TableServers={0}", launcher ? launcher->RunningCount() : 0);
        application.exit(0);
    });
    const int code = application.exec();
    if (launcher)
        launcher->StopAll();
    return code;
}
