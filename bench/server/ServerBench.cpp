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
//   server.tables_sustained      the most tables playing at once with play_p99_us under 10,000 (each
//                                card not shown to all four by the end of its window counts as later
//                                than that), as found after the hundred: by doubling the tables up to
//                                1600, then by halving the gap between the most that held and the
//                                fewest that did not, to a tenth of the former
//
// The game is Trix complex: thirteen tricks a contract and a layout board, with no bidding to wait
// through, so a table keeps playing cards. The servers are launched 100 ms apart, as tables open on a
// live machine rather than all in one instant; each table's players join once its room is open.
// After ten seconds of warm-up the play window runs for a minute. The hundred figures take a little
// over two minutes: about fifty seconds to register the players (the backend hashes each password),
// ten of launches, the joins, the warm-up, the window.
//
// The search for the tables sustained goes on with the hundred tables playing: each step launches the
// tables it adds 50 ms apart (or stops the last ones launched), waits for their players to join, warms
// up for ten seconds and times twenty. The launches are spaced so that the relay's checks of the new
// players' tokens keep up: at 20 ms apart, the sixteen hundred players of four hundred new tables
// waited on the backend past the relay's ten seconds and were refused. The tables beyond the hundred
// seat the same four hundred players again, each in one room per hundred tables (a table server and
// the relay know a player by connection and room alone). The steps stop short of the memory that the
// machine has free. The search takes two to four minutes; everything stays on loopback.
//
// The whole run happens once, at the first figure; -1 stands for a figure that could not be had, and
// stderr says why. When no room opens or no card is played within its time-out, the program says so
// and ends with 1 after printing the figures it has.
#include "support/Figures.h"
#include "support/Processes.h"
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
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

namespace
{

using Velkaro::Testing::ChildProcess;

const QString MonitorToken = QStringLiteral("server-bench-monitor-token");
const QString GameMode = QStringLiteral("TrixComplex");
constexpr int Tables = 100; // the tables of every figure but the tables sustained, and those of the accounts
constexpr int Seats = 4;
constexpr int Peers = 4;
constexpr int LaunchGapMilliseconds = 100;
constexpr int RoomWaitMilliseconds = 20000;   // after the last launch
constexpr int JoinWaitMilliseconds = 60000;   // after the rooms have opened
constexpr int WarmupMilliseconds = 10000;     // the deal, the first contract, the players' first cards
constexpr int WindowMilliseconds = 60000;     // the play window
constexpr int FirstCardMilliseconds = 30000;  // a window in which no table has played a card ends then
constexpr int IdleWindowMilliseconds = 10000; // the window of servers without players
// The search for the tables sustained.
constexpr int MaxTables = 1600;
constexpr double SustainedP99Microseconds = 10000;
constexpr int SustainLaunchGapMilliseconds = 50;
constexpr int SustainWindowMilliseconds = 20000;

// Whether a step failed; the benchmark library calls plain functions, so the run's outcome is the process's.
bool failed = false; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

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
    bool stopped = false; // by the search for the tables sustained, which wants fewer
};

struct Figures
{
    double pssMegabytes = -1;
    double cpuPercent = -1;
    double startMilliseconds = -1;
    double playP50 = -1;
    double playP99 = -1;
    double tablesSustained = -1;
};

// What the peers timed in one window.
struct Window
{
    int sent = 0;                     // cards timed
    int lost = 0;                     // of which the peers gave up on
    std::vector<double> samples;      // sorted, microseconds to the fourth player's snapshot
    std::vector<double> firstSamples; // sorted, to the first's
    int reports = 0;                  // peers that answered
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

using Velkaro::Bench::CpuSeconds;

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
        for (const auto& table : _tables)
            if (table->server)
                table->server->Signal(SIGTERM);
    }

    Figures Measure()
    {
        if (!StartBackend() || !RegisterPlayers() || !StartPeers())
            return _figures;
        LaunchServers();
        AwaitJoins();
        PlayWindow();
        CollectPlayTimes();
        Sustain();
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
            std::array<Seat, Seats>& seats = _accounts[std::size_t(index)];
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
                seats[std::size_t(seat)] = {account.userId, account.accessToken, name};
            }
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

    // A new table, its room named by its place among every table of the run, its players those of
    // the accounts' table at the same place in its hundred.
    void Launch()
    {
        const int index = int(_tables.size());
        Table& table = *_tables.emplace_back(std::make_unique<Table>());
        table.room = QStringLiteral("free-trix-complex-bench-%1").arg(index);
        table.seats = _accounts[std::size_t(index % Tables)];
        table.peer = index % Peers;
        _byRoom.insert(table.room, &table);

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
    // taken, so that they do not pile up, and so are those of the tables stopped.
    void Listen()
    {
        TakeLines(*_backend, [](const QString&) {});
        static const QRegularExpression roomOpen(
            QStringLiteral(R"(\[Relay\] Server in room\. Room=/server/([^,\s]+))"));
        TakeLines(*_relay, [this](const QString& line) {
            const QRegularExpressionMatch match = roomOpen.match(line);
            Table* table = match.hasMatch() ? _byRoom.value(match.captured(1)) : nullptr;
            if (!table || table->stopped || table->startMilliseconds >= 0)
                return;
            table->startMilliseconds = double(table->launched.nsecsElapsed()) / 1e6;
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
                if (!table || table->stopped)
                    return;
                const QString what = match.captured(1);
                if (what == u"joined")
                    table->joined = true;
                else if (what == u"seated")
                    table->seated = true;
                else if (what == u"played")
                    table->played = true;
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

    // How many of the tables playing have come this far.
    int Live() const
    {
        return Count([](const Table&) { return true; });
    }
    int Opened() const
    {
        return Count([](const Table& table) { return table.startMilliseconds >= 0; });
    }
    int Joined() const
    {
        return Count([](const Table& table) { return table.joined; });
    }
    int Seated() const
    {
        return Count([](const Table& table) { return table.seated; });
    }
    int Played() const
    {
        return Count([](const Table& table) { return table.played; });
    }
    int Count(const std::function<bool(const Table&)>& reached) const
    {
        return int(
            std::ranges::count_if(_tables, [&](const auto& table) { return !table->stopped && reached(*table); }));
    }

    // Launches tables, the gap apart, until this many play, and waits for their rooms.
    void LaunchUpTo(int tables, int gapMilliseconds)
    {
        while (Live() < tables)
        {
            QElapsedTimer gap;
            gap.start();
            Launch();
            ListenUntil([&] { return gap.hasExpired(gapMilliseconds); }, gapMilliseconds + 1000);
        }
        ListenUntil([this] { return Opened() == Live(); }, RoomWaitMilliseconds);
    }

    // Stops tables until only this many play: first those whose players never got in, then those
    // launched last. Their players leave too, so that they try no more to join.
    void StopDownTo(int tables)
    {
        std::vector<Table*> stopping;
        for (const bool joined : {false, true})
            for (auto table = _tables.rbegin(); table != _tables.rend() && Live() > tables; ++table)
                if (!(*table)->stopped && (*table)->joined == joined)
                {
                    (*table)->stopped = true;
                    _peers[std::size_t((*table)->peer)]->Tell(QStringLiteral("leave %1").arg((*table)->room));
                    (*table)->server->Signal(SIGTERM);
                    stopping.push_back(table->get());
                }
        for (Table* table : stopping)
            table->server->Stop();
    }

    void LaunchServers()
    {
        Progress(QStringLiteral("launching %1 table servers, %2 ms apart").arg(Tables).arg(LaunchGapMilliseconds));
        LaunchUpTo(Tables, LaunchGapMilliseconds);
        std::vector<double> starts;
        for (const auto& table : _tables)
            if (table->startMilliseconds >= 0)
                starts.push_back(table->startMilliseconds);
        std::sort(starts.begin(), starts.end());
        if (!starts.empty())
            _figures.startMilliseconds = starts[starts.size() / 2];
        Progress(QStringLiteral("%1 of %2 rooms opened").arg(Opened()).arg(Tables));
        if (Opened() == 0)
        {
            Fail(QStringLiteral("no table server opened its room within %1 s of its launch; the last lines of one:\n%2")
                     .arg(RoomWaitMilliseconds / 1000)
                     .arg(_tables.front()->server->Output(1500)));
        }
    }

    void AwaitJoins()
    {
        if (Opened() == 0)
            return;
        ListenUntil([this] { return Joined() == Opened(); }, JoinWaitMilliseconds);
        Progress(QStringLiteral("the players of %1 tables joined, %2 seated").arg(Joined()).arg(Seated()));
    }

    std::vector<qint64> ServerPids() const
    {
        std::vector<qint64> pids;
        for (const auto& table : _tables)
            if (!table->stopped && table->server && table->server->IsRunning())
                pids.push_back(table->server->Pid());
        return pids;
    }

    double TotalCpuSeconds(const std::vector<qint64>& pids) const
    {
        double total = 0;
        for (const qint64 pid : pids)
            total += CpuSeconds(pid).value_or(0);
        return total;
    }

    // The average over the table servers, or nothing when none could be read.
    std::optional<double> SampleMemory() const
    {
        double total = 0;
        int sampled = 0;
        for (const qint64 pid : ServerPids())
            if (const std::optional<double> megabytes = ProportionalMegabytes(pid))
            {
                total += *megabytes;
                ++sampled;
            }
        Progress(QStringLiteral("memory sampled from %1 table servers").arg(sampled));
        return sampled > 0 ? std::optional(total / sampled) : std::nullopt;
    }

    void PlayWindow()
    {
        const bool playing = Joined() > 0;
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
        std::optional<std::optional<double>> memory;
        ListenUntil(
            [&] {
                if (!memory && window.hasExpired(length / 2))
                    memory = SampleMemory();
                return playing && Played() == 0 && window.hasExpired(FirstCardMilliseconds);
            },
            length);
        const double wallSeconds = double(window.nsecsElapsed()) / 1e9;
        const double cpuSeconds = TotalCpuSeconds(pids) - cpuBefore;
        if (!memory)
            memory = SampleMemory();
        _figures.pssMegabytes = memory->value_or(-1);
        _figures.cpuPercent = cpuSeconds / wallSeconds / Tables * 100;
        Progress(QStringLiteral("the window lasted %1 s; %2 tables had all four players seated, %3 played a card")
                     .arg(wallSeconds, 0, 'f', 1)
                     .arg(Seated())
                     .arg(Played()));
        if (playing && Played() == 0)
            Fail(QStringLiteral("no table played a card within %1 s (nor in the %2 s of warm-up); the last lines of "
                                "one server:\n%3")
                     .arg(FirstCardMilliseconds / 1000)
                     .arg(WarmupMilliseconds / 1000)
                     .arg(_tables.front()->server->Output(1500)));
    }

    // What the peers have timed since they were told to measure; they time no more until told again.
    Window TakeWindow()
    {
        static const QRegularExpression report(
            QStringLiteral(R"(^report sent=(\d+) lost=(\d+) samples=(\S*) first=(\S*)$)"));
        Window window;
        for (auto& peer : _peers)
        {
            const auto line = peer->Tell(QStringLiteral("report")) ? peer->AwaitLine(report, 30000) : std::nullopt;
            if (!line)
            {
                Progress(QStringLiteral("a peer did not report"));
                continue;
            }
            ++window.reports;
            window.sent += line->captured(1).toInt();
            window.lost += line->captured(2).toInt();
            for (const QStringView value : line->capturedView(3).split(u',', Qt::SkipEmptyParts))
                window.samples.push_back(value.toDouble());
            for (const QStringView value : line->capturedView(4).split(u',', Qt::SkipEmptyParts))
                window.firstSamples.push_back(value.toDouble());
        }
        std::sort(window.samples.begin(), window.samples.end());
        std::sort(window.firstSamples.begin(), window.firstSamples.end());
        return window;
    }

    void CollectPlayTimes()
    {
        if (Joined() == 0)
        {
            if (!failed)
                Fail(QStringLiteral("no table's players joined"));
            return;
        }
        const Window window = TakeWindow();
        Progress(QStringLiteral("%1 cards timed, %2 of them never shown to all four players; to all four p50 %3 us, "
                                "p99 %4 us; to the first of the four p50 %5 us, p99 %6 us")
                     .arg(window.sent)
                     .arg(window.lost)
                     .arg(Percentile(window.samples, 0.50), 0, 'f', 1)
                     .arg(Percentile(window.samples, 0.99), 0, 'f', 1)
                     .arg(Percentile(window.firstSamples, 0.50), 0, 'f', 1)
                     .arg(Percentile(window.firstSamples, 0.99), 0, 'f', 1));
        if (window.samples.empty())
        {
            if (!failed)
                Fail(QStringLiteral("no card sent in the window reached all four players of its table"));
            return;
        }
        _figures.playP50 = Percentile(window.samples, 0.50);
        _figures.playP99 = Percentile(window.samples, 0.99);
        _hundredHolds = Holds(window);
    }

    // Whether the window's cards kept play_p99_us under the bound, counting each card that was not
    // shown to all four players (lost, or still on its way when the window closed) as later.
    static bool Holds(const Window& window)
    {
        if (window.reports < Peers || window.sent == 0)
            return false;
        std::vector<double> all = window.samples;
        all.resize(std::max(all.size(), std::size_t(window.sent)), std::numeric_limits<double>::infinity());
        std::sort(all.begin(), all.end());
        return Percentile(all, 0.99) < SustainedP99Microseconds;
    }

    // The memory that this many more tables would take, against what the machine has free. A table
    // took about three times its server's proportional set in all (its four players' devices, and
    // its share of the relay and the backend): four are counted.
    bool MemoryAllows(int moreTables) const
    {
        QFile info(QStringLiteral("/proc/meminfo"));
        if (!info.open(QIODevice::ReadOnly))
            return true;
        static const QRegularExpression available(QStringLiteral("^MemAvailable:\\s+(\\d+) kB"),
                                                  QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = available.match(QString::fromUtf8(info.readAll()));
        if (!match.hasMatch())
            return true;
        constexpr double KeptFreeMegabytes = 2048;
        const double perTable = 4 * std::max(_figures.pssMegabytes, 4.0);
        return match.captured(1).toDouble() / 1024 - KeptFreeMegabytes > moreTables * perTable;
    }

    // One step of the search: this many tables playing, and whether they held the bound.
    bool Holds(int tables)
    {
        const int before = Live();
        if (tables > before)
        {
            Progress(QStringLiteral("launching %1 more table servers, %2 ms apart")
                         .arg(tables - before)
                         .arg(SustainLaunchGapMilliseconds));
            LaunchUpTo(tables, SustainLaunchGapMilliseconds);
            ListenUntil([this] { return Joined() == Live(); }, JoinWaitMilliseconds);
        }
        else
        {
            Progress(QStringLiteral("stopping %1 table servers").arg(before - tables));
            StopDownTo(tables);
        }
        if (Joined() < Live())
        {
            Progress(QStringLiteral("%1 tables: only %2 rooms opened and %3 tables' players joined")
                         .arg(Live())
                         .arg(Opened())
                         .arg(Joined()));
            return false;
        }
        ListenUntil([] { return false; }, WarmupMilliseconds);
        for (auto& peer : _peers)
            peer->Tell(QStringLiteral("measure"));
        // Where the machine's time goes: the table servers, the relay, the players, the backend.
        const std::vector<qint64> pids = ServerPids();
        std::vector<qint64> others{_relay->Pid(), _backend->Pid()};
        for (const auto& peer : _peers)
            others.push_back(peer->Pid());
        const double serversBefore = TotalCpuSeconds(pids);
        std::vector<double> othersBefore;
        othersBefore.reserve(others.size());
        for (const qint64 pid : others)
            othersBefore.push_back(CpuSeconds(pid).value_or(0));
        QElapsedTimer clock;
        clock.start();
        ListenUntil([] { return false; }, SustainWindowMilliseconds);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const auto share = [&](std::size_t first, std::size_t last) {
            double total = 0;
            for (std::size_t index = first; index < last; ++index)
                total += CpuSeconds(others[index]).value_or(0) - othersBefore[index];
            return QString::number(total / seconds * 100, 'f', 0);
        };
        const double serversPercent = (TotalCpuSeconds(pids) - serversBefore) / seconds * 100;
        const Window window = TakeWindow();
        const bool holds = Holds(window);
        Progress(QStringLiteral("%1 tables: %2 cards timed, %3 not shown to all four; play p50 %4 us, p99 %5 us "
                                "(of those shown); CPU in % of a core: table servers %6 (%7 each), relay %8, players "
                                "%9, backend %10: %11")
                     .arg(Live())
                     .arg(window.sent)
                     .arg(window.sent - int(window.samples.size()))
                     .arg(Percentile(window.samples, 0.50), 0, 'f', 0)
                     .arg(Percentile(window.samples, 0.99), 0, 'f', 0)
                     .arg(serversPercent, 0, 'f', 0)
                     .arg(serversPercent / double(std::max<std::size_t>(pids.size(), 1)), 0, 'f', 3)
                     .arg(share(0, 1), share(2, others.size()), share(1, 2))
                     .arg(holds ? u"held" : u"did not hold"));
        return holds;
    }

    // Doubles the tables from the hundred while they hold, then halves the gap between the most that
    // held and the fewest that did not until it is a tenth of the former.
    void Sustain()
    {
        if (_figures.playP99 < 0)
            return;
        int held = 0;
        int failedAt = _hundredHolds ? 0 : Tables;
        if (_hundredHolds)
            held = Tables;
        while (held < MaxTables)
        {
            const int next = failedAt == 0 ? std::min(2 * held, MaxTables) : (held + failedAt) / 2;
            if (failedAt != 0 && failedAt - held <= std::max(held / 10, 1))
                break;
            if (next > Live() && !MemoryAllows(next - Live()))
            {
                Progress(QStringLiteral("%1 tables would take more memory than the machine has free").arg(next));
                failedAt = next;
                continue;
            }
            if (Holds(next))
                held = next;
            else
                failedAt = next;
        }
        _figures.tablesSustained = held;
        Progress(QStringLiteral("%1 tables sustained%2")
                     .arg(held)
                     .arg(held == MaxTables ? QStringLiteral(", as many as the search tries") : QString()));
    }

    QTemporaryDir _scratch;
    std::unique_ptr<ChildProcess> _backend;
    std::unique_ptr<ChildProcess> _relay;
    QString _backendUrl;
    QString _relayUrl;
    std::array<std::unique_ptr<ChildProcess>, Peers> _peers;
    std::array<std::array<Seat, Seats>, Tables> _accounts;
    std::vector<std::unique_ptr<Table>> _tables; // every table launched, in order, stopped ones too
    QHash<QString, Table*> _byRoom;
    bool _hundredHolds = false;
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
    Velkaro::Bench::RaiseOpenFileLimit();
    QElapsedTimer whole;
    whole.start();
    const Figures figures = Run().Measure();
    Progress(QStringLiteral("the run took %1 s").arg(double(whole.elapsed()) / 1000, 0, 'f', 0));
    return figures;
}

[[maybe_unused]] const bool Registered = Velkaro::Bench::RegisterFigures<&MeasureOnce>({
    {"server.pss_mb_per_table", &Figures::pssMegabytes},
    {"server.cpu_percent_per_table", &Figures::cpuPercent},
    {"server.start_ms", &Figures::startMilliseconds},
    {"server.play_p50_us", &Figures::playP50},
    {"server.play_p99_us", &Figures::playP99},
    {"server.tables_sustained", &Figures::tablesSustained},
});

} // namespace
