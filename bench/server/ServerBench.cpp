// A hundred tables at once at the normal clock rate, with real processes on loopback: quenzal-local
// (the backend), quenzal-relay (the realtime service as it runs in production, a process of its own:
// the development relay inside quenzal-local shares its thread with the backend's every request and
// database write, which players never wait for), a hundred table servers (quenzal -vkrDedicatedServer,
// Trix complex, each with a complete official roster of four registered players, so that it deals at
// once), and the four hundred players of server_bench_peer, four peers sharing the tables.
//
//   server.pss_mb_per_table      the proportional set size of a table server while its table plays,
//                                averaged over the hundred (sampled halfway through the play window)
//   server.cpu_percent_per_table the CPU time of all table servers over the play window, divided by
//                                the window's wall time and by the hundred tables, in percent
//   server.start_ms              from a table server's launch until the relay has its room (the relay's
//                                line "[Relay] Server in room."), median over the hundred
//   server.play_p50_us, _p99_us  from a player sending a card until all four players of its table hold
//                                the snapshot that shows it, over the cards sent in the play window
//
// The game is Trix complex: thirteen tricks a contract and a layout board, with no bidding to wait
// through, so a table keeps playing cards. The servers are launched 100 ms apart, as tables open on a
// live machine rather than all in one instant; each table's players join once its room is open.
// After ten seconds of warm-up the play window runs for a minute. A full run takes a little over two
// minutes: about fifty seconds to register the players (the backend hashes each password), ten of
// launches, the joins, the warm-up, the window, and the stops.
//
// The whole run happens once, at the first figure; -1 stands for a figure that could not be had, and
// stderr says why. When no room opens or no card is played within its time-out, the program says so
// and ends with 1 after printing the figures it has.
#include "support/process/ChildProcess.h"
#include "support/process/LoopbackAccounts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

using Velkaro::Testing::ChildProcess;

const QString MonitorToken = QStringLiteral("server-bench-monitor-token");
const QString GameMode = QStringLiteral("TrixComplex");
constexpr int Tables = 100;
constexpr int Seats = 4;
constexpr int Peers = 4;
constexpr int LaunchGapMilliseconds = 100;
constexpr int RoomWaitMilliseconds = 20000;   // after the last launch
constexpr int JoinWaitMilliseconds = 60000;   // after the rooms have opened
constexpr int WarmupMilliseconds = 10000;     // the deal, the first contract, the players' first cards
constexpr int WindowMilliseconds = 60000;     // the play window
constexpr int FirstCardMilliseconds = 30000;  // a window in which no table has played a card ends then
constexpr int IdleWindowMilliseconds = 10000; // the window of servers without players

bool failed = false;

// Each line says how far into the run it was written.
void Progress(const QString& text)
{
    static QElapsedTimer run;
    if (!run.isValid())
        run.start();
    std::fprintf(stderr, "server_bench: %5.1f s: %s\n", double(run.elapsed()) / 1000, text.toUtf8().constData());
    std::fflush(stderr);
}

void Fail(const QString& text)
{
    failed = true;
    Progress(QStringLiteral("FAILED: ") + text);
}

// The benchmark's main ends with 0 once every figure is printed; a failed run ends with 1 instead,
// after the figures, so that whoever runs the benchmarks sees it.
void EndWithFailure()
{
    if (!failed)
        return;
    std::fflush(stdout);
    std::_Exit(1);
}

QString Peer()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/server_bench_peer");
}

struct Seat
{
    QString userId;
    QString token;
    QString name;
};

struct Table
{
    QString room;
    std::array<Seat, Seats> seats;
    int peer = 0;
    std::unique_ptr<ChildProcess> server;
    QElapsedTimer launched;
    double startMilliseconds = -1;
    bool joined = false;
    bool seated = false;
    bool played = false;
};

struct Figures
{
    double pssMegabytes = -1;
    double cpuPercent = -1;
    double startMilliseconds = -1;
    double playP50 = -1;
    double playP99 = -1;
};

// Hands each whole line that the program has printed since the last call to take.
void TakeLines(ChildProcess& program, const std::function<void(const QString&)>& take)
{
    static const QRegularExpression anyLine(QStringLiteral("^.*$"));
    while (const auto line = program.AwaitLine(anyLine, 0))
        take(line->captured(0));
}

std::optional<double> ProportionalMegabytes(qint64 pid)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression pss(QStringLiteral("^Pss:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pss.match(QString::fromUtf8(rollup.readAll()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble() / 1024;
}

// User and system time of the process so far, in seconds.
std::optional<double> CpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis begin with the third, the state.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double Percentile(const std::vector<double>& sorted, double share)
{
    return sorted.empty() ? -1.0 : sorted[std::size_t(share * double(sorted.size() - 1))];
}

class Run
{
public:
    Run() = default;
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // Every table server is asked to stop before any is waited for.
    ~Run()
    {
        for (Table& table : _tables)
            if (table.server)
                table.server->Signal(SIGTERM);
    }

    Figures Measure()
    {
        if (!StartBackend() || !RegisterPlayers() || !StartPeers())
            return _figures;
        LaunchServers();
        AwaitJoins();
        PlayWindow();
        CollectPlayTimes();
        return _figures;
    }

private:
    bool StartBackend()
    {
        if (!StartLocalBackend())
            return false;
        _relay = std::make_unique<ChildProcess>();
        if (!_relay->Start(
                Velkaro::Testing::ProgramPath(QStringLiteral("quenzal-relay")),
                {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--backend"), _backendUrl},
                {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken}}, .allCores = true}))
        {
            Fail(QStringLiteral("cannot start quenzal-relay"));
            return false;
        }
        const quint16 port = Velkaro::Testing::AwaitRelayPort(*_relay, 20000);
        if (port == 0)
        {
            Fail(QStringLiteral("the relay did not start:\n%1").arg(_relay->Output(1500)));
            return false;
        }
        _relayUrl = QStringLiteral("ws://127.0.0.1:%1").arg(port);
        return true;
    }

    bool StartLocalBackend()
    {
        _backend = std::make_unique<ChildProcess>();
        const quint16 port = Velkaro::Testing::StartLocalBackend(
            *_backend,
            {QStringLiteral("--data"), _scratch.filePath(QStringLiteral("backend")), QStringLiteral("--table-server"),
             QStringLiteral("none")},
            {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken}}, .allCores = true});
        if (port == 0)
        {
            Fail(QStringLiteral("the local backend did not start"));
            return false;
        }
        _backendUrl = QStringLiteral("http://127.0.0.1:%1").arg(port);
        return true;
    }

    bool RegisterPlayers()
    {
        Progress(QStringLiteral("registering %1 players").arg(Tables * Seats));
        for (int index = 0; index < Tables; ++index)
        {
            Table& table = _tables[std::size_t(index)];
            table.room = QStringLiteral("free-trix-complex-bench-%1").arg(index);
            table.peer = index % Peers;
            for (int seat = 0; seat < Seats; ++seat)
            {
                const QString name = QStringLiteral("bench-t%1-s%2").arg(index).arg(seat);
                const Velkaro::Testing::RegisteredAccount account =
                    Velkaro::Testing::RegisterAccount(_backendUrl, name);
                if (account.accessToken.isEmpty() || account.userId.isEmpty())
                {
                    Fail(QStringLiteral("the player %1 could not register").arg(name));
                    return false;
                }
                table.seats[std::size_t(seat)] = {account.userId, account.accessToken, name};
            }
            _byRoom.insert(table.room, &table);
        }
        return true;
    }

    bool StartPeers()
    {
        for (auto& peer : _peers)
        {
            peer = std::make_unique<ChildProcess>();
            if (!peer->Start(Peer(), {QStringLiteral("--relay"), _relayUrl}, {.allCores = true, .forwardErrors = true}))
            {
                Fail(QStringLiteral("cannot start %1").arg(Peer()));
                return false;
            }
        }
        return true;
    }

    QStringList ServerArguments(const Table& table) const
    {
        QStringList roster;
        for (int seat = 0; seat < Seats; ++seat)
        {
            const Seat& player = table.seats[std::size_t(seat)];
            roster << QStringLiteral("%1,%2,%3").arg(seat).arg(player.userId, player.name);
        }
        return {QStringLiteral("-vkrDedicatedServer"),
                QStringLiteral("-vkrRoom"),
                table.room,
                QStringLiteral("-vkrGameMode"),
                GameMode,
                QStringLiteral("-vkrEntryFee"),
                QStringLiteral("0"),
                QStringLiteral("-vkrOfficialRoster"),
                roster.join(QLatin1Char('|')),
                QStringLiteral("-vkrBackendBaseUrl"),
                _backendUrl};
    }

    void Launch(Table& table)
    {
        const QString home = _scratch.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        table.server = std::make_unique<ChildProcess>();
        table.launched.start();
        if (!table.server->Start(Velkaro::Testing::ProgramPath(QStringLiteral("quenzal")), ServerArguments(table),
                                 {.variables = {{QStringLiteral("VKR_TABLE_MONITOR_TOKEN"), MonitorToken},
                                                {QStringLiteral("VKR_RELAY_URL"), _relayUrl},
                                                {QStringLiteral("VKR_CLOCK_RATE"), QStringLiteral("1")},
                                                {QStringLiteral("HOME"), home},
                                                {QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config")},
                                                {QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data")},
                                                {QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache")}},
                                  .allCores = true}))
            Progress(QStringLiteral("cannot start the table server of %1").arg(table.room));
    }

    // Reads what the relay and the peers have said since the last look; the backend's lines are only
    // taken, so that they do not pile up.
    void Listen()
    {
        TakeLines(*_backend, [](const QString&) {});
        static const QRegularExpression roomOpen(
            QStringLiteral(R"(\[Relay\] Server in room\. Room=/server/([^,\s]+))"));
        TakeLines(*_relay, [this](const QString& line) {
            const QRegularExpressionMatch match = roomOpen.match(line);
            Table* table = match.hasMatch() ? _byRoom.value(match.captured(1)) : nullptr;
            if (!table || table->startMilliseconds >= 0)
                return;
            table->startMilliseconds = double(table->launched.nsecsElapsed()) / 1e6;
            ++_opened;
            QStringList players;
            for (const Seat& seat : table->seats)
                players << QStringLiteral("%1,%2,%3").arg(seat.userId, seat.token, seat.name);
            _peers[std::size_t(table->peer)]->Tell(QStringLiteral("table %1 %2").arg(table->room, players.join(u' ')));
        });
        static const QRegularExpression event(QStringLiteral(R"(^(joined|seated|played|failed|left) (\S+)(.*)$)"));
        for (auto& peer : _peers)
            TakeLines(*peer, [this](const QString& line) {
                const QRegularExpressionMatch match = event.match(line);
                Table* table = match.hasMatch() ? _byRoom.value(match.captured(2)) : nullptr;
                if (!table)
                    return;
                const QString what = match.captured(1);
                if (what == u"joined" && !std::exchange(table->joined, true))
                    ++_joined;
                else if (what == u"seated" && !std::exchange(table->seated, true))
                    ++_seated;
                else if (what == u"played" && !std::exchange(table->played, true))
                    ++_played;
                else if (what == u"failed" || what == u"left")
                    Progress(QStringLiteral("a player of %1 %2:%3").arg(table->room, what, match.captured(3)));
            });
    }

    // Listens until the condition holds or the time runs out.
    bool ListenUntil(const std::function<bool()>& condition, int milliseconds)
    {
        return Velkaro::Testing::PumpUntil(
            [&] {
                Listen();
                return condition();
            },
            milliseconds);
    }

    void LaunchServers()
    {
        Progress(QStringLiteral("launching %1 table servers, %2 ms apart").arg(Tables).arg(LaunchGapMilliseconds));
        for (Table& table : _tables)
        {
            QElapsedTimer gap;
            gap.start();
            Launch(table);
            ListenUntil([&] { return gap.hasExpired(LaunchGapMilliseconds); }, LaunchGapMilliseconds + 1000);
        }
        ListenUntil([this] { return _opened == Tables; }, RoomWaitMilliseconds);
        std::vector<double> starts;
        for (const Table& table : _tables)
            if (table.startMilliseconds >= 0)
                starts.push_back(table.startMilliseconds);
        std::sort(starts.begin(), starts.end());
        if (!starts.empty())
            _figures.startMilliseconds = starts[starts.size() / 2];
        Progress(QStringLiteral("%1 of %2 rooms opened").arg(_opened).arg(Tables));
        if (_opened == 0)
        {
            Fail(QStringLiteral("no table server opened its room within %1 s of its launch; the last lines of one:\n%2")
                     .arg(RoomWaitMilliseconds / 1000)
                     .arg(_tables.front().server->Output(1500)));
        }
    }

    void AwaitJoins()
    {
        if (_opened == 0)
            return;
        ListenUntil([this] { return _joined == _opened; }, JoinWaitMilliseconds);
        Progress(QStringLiteral("the players of %1 tables joined, %2 seated").arg(_joined).arg(_seated));
    }

    std::vector<qint64> ServerPids() const
    {
        std::vector<qint64> pids;
        for (const Table& table : _tables)
            if (table.server && table.server->IsRunning())
                pids.push_back(table.server->Pid());
        return pids;
    }

    double TotalCpuSeconds(const std::vector<qint64>& pids) const
    {
        double total = 0;
        for (const qint64 pid : pids)
            total += CpuSeconds(pid).value_or(0);
        return total;
    }

    void SampleMemory()
    {
        double total = 0;
        int sampled = 0;
        for (const qint64 pid : ServerPids())
            if (const std::optional<double> megabytes = ProportionalMegabytes(pid))
            {
                total += *megabytes;
                ++sampled;
            }
        if (sampled > 0)
            _figures.pssMegabytes = total / sampled;
        Progress(QStringLiteral("memory sampled from %1 table servers").arg(sampled));
    }

    void PlayWindow()
    {
        const bool playing = _joined > 0;
        if (playing)
        {
            Progress(QStringLiteral("warming up for %1 s").arg(WarmupMilliseconds / 1000));
            ListenUntil([] { return false; }, WarmupMilliseconds);
            for (auto& peer : _peers)
                peer->Tell(QStringLiteral("measure"));
        }
        const int length = playing ? WindowMilliseconds : IdleWindowMilliseconds;
        Progress(QStringLiteral("%1 window of %2 s").arg(playing ? u"play" : u"idle").arg(length / 1000));
        const std::vector<qint64> pids = ServerPids();
        const double cpuBefore = TotalCpuSeconds(pids);
        QElapsedTimer window;
        window.start();
        bool memorySampled = false;
        ListenUntil(
            [&] {
                if (!memorySampled && window.hasExpired(length / 2))
                {
                    SampleMemory();
                    memorySampled = true;
                }
                return playing && _played == 0 && window.hasExpired(FirstCardMilliseconds);
            },
            length);
        const double wallSeconds = double(window.nsecsElapsed()) / 1e9;
        const double cpuSeconds = TotalCpuSeconds(pids) - cpuBefore;
        if (!memorySampled)
            SampleMemory();
        _figures.cpuPercent = cpuSeconds / wallSeconds / Tables * 100;
        Progress(QStringLiteral("the window lasted %1 s; %2 tables had all four players seated, %3 played a card")
                     .arg(wallSeconds, 0, 'f', 1)
                     .arg(_seated)
                     .arg(_played));
        if (playing && _played == 0)
            Fail(QStringLiteral("no table played a card within %1 s (nor in the %2 s of warm-up); the last lines of "
                                "one server:\n%3")
                     .arg(FirstCardMilliseconds / 1000)
                     .arg(WarmupMilliseconds / 1000)
                     .arg(_tables.front().server->Output(1500)));
    }

    void CollectPlayTimes()
    {
        if (_joined == 0)
        {
            if (!failed)
                Fail(QStringLiteral("no table's players joined"));
            return;
        }
        static const QRegularExpression report(
            QStringLiteral(R"(^report sent=(\d+) lost=(\d+) samples=(\S*) first=(\S*)$)"));
        std::vector<double> samples;
        std::vector<double> firstSamples;
        int sent = 0;
        int lost = 0;
        for (auto& peer : _peers)
        {
            const auto line = peer->Tell(QStringLiteral("report")) ? peer->AwaitLine(report, 30000) : std::nullopt;
            if (!line)
            {
                Progress(QStringLiteral("a peer did not report"));
                continue;
            }
            sent += line->captured(1).toInt();
            lost += line->captured(2).toInt();
            for (const QStringView value : line->capturedView(3).split(u',', Qt::SkipEmptyParts))
                samples.push_back(value.toDouble());
            for (const QStringView value : line->capturedView(4).split(u',', Qt::SkipEmptyParts))
                firstSamples.push_back(value.toDouble());
        }
        std::sort(samples.begin(), samples.end());
        std::sort(firstSamples.begin(), firstSamples.end());
        Progress(QStringLiteral("%1 cards timed, %2 of them never shown to all four players; to the first of the four "
                                "p50 %3 us, p99 %4 us")
                     .arg(sent)
                     .arg(lost)
                     .arg(Percentile(firstSamples, 0.50), 0, 'f', 1)
                     .arg(Percentile(firstSamples, 0.99), 0, 'f', 1));
        if (samples.empty())
        {
            if (!failed)
                Fail(QStringLiteral("no card sent in the window reached all four players of its table"));
            return;
        }
        _figures.playP50 = Percentile(samples, 0.50);
        _figures.playP99 = Percentile(samples, 0.99);
    }

    QTemporaryDir _scratch;
    std::unique_ptr<ChildProcess> _backend;
    std::unique_ptr<ChildProcess> _relay;
    QString _backendUrl;
    QString _relayUrl;
    std::array<std::unique_ptr<ChildProcess>, Peers> _peers;
    std::array<Table, Tables> _tables;
    QHash<QString, Table*> _byRoom;
    int _opened = 0;
    int _joined = 0;
    int _seated = 0;
    int _played = 0;
    Figures _figures;
};

Figures MeasureOnce()
{
    static int argc = 1;
    static char name[] = "server_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    std::atexit(EndWithFailure);

    // Hundreds of pipes and sockets: the children inherit this limit.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0)
    {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    QElapsedTimer whole;
    whole.start();
    const Figures figures = Run().Measure();
    Progress(QStringLiteral("the run took %1 s").arg(double(whole.elapsed()) / 1000, 0, 'f', 0));
    return figures;
}

const Figures& Measured()
{
    static const Figures figures = MeasureOnce();
    return figures;
}

void Report(benchmark::State& run, double Figures::*figure)
{
    for (auto _ : run)
        run.counters["value"] = Measured().*figure;
}

void PssPerTable(benchmark::State& run)
{
    Report(run, &Figures::pssMegabytes);
}
BENCHMARK(PssPerTable)->Name("server.pss_mb_per_table")->Iterations(1);

void CpuPerTable(benchmark::State& run)
{
    Report(run, &Figures::cpuPercent);
}
BENCHMARK(CpuPerTable)->Name("server.cpu_percent_per_table")->Iterations(1);

void StartTime(benchmark::State& run)
{
    Report(run, &Figures::startMilliseconds);
}
BENCHMARK(StartTime)->Name("server.start_ms")->Iterations(1);

void PlayP50(benchmark::State& run)
{
    Report(run, &Figures::playP50);
}
BENCHMARK(PlayP50)->Name("server.play_p50_us")->Iterations(1);

void PlayP99(benchmark::State& run)
{
    Report(run, &Figures::playP99);
}
BENCHMARK(PlayP99)->Name("server.play_p99_us")->Iterations(1);

} // namespace
