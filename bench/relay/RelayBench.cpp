// The relay's figures, with real processes on loopback: quenzal-relay, the local backend that checks
// players' tokens, and the peers of relay_bench_peer (a table server, a player, a load).
//
//   relay.round_trip_p50_us, _p99_us  a player sends 400 bytes to the state authority, the table
//                                     server answers 400 bytes to that player alone; one message in
//                                     flight, timed by the player
//   relay.tcp_floor_p50_us            the same exchange between the same processes through a bare
//                                     TCP forwarder, the floor to hold the relay's figure against
//   relay.rss_mb_1000_rooms           the relay's resident memory with 1000 rooms open, each holding
//                                     a table server and four players, all welcomed
//
// The whole run happens once, at the first figure; -1 stands for a figure that could not be had, and
// stderr says why.
#include "support/Figures.h"
#include "support/Processes.h"
#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace
{

const QString MonitorToken = QStringLiteral("relay-bench-monitor-token");
// The round trips: one player seated in 16 rooms takes turns over its seats. Each seat may send 100
// messages a second (bursts of 400), so rounds of 1000 samples, each back to back, start no closer
// than 0.7 s apart: no seat floods, and no sample waits on the relay's limit. The forwarder carries
// 16 pairs of connections likewise, so the peers hold as many sockets either way (and few: a peer
// with many more would time its own event loop more than the relay).
constexpr int RoundTripRooms = 16;
constexpr int PlayersPerRoom = 4;
constexpr int WarmupSamples = 1000;
constexpr int Samples = 20000;
constexpr int RoundSamples = 1000;
constexpr int RoundMilliseconds = 700;
constexpr int LoadRooms = 1000;

void Progress(const QString& text)
{
    std::fprintf(stderr, "relay_bench: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

QString Peer()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/relay_bench_peer");
}

// A process of this run, stopped when the holder goes. The benchmark's main keeps itself on one
// core; the children may use them all, as a deployed relay and its peers would. The peers answer
// on stdout a line at a time and talk to stderr, which goes to ours; the programs log to stderr,
// which is read with their stdout.
enum class Logs
{
    Forwarded,
    Read,
};

std::unique_ptr<Velkaro::Testing::ChildProcess> Start(const QString& program, const QStringList& arguments,
                                                      Logs logs = Logs::Forwarded)
{
    auto child = std::make_unique<Velkaro::Testing::ChildProcess>();
    if (!child->Start(program, arguments,
                      {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken}},
                       .allCores = true,
                       .forwardErrors = logs == Logs::Forwarded}))
        Progress(QStringLiteral("cannot start %1").arg(program));
    return child;
}

double ResidentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+) kB")).match(QString::fromUtf8(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024 : -1;
}

struct Figures
{
    double roundTripP50 = -1;
    double roundTripP99 = -1;
    double tcpFloorP50 = -1;
    double rssMegabytes = -1;
};

// A table server and a player, over the relay or over the forwarder, whose rounds are ordered one at a time.
class Exchange
{
public:
    Exchange(const QStringList& serverArguments, const QStringList& playerArguments)
        : _server(Start(Peer(), QStringList{QStringLiteral("server")} + serverArguments))
    {
        if (!_server->AwaitLine(QRegularExpression(QStringLiteral("^ready$")), 30000))
        {
            Progress(QStringLiteral("the table server did not get ready"));
            return;
        }
        _player = Start(Peer(), QStringList{QStringLiteral("player")} + playerArguments);
        _ready = _player->AwaitLine(QRegularExpression(QStringLiteral("^ready$")), 30000).has_value();
        if (!_ready)
            Progress(QStringLiteral("the player did not get ready"));
    }

    bool Ready() const { return _ready; }

    // "warm N" or "time N", done when the player says so.
    bool Round(const QString& order)
    {
        _ready = _ready && _player->Tell(order) &&
                 _player->AwaitLine(QRegularExpression(QStringLiteral("^done$")), 60000).has_value();
        return _ready;
    }

    // The p50 and p99 of the timed rounds.
    std::optional<std::pair<double, double>> Percentiles()
    {
        if (!_ready || !_player->Tell(QStringLiteral("report")))
            return std::nullopt;
        const auto result = _player->AwaitLine(QRegularExpression(QStringLiteral("^p50 (\\S+) p99 (\\S+)$")), 10000);
        if (!result)
            return std::nullopt;
        return std::pair{result->captured(1).toDouble(), result->captured(2).toDouble()};
    }

private:
    std::unique_ptr<Velkaro::Testing::ChildProcess> _server;
    std::unique_ptr<Velkaro::Testing::ChildProcess> _player;
    bool _ready = false;
};

Figures Measure()
{
    static int argc = 1;
    static char name[] = "relay_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);

    // Thousands of connections: the relay and the load inherit this limit.
    Velkaro::Bench::RaiseOpenFileLimit();

    Figures figures;
    QTemporaryDir data;
    const quint16 backendPort = Velkaro::Testing::FreePortPair();
    const QString backendUrl = QStringLiteral("http://127.0.0.1:%1").arg(backendPort);
    const auto backend = Start(
        Velkaro::Testing::ProgramPath(QStringLiteral("quenzal-local")),
        {QStringLiteral("--port"), QString::number(backendPort), QStringLiteral("--data"), data.path()}, Logs::Read);
    if (!backend->AwaitLine(QRegularExpression(QStringLiteral("\\[LocalBackend\\] Listening")), 30000))
    {
        Progress(QStringLiteral("the local backend did not start"));
        return figures;
    }
    QStringList tokens;
    for (int player = 0; player < PlayersPerRoom; ++player)
        tokens.push_back(
            Velkaro::Testing::RegisterAccount(backendUrl, QStringLiteral("bench-player-%1").arg(player)).accessToken);
    if (tokens.contains(QString()))
    {
        Progress(QStringLiteral("the players could not register"));
        return figures;
    }

    const auto relay =
        Start(Velkaro::Testing::ProgramPath(QStringLiteral("quenzal-relay")),
              {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--backend"), backendUrl},
              Logs::Read);
    const auto listening = relay->AwaitLine(
        QRegularExpression(QStringLiteral("\\[Relay\\] Listening\\. Address=(ws://127\\.0\\.0\\.1:\\d+)")), 30000);
    if (!listening)
    {
        Progress(QStringLiteral("the relay did not start"));
        return figures;
    }
    const QString relayUrl = listening->captured(1);

    // Both exchanges stand at once and take turns, a round each, so that whatever else the machine
    // does at a moment weighs on both figures alike.
    Progress(QStringLiteral("round trips through the relay and through a bare TCP forwarder, in turns"));
    {
        const QString rooms = QString::number(RoundTripRooms);
        Exchange relayed({QStringLiteral("--relay"), relayUrl, QStringLiteral("--rooms"), rooms,
                          QStringLiteral("--token"), MonitorToken},
                         {QStringLiteral("--relay"), relayUrl, QStringLiteral("--rooms"), rooms,
                          QStringLiteral("--tokens"), tokens.first()});
        const auto forwarder = Start(Peer(), {QStringLiteral("forwarder")});
        const auto port = forwarder->AwaitLine(QRegularExpression(QStringLiteral("^port (\\d+)$")), 10000);
        const QString forwarderPort = port ? port->captured(1) : QStringLiteral("0");
        Exchange floor({QStringLiteral("--forwarder"), forwarderPort, QStringLiteral("--links"), rooms},
                       {QStringLiteral("--forwarder"), forwarderPort, QStringLiteral("--links"), rooms});
        const QString warm = QStringLiteral("warm %1").arg(WarmupSamples);
        const QString timed = QStringLiteral("time %1").arg(RoundSamples);
        bool going = relayed.Round(warm) && floor.Round(warm);
        for (int round = 0; going && round < Samples / RoundSamples; ++round)
        {
            QDeadlineTimer refilled(RoundMilliseconds);
            going = relayed.Round(timed) && floor.Round(timed);
            Velkaro::Testing::PumpUntil([&] { return refilled.hasExpired(); }, RoundMilliseconds);
        }
        if (const auto figure = relayed.Percentiles())
            std::tie(figures.roundTripP50, figures.roundTripP99) = *figure;
        if (const auto figure = floor.Percentiles())
            figures.tcpFloorP50 = figure->first;
    }

    Progress(QStringLiteral("%1 rooms of five connections").arg(LoadRooms));
    {
        const auto load =
            Start(Peer(), {QStringLiteral("load"), QStringLiteral("--relay"), relayUrl, QStringLiteral("--rooms"),
                           QString::number(LoadRooms), QStringLiteral("--token"), MonitorToken,
                           QStringLiteral("--tokens"), tokens.join(QLatin1Char(','))});
        if (load->AwaitLine(QRegularExpression(QStringLiteral("^ready$")), 300000))
        {
            QThread::msleep(1000); // the last welcomes settle; what stays is what the rooms hold
            figures.rssMegabytes = ResidentMegabytes(relay->Pid());
        }
        else
            Progress(QStringLiteral("the load's rooms were not all welcomed"));
    }
    return figures;
}

[[maybe_unused]] const bool Registered = Velkaro::Bench::RegisterFigures<&Measure>({
    {"relay.round_trip_p50_us", &Figures::roundTripP50},
    {"relay.round_trip_p99_us", &Figures::roundTripP99},
    {"relay.tcp_floor_p50_us", &Figures::tcpFloorP50},
    {"relay.rss_mb_1000_rooms", &Figures::rssMegabytes},
});

} // namespace
