// The players of server_bench: one process holds the four players of each of its tables, each player
// a device of its own (a Runtime with the real network session over WebSockets, signed in with its
// access token), so that a table's play time is read on one clock. Each device runs on a thread of its
// own, as each player's phone runs on its own: on one thread the four players of a table would take
// the snapshot one after the other, and every wake would poll a hundred sockets, which no device does.
//
//   server_bench_peer --relay ws://HOST:PORT
//
// Orders come on stdin, one a line:
//   table ROOM USERID,TOKEN,NAME USERID,TOKEN,NAME USERID,TOKEN,NAME USERID,TOKEN,NAME
//           the four players join the room as clients, in roster seat order (the room must be open)
//   measure     from now on, the cards sent are timed
//   report      prints "report sent=S lost=L samples=MICROSECONDS,... first=MICROSECONDS,..." for the
//               cards timed since "measure" (to the fourth player's snapshot, and to the first's), and
//               times no more cards until the next "measure"
//   leave ROOM  the four players of the room leave it, and try no more to join it
// It ends when its orders end. It says on stdout, a line each: "joined ROOM" once the four are in the
// room, "seated ROOM" once the referee has seated all four, "played ROOM" at the table's first card,
// "failed ROOM REASON" when a player cannot join, "left ROOM USERID REASON" when a player's session
// ends. Warnings of the players' devices go to stderr.

#include "engine/core/Runtime.h"
#include "engine/core/TimeSource.h"
#include "peer/PlayClock.h"
#include "peer/TablePlayer.h"
#include "realtime/NetworkSession.h"
#include "realtime/RelayLink.h"
#include "realtime/WebSocketTransport.h"
#include "support/Processes.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace Velkaro::Bench
{
namespace
{

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Steps a device as soon as it has work. The program's driver holds a window's frames to 60 a
// second, which would add up to 16 ms to every card a player sends (messages go out at the next
// frame); the figure wanted is the table server's, so the players answer at once.
class PromptDriver final : public QObject
{
public:
    explicit PromptDriver(Engine::Runtime& runtime) : _runtime(runtime)
    {
        _timer.setSingleShot(true);
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, this, [this] {
            _runtime.Step();
            Schedule();
        });
        _runtime.SetWakeHandler([this] { Schedule(); });
        Schedule();
    }
    ~PromptDriver() override { _runtime.SetWakeHandler({}); }

    void Schedule()
    {
        const double next = _runtime.NextWorkIn();
        if (next == Engine::Scheduler::Never)
            return _timer.stop();
        const int milliseconds = next <= 0 ? 0 : int(std::ceil(std::min(next, 86400.0) * 1000.0));
        if (_timer.isActive() && _timer.remainingTime() <= milliseconds)
            return;
        _timer.start(milliseconds);
    }

private:
    Engine::Runtime& _runtime;
    QTimer _timer;
};

struct Player
{
    PlayerSeat seat;
    QString token;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<PromptDriver> driver;
    Engine::Handle<Realtime::NetworkSession> session;
    // The device's thread, and an object on it through which the device is made there.
    std::unique_ptr<QThread> thread;
    std::unique_ptr<QObject> onThread;
};

struct Table
{
    QString room;
    PlayClock clock;
    std::array<Player, PlayClock::Players> players;
    // Counted by the four players' threads.
    std::atomic<int> joined = 0;
    std::atomic<int> seated = 0;
    std::atomic<bool> played = false;
};

// A player joins as the table launcher does: up to 24 attempts, 600 ms apart.
constexpr int JoinAttempts = 24;
constexpr double JoinRetrySeconds = 0.6;

Engine::Routine Join(Engine::Handle<Realtime::NetworkSession> session, Table* table, int player)
{
    const QString room = table->room;
    Realtime::ShutdownReason last = Realtime::ShutdownReason::Ok;
    for (int attempt = 0; attempt < JoinAttempts && session; ++attempt)
    {
        // Named first: GCC 12 destroys a braced temporary inside a co_await expression twice.
        Realtime::StartArgs args{.mode = Realtime::PeerMode::Client,
                                 .sessionName = room,
                                 .playerCount = PlayClock::Players,
                                 .lobbyName = QStringLiteral("trix-free-trix-complex"),
                                 .scene = QStringLiteral("GameTableScene")};
        const Realtime::StartResult result = co_await session->StartGame(args);
        if (result.ok)
        {
            if (++table->joined == PlayClock::Players)
                Say(QStringLiteral("joined %1").arg(room));
            co_return;
        }
        last = result.shutdownReason;
        co_await Engine::WaitRealtime(JoinRetrySeconds);
    }
    Say(QStringLiteral("failed %1 %2/%3").arg(room).arg(player).arg(QString::fromLatin1(Realtime::EnumName(last))));
}

// Reports a player's session that ends while the benchmark runs.
class SessionWatch final : public Realtime::NetworkCallbacks
{
public:
    SessionWatch(const Table& table, const Player& player) : _table(table), _player(player) {}
    void OnShutdown(Realtime::NetworkSession&, Realtime::ShutdownReason reason) override
    {
        Say(QStringLiteral("left %1 %2 %3")
                .arg(_table.room, _player.seat.userId, QString::fromLatin1(Realtime::EnumName(reason))));
    }

private:
    const Table& _table;
    const Player& _player;
};

class Peer
{
public:
    explicit Peer(QString relayUrl) : _relayUrl(std::move(relayUrl)) {}

    void Obey(const QByteArray& order)
    {
        const QList<QByteArray> words = order.trimmed().split(' ');
        if (words.value(0) == "table" && words.size() == 2 + PlayClock::Players)
            return AddTable(words);
        if (words.value(0) == "measure")
        {
            for (const auto& table : _tables)
                table->clock.SetMeasuring(true);
            return;
        }
        if (words.value(0) == "report")
            return Report();
        if (words.value(0) == "leave" && words.size() == 2)
            return Leave(QString::fromUtf8(words[1]));
        std::fprintf(stderr, "server_bench_peer: an order not understood: %s\n", order.constData());
    }

private:
    void AddTable(const QList<QByteArray>& words)
    {
        auto& table = *_tables.emplace_back(std::make_unique<Table>());
        table.room = QString::fromUtf8(words[1]);
        for (int index = 0; index < PlayClock::Players; ++index)
        {
            const QList<QByteArray> parts = words[2 + index].split(',');
            Player& player = table.players[std::size_t(index)];
            player.seat = {.userId = QString::fromUtf8(parts.value(0)),
                           .displayName = QString::fromUtf8(parts.value(2)),
                           .rosterSeat = index,
                           .clock = &table.clock,
                           .onSeated =
                               [&table] {
                                   if (++table.seated == PlayClock::Players)
                                       Say(QStringLiteral("seated %1").arg(table.room));
                               },
                           .onPlayed =
                               [&table] {
                                   if (!table.played.exchange(true))
                                       Say(QStringLiteral("played %1").arg(table.room));
                               }};
            player.token = QString::fromUtf8(parts.value(1));
            _watches.push_back(std::make_unique<SessionWatch>(table, player));
            player.thread = std::make_unique<QThread>();
            player.thread->start();
            player.onThread = std::make_unique<QObject>();
            player.onThread->moveToThread(player.thread.get());
            const auto seed = std::uint64_t(_tables.size() * PlayClock::Players + std::size_t(index));
            QMetaObject::invokeMethod(
                player.onThread.get(),
                [this, &table, &player, watch = _watches.back().get(), seed] {
                    StartPlayer(table, player, *watch, seed);
                },
                Qt::QueuedConnection);
        }
    }

    // On the player's own thread: everything of the device lives there.
    void StartPlayer(Table& table, Player& player, SessionWatch& watch, std::uint64_t seed)
    {
        player.runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{.time = &_time, .headless = true});
        Engine::Runtime& runtime = *player.runtime;
        const QString name = player.seat.userId;
        auto warnings = std::make_shared<int>(0);
        runtime.GetLog().AddSink([name, warnings](const Engine::LogLine& line) {
            if (++*warnings <= MaxWarningsPerPlayer)
                std::fprintf(stderr, "server_bench_peer: player %s: %s\n", name.toUtf8().constData(),
                             line.text.toUtf8().constData());
        });
        Realtime::SetRelayTransport(runtime, std::make_unique<Realtime::WebSocketTransport>(runtime, _relayUrl));
        Realtime::SetCredentialSource(runtime, [token = player.token](Realtime::PeerMode) { return token; });
        PlayerSeat* seat = &player.seat;
        Realtime::RegisterTemplate(
            runtime, QString::fromLatin1(TablePlayer::TemplateName),
            [seat, seed](Engine::Object& object) { object.AddComponent<TablePlayer>().Bind(*seat, seed); });
        runtime.Start({}, QStringLiteral("MainMenuScene"));
        auto& session =
            runtime.CreatePersistentObject(QStringLiteral("VelkaroRunner")).AddComponent<Realtime::NetworkSession>();
        session.AddCallbacks(&watch);
        player.session = &session;
        player.driver = std::make_unique<PromptDriver>(runtime);
        runtime.Routines().Start(Join(&session, &table, player.seat.rosterSeat));
        runtime.Wake();
    }

    // Ends the devices of the table's four players, and with them their sessions and join attempts.
    void Leave(const QString& room)
    {
        for (const auto& table : _tables)
            if (table->room == room)
                for (Player& player : table->players)
                    QMetaObject::invokeMethod(
                        player.onThread.get(),
                        [&player] {
                            player.driver.reset();
                            player.runtime.reset();
                        },
                        Qt::QueuedConnection);
    }

    void Report()
    {
        int sent = 0;
        int lost = 0;
        QStringList samples;
        QStringList firstSamples;
        for (const auto& table : _tables)
        {
            const PlayClock::Times times = table->clock.Take();
            sent += times.sent;
            lost += times.lost;
            for (const double microseconds : times.microseconds)
                samples << QString::number(microseconds, 'f', 1);
            for (const double microseconds : times.firstMicroseconds)
                firstSamples << QString::number(microseconds, 'f', 1);
        }
        Say(QStringLiteral("report sent=%1 lost=%2 samples=%3 first=%4")
                .arg(sent)
                .arg(lost)
                .arg(samples.join(u','), firstSamples.join(u',')));
    }

    static constexpr int MaxWarningsPerPlayer = 20;

    QString _relayUrl;
    Engine::WallTimeSource _time;
    std::vector<std::unique_ptr<Table>> _tables;
    std::vector<std::unique_ptr<SessionWatch>> _watches;
};

} // namespace
} // namespace Velkaro::Bench

int main(int argc, char** argv)
{
    // Four WebSockets a table.
    Velkaro::Bench::RaiseOpenFileLimit();
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const qsizetype relayAt = arguments.indexOf(QStringLiteral("--relay"));
    if (relayAt < 0 || relayAt + 1 >= arguments.size())
    {
        std::fputs("usage: server_bench_peer --relay ws://HOST:PORT\n", stderr);
        return 2;
    }
    Velkaro::Bench::Peer peer(arguments[relayAt + 1]);

    QByteArray orders;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof(buffer));
        if (got <= 0)
        {
            std::fputs("server_bench_peer: the orders ended\n", stderr);
            std::_Exit(1);
        }
        orders.append(buffer, got);
        for (qsizetype end = orders.indexOf('\n'); end >= 0; end = orders.indexOf('\n'))
        {
            peer.Obey(orders.left(end));
            orders.remove(0, end + 1);
        }
    });
    return QCoreApplication::exec();
}
