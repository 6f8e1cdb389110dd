// The peers that relay_bench starts as processes of their own, one role each:
//
//   relay_bench_peer server --relay ws://HOST:PORT --rooms R --token MONITOR
//   relay_bench_peer player --relay ws://HOST:PORT --rooms R --tokens T1,T2,T3,T4
//   relay_bench_peer server --forwarder PORT --links L
//   relay_bench_peer player --forwarder PORT --links L
//   relay_bench_peer forwarder
//   relay_bench_peer load --relay ws://HOST:PORT --rooms R --token MONITOR --tokens T1,T2,T3,T4
//
// The server answers every message with 400 bytes for its sender alone. The player keeps one
// message in flight, 400 bytes to the state authority, in rounds that relay_bench orders on its stdin,
// and prints "p50 MICROSECONDS p99 MICROSECONDS" at the end. Over the relay, the rooms are named
// "rt-0".., and the player takes a seat in each with every one of its tokens, then takes turns over
// its seats. Over the forwarder the same exchange travels as length-prefixed messages on plain TCP,
// one connection of the server for each of the player's, which the forwarder pairs and copies
// between: the floor that any relay on this machine stands on. The load opens R rooms of one server
// and four players and prints "ready" once all of them are welcomed, then holds them until it is
// stopped. Anything that goes wrong is said on stderr, and the process exits with 1.

#include "engine/json/Json.h"
#include "realtime/wire/RelayWire.h"
#include "support/Processes.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Velkaro::Bench
{
namespace
{

using Clock = std::chrono::steady_clock;
using Realtime::SendTarget;

constexpr int MessageBytes = 400;

[[noreturn]] void Fail(const QString& why)
{
    std::fprintf(stderr, "relay_bench_peer: %s\n", why.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

QString Argument(const QStringList& arguments, const QString& name, const QString& fallback = {})
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// One end of an exchange: over the relay, a server's room or a player's seat in one; over the
// forwarder, one TCP connection.
class Link
{
public:
    virtual ~Link() = default;
    // The payload for the player (a server's link) or for the state authority (a player's).
    virtual void Send(int player, const QByteArray& payload) = 0;
    virtual void HeartbeatIfIdle(Clock::time_point now) = 0;
    bool Ready() const { return _ready; }

    std::function<void()> onReady;
    std::function<void(int sender, QByteArrayView payload)> onMessage;

protected:
    void BecomeReady()
    {
        _ready = true;
        if (onReady)
            onReady();
    }

private:
    bool _ready = false;
};

class RelayLink final : public Link
{
public:
    RelayLink(const QString& url, QString mode, QString token, bool isServer)
        : _mode(std::move(mode)), _token(std::move(token)), _isServer(isServer)
    {
        QObject::connect(&_socket, &QWebSocket::connected, [this] {
            Realtime::HelloRecord hello;
            hello.mode = _mode;
            hello.token = _token;
            SendText(Engine::WriteJson(hello, Engine::NullText::AsEmpty));
        });
        QObject::connect(&_socket, &QWebSocket::disconnected, [this, url] {
            Fail(QStringLiteral("%1 closed %2 (%3)").arg(url, _socket.closeReason(), _socket.errorString()));
        });
        QObject::connect(&_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            if (!Ready() && Realtime::ControlType(text.toUtf8()) == u"welcome")
                BecomeReady();
        });
        QObject::connect(&_socket, &QWebSocket::binaryMessageReceived, [this](const QByteArray& frame) {
            const std::optional<Realtime::Delivery> delivery = Realtime::ReadDelivery(frame);
            if (!delivery)
                Fail(QStringLiteral("a delivery that does not parse"));
            for (QByteArrayView payload : delivery->payloads)
                if (onMessage)
                    onMessage(delivery->sender, payload);
        });
        _socket.open(QUrl(url));
    }

    void Send(int player, const QByteArray& payload) override
    {
        QByteArray bundle;
        Realtime::AppendMessage(bundle, _isServer ? SendTarget::Player : SendTarget::StateAuthority,
                                _isServer ? player : 0, payload);
        _socket.sendBinaryMessage(bundle);
        _socket.flush();
        _lastSent = Clock::now();
    }

    void HeartbeatIfIdle(Clock::time_point now) override
    {
        if (now - _lastSent > std::chrono::seconds(1))
            SendText(Realtime::Heartbeat());
    }

private:
    void SendText(const QByteArray& json)
    {
        _socket.sendTextMessage(QString::fromUtf8(json));
        _socket.flush();
        _lastSent = Clock::now();
    }

    QWebSocket _socket;
    QString _mode;
    QString _token;
    bool _isServer = false;
    Clock::time_point _lastSent = Clock::now();
};

// Length-prefixed messages on plain TCP. The first two bytes name the pair this connection belongs
// to, for the forwarder.
class ForwardedLink final : public Link
{
public:
    ForwardedLink(quint16 port, int pair)
    {
        QObject::connect(&_socket, &QTcpSocket::connected, [this, pair] {
            _socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            const char name[2] = {char(pair >> 8), char(pair & 0xFF)};
            _socket.write(name, 2);
            _socket.flush();
            BecomeReady();
        });
        QObject::connect(&_socket, &QTcpSocket::disconnected, [] { Fail(QStringLiteral("the forwarder closed")); });
        QObject::connect(&_socket, &QTcpSocket::readyRead, [this] {
            _input += _socket.readAll();
            qsizetype at = 0;
            while (_input.size() - at >= 2)
            {
                const int length = (std::uint8_t(_input[at]) << 8) | std::uint8_t(_input[at + 1]);
                if (_input.size() - at - 2 < length)
                    break;
                if (onMessage)
                    onMessage(0, QByteArrayView(_input).sliced(at + 2, length));
                at += 2 + length;
            }
            _input.remove(0, at);
        });
        _socket.connectToHost(QHostAddress::LocalHost, port);
    }

    void Send(int, const QByteArray& payload) override
    {
        const char length[2] = {char(payload.size() >> 8), char(payload.size() & 0xFF)};
        _socket.write(QByteArray(length, 2) + payload);
        _socket.flush();
    }

    void HeartbeatIfIdle(Clock::time_point) override {}

private:
    QTcpSocket _socket;
    QByteArray _input;
};

// Keeps the links' heartbeats going while they idle.
void KeepAlive(std::vector<std::unique_ptr<Link>>& links, QTimer& timer)
{
    timer.setInterval(500);
    QObject::connect(&timer, &QTimer::timeout, [&links] {
        const Clock::time_point now = Clock::now();
        for (const std::unique_ptr<Link>& link : links)
            if (link->Ready())
                link->HeartbeatIfIdle(now);
    });
    timer.start();
}

QString RoomUrl(const QString& relay, const QString& room)
{
    return relay + Realtime::RelayPath({.space = Realtime::RoomSpace::Server, .room = room});
}

int Server(const QStringList& arguments)
{
    std::vector<std::unique_ptr<Link>> links;
    const QString relay = Argument(arguments, QStringLiteral("--relay"));
    if (!relay.isEmpty())
        for (int room = 0; room < Argument(arguments, QStringLiteral("--rooms"), QStringLiteral("1")).toInt(); ++room)
            links.push_back(std::make_unique<RelayLink>(RoomUrl(relay, QStringLiteral("rt-%1").arg(room)),
                                                        QStringLiteral("server"),
                                                        Argument(arguments, QStringLiteral("--token")), true));
    else
        for (int pair = 0; pair < Argument(arguments, QStringLiteral("--links")).toInt(); ++pair)
            links.push_back(std::make_unique<ForwardedLink>(
                quint16(Argument(arguments, QStringLiteral("--forwarder")).toUInt()), pair));
    if (links.empty())
        Fail(QStringLiteral("a server without rooms"));

    const QByteArray answer(MessageBytes, 'a');
    int ready = 0;
    for (const std::unique_ptr<Link>& link : links)
    {
        Link* self = link.get();
        link->onReady = [&ready, &links] {
            if (++ready == int(links.size()))
                Say("ready");
        };
        link->onMessage = [self, &answer](int sender, QByteArrayView payload) {
            if (payload.size() != MessageBytes)
                Fail(QStringLiteral("a question of the wrong size"));
            self->Send(sender, answer);
        };
    }
    QTimer heartbeats;
    KeepAlive(links, heartbeats);
    return QCoreApplication::exec();
}

int Player(const QStringList& arguments)
{
    std::vector<std::unique_ptr<Link>> links;
    const QString relay = Argument(arguments, QStringLiteral("--relay"));
    if (!relay.isEmpty())
    {
        const QStringList tokens = Argument(arguments, QStringLiteral("--tokens")).split(QLatin1Char(','));
        for (int room = 0; room < Argument(arguments, QStringLiteral("--rooms"), QStringLiteral("1")).toInt(); ++room)
            for (const QString& token : tokens)
                links.push_back(std::make_unique<RelayLink>(RoomUrl(relay, QStringLiteral("rt-%1").arg(room)),
                                                            QStringLiteral("client"), token, false));
    }
    else
        for (int pair = 0; pair < Argument(arguments, QStringLiteral("--links")).toInt(); ++pair)
            links.push_back(std::make_unique<ForwardedLink>(
                quint16(Argument(arguments, QStringLiteral("--forwarder")).toUInt()), pair));
    if (links.empty())
        Fail(QStringLiteral("a player without links"));

    // Orders come on stdin, one a line: "warm N" or "time N" sends N messages one after another (the
    // second kind timed), then says "done"; "report" prints the percentiles of all timed ones and ends.
    std::vector<double> microseconds;
    const QByteArray question(MessageBytes, 'q');
    int sent = 0;
    int left = 0;
    bool timing = false;
    Clock::time_point sentAt;
    auto next = [&] {
        sentAt = Clock::now();
        links[std::size_t(sent % int(links.size()))]->Send(0, question);
        ++sent;
        --left;
    };
    auto obey = [&](const QByteArray& order) {
        const QList<QByteArray> words = order.trimmed().split(' ');
        if (words.value(0) == "report")
        {
            std::sort(microseconds.begin(), microseconds.end());
            const auto at = [&](double share) {
                return microseconds.empty() ? -1.0 : microseconds[std::size_t(share * double(microseconds.size() - 1))];
            };
            std::printf("p50 %.1f p99 %.1f\n", at(0.50), at(0.99));
            std::fflush(stdout);
            std::_Exit(0);
        }
        timing = words.value(0) == "time";
        left = words.value(1).toInt();
        if (left > 0)
            next();
    };

    int ready = 0;
    for (const std::unique_ptr<Link>& link : links)
    {
        link->onReady = [&] {
            if (++ready == int(links.size()))
                Say("ready");
        };
        link->onMessage = [&](int sender, QByteArrayView payload) {
            const double took = std::chrono::duration<double, std::micro>(Clock::now() - sentAt).count();
            if (sender != 0 || payload.size() != MessageBytes)
                Fail(QStringLiteral("an answer that is not the server's"));
            if (timing)
                microseconds.push_back(took);
            if (left > 0)
                return next();
            Say("done");
        };
    }
    QByteArray orders;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof(buffer));
        if (got <= 0)
            Fail(QStringLiteral("the orders ended"));
        orders.append(buffer, got);
        for (qsizetype end = orders.indexOf('\n'); end >= 0; end = orders.indexOf('\n'))
        {
            obey(orders.left(end));
            orders.remove(0, end + 1);
        }
    });
    QTimer heartbeats;
    KeepAlive(links, heartbeats);
    return QCoreApplication::exec();
}

// Pairs the connections by the two bytes each sends first, then copies bytes between the two of a
// pair as they come: nothing is parsed, nothing is queued but in the kernel.
int Forwarder()
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener, 1024) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        Fail(QStringLiteral("the forwarder cannot listen"));
    std::printf("port %d\n", ntohs(address.sin_port));
    std::fflush(stdout);

    std::vector<pollfd> watched{{.fd = listener, .events = POLLIN, .revents = 0}};
    std::vector<int> partner(1, -1);     // by index in watched
    std::vector<std::vector<int>> pairs; // the descriptors that named each pair
    std::vector<int> unnamed;
    char buffer[64 * 1024];
    for (;;)
    {
        if (poll(watched.data(), nfds_t(watched.size()), -1) < 0)
            Fail(QStringLiteral("poll failed"));
        if (watched[0].revents & POLLIN)
        {
            const int peer = accept(listener, nullptr, nullptr);
            const int one = 1;
            setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            unsigned char name[2];
            if (peer < 0 || recv(peer, name, 2, MSG_WAITALL) != 2)
                Fail(QStringLiteral("a connection that named no pair"));
            const std::size_t pair = std::size_t((name[0] << 8) | name[1]);
            if (pairs.size() <= pair)
                pairs.resize(pair + 1);
            pairs[pair].push_back(peer);
            if (pairs[pair].size() == 2)
            {
                const int first = int(watched.size());
                watched.push_back({.fd = pairs[pair][0], .events = POLLIN, .revents = 0});
                watched.push_back({.fd = pairs[pair][1], .events = POLLIN, .revents = 0});
                partner.push_back(first + 1);
                partner.push_back(first);
            }
            continue;
        }
        for (std::size_t at = 1; at < watched.size(); ++at)
        {
            if (!(watched[at].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = read(watched[at].fd, buffer, sizeof(buffer));
            if (got <= 0)
                return 0; // a peer left: the exchange is over
            const int to = watched[std::size_t(partner[at])].fd;
            for (ssize_t written = 0; written < got;)
            {
                const ssize_t put = write(to, buffer + written, std::size_t(got - written));
                if (put <= 0)
                    return 0;
                written += put;
            }
        }
    }
}

// The rooms of the memory figure: each a server and four players, opened a window of rooms at a
// time so that the relay's checks of the tokens keep up.
int Load(const QStringList& arguments)
{
    const QString relay = Argument(arguments, QStringLiteral("--relay"));
    const int rooms = Argument(arguments, QStringLiteral("--rooms"), QStringLiteral("1000")).toInt();
    const QString monitor = Argument(arguments, QStringLiteral("--token"));
    const QStringList tokens = Argument(arguments, QStringLiteral("--tokens")).split(QLatin1Char(','));
    constexpr int Window = 50;

    std::vector<std::unique_ptr<Link>> links;
    links.reserve(std::size_t(rooms) * std::size_t(1 + tokens.size()));
    int welcomed = 0;
    int opened = 0;
    const int total = rooms * int(1 + tokens.size());
    std::function<void()> openNext;
    openNext = [&] {
        if (opened == rooms)
            return;
        const QString url = RoomUrl(relay, QStringLiteral("load-%1").arg(opened++));
        links.push_back(std::make_unique<RelayLink>(url, QStringLiteral("server"), monitor, true));
        links.back()->onReady = [&, url] {
            ++welcomed;
            auto seated = std::make_shared<int>(0);
            for (const QString& token : tokens)
            {
                links.push_back(std::make_unique<RelayLink>(url, QStringLiteral("client"), token, false));
                links.back()->onReady = [&, seated] {
                    if (++welcomed == total)
                    {
                        std::fprintf(stderr, "relay_bench_peer: %d connections welcomed\n", welcomed);
                        Say("ready");
                    }
                    if (++*seated == int(tokens.size()))
                        openNext();
                };
            }
        };
    };
    for (int room = 0; room < Window; ++room)
        openNext();
    QTimer heartbeats;
    KeepAlive(links, heartbeats);
    return QCoreApplication::exec();
}

} // namespace
} // namespace Velkaro::Bench

int main(int argc, char** argv)
{
    // Several thousand connections in one load process.
    Velkaro::Bench::RaiseOpenFileLimit();
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString role = arguments.value(1);
    if (role == QStringLiteral("server"))
        return Velkaro::Bench::Server(arguments);
    if (role == QStringLiteral("player"))
        return Velkaro::Bench::Player(arguments);
    if (role == QStringLiteral("forwarder"))
        return Velkaro::Bench::Forwarder();
    if (role == QStringLiteral("load"))
        return Velkaro::Bench::Load(arguments);
    std::fputs("usage: relay_bench_peer server|player|forwarder|load ...\n", stderr);
    return 2;
}
