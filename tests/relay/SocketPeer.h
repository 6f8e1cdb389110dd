#pragma once
// Peers of a relay on real loopback sockets, for tests that run the relay in the same Qt event loop:
// a WebSocket peer (Qt's client) that says hello and keeps what it heard, and a raw TCP peer that
// writes bytes of its own choosing, may stop reading, and reads the server's frames back.

#include "engine/json/Json.h"
#include "realtime/wire/RelayWire.h"
#include "support/process/ChildProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QWebSocket>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Velkaro::Testing
{

// This process's resident memory in KiB.
inline qint64 ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

inline QByteArray HelloText(Realtime::PeerMode mode, const QString& token)
{
    Realtime::HelloRecord hello;
    hello.mode = QString::fromLatin1(Realtime::EnumName(mode));
    hello.token = token;
    return Engine::WriteJson(hello);
}

// A bundle of one message.
inline QByteArray Bundle(Realtime::SendTarget target, int player, const QByteArray& payload)
{
    QByteArray bundle;
    Realtime::AppendMessage(bundle, target, player, payload);
    return bundle;
}

struct Closing
{
    int code = 0;
    QString reason;
};

class WebPeer
{
public:
    explicit WebPeer(const QUrl& url)
    {
        QObject::connect(&socket, &QWebSocket::connected, &socket, [this] { connected = true; });
        QObject::connect(&socket, &QWebSocket::disconnected, &socket, [this] {
            closed = Closing{int(socket.closeCode()), socket.closeReason()};
        });
        QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                         [this](const QString& text) { texts.push_back(text.toUtf8()); });
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived, &socket,
                         [this](const QByteArray& frame) { binaries.push_back(frame); });
        socket.open(url);
    }
    // Closes while the event loop still runs: Qt's own close on destruction leaks its reason text.
    ~WebPeer()
    {
        if (socket.state() == QAbstractSocket::UnconnectedState)
            return;
        socket.close();
        PumpUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, 2000);
    }
    WebPeer(const WebPeer&) = delete;
    WebPeer& operator=(const WebPeer&) = delete;

    bool AwaitConnected()
    {
        return PumpUntil([this] { return connected || closed; }) && connected;
    }

    // Connects and says hello; the welcome, when one comes.
    std::optional<Realtime::WelcomeRecord> Join(Realtime::PeerMode mode, const QString& token)
    {
        if (!AwaitConnected())
            return std::nullopt;
        socket.sendTextMessage(QString::fromUtf8(HelloText(mode, token)));
        const std::optional<QByteArray> welcome = Await(u"welcome");
        return welcome ? Engine::ReadJson<Realtime::WelcomeRecord>(*welcome) : std::nullopt;
    }

    // The first record of the type heard after those already taken, waiting for it.
    std::optional<QByteArray> Await(QStringView type, int milliseconds = 5000)
    {
        std::optional<QByteArray> found;
        PumpUntil(
            [&] {
                for (; !found && _textsTaken < texts.size(); ++_textsTaken)
                    if (Realtime::ControlType(texts[_textsTaken]) == type)
                        found = texts[_textsTaken];
                return found.has_value() || closed.has_value();
            },
            milliseconds);
        return found;
    }

    // The next delivery heard, waiting for it.
    std::optional<QByteArray> AwaitBinary(int milliseconds = 5000)
    {
        if (!PumpUntil([this] { return _binariesTaken < binaries.size() || closed; }, milliseconds) ||
            _binariesTaken >= binaries.size())
            return std::nullopt;
        return binaries[_binariesTaken++];
    }

    std::optional<Closing> AwaitClose(int milliseconds = 5000)
    {
        PumpUntil([this] { return closed.has_value(); }, milliseconds);
        return closed;
    }

    QWebSocket socket;
    bool connected = false;
    std::optional<Closing> closed;
    std::vector<QByteArray> texts;
    std::vector<QByteArray> binaries;

private:
    std::size_t _textsTaken = 0;
    std::size_t _binariesTaken = 0;
};

class RawPeer
{
public:
    struct Frame
    {
        int opcode = 0;
        QByteArray payload;
    };

    // receiveBuffer: the kernel's receive buffer for this socket, set before it connects (0: the default).
    explicit RawPeer(quint16 port, int receiveBuffer = 0)
    {
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0)
            ::setsockopt(_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        ::fcntl(_fd, F_SETFL, ::fcntl(_fd, F_GETFL) | O_NONBLOCK);
        _notifier = std::make_unique<QSocketNotifier>(_fd, QSocketNotifier::Read);
        QObject::connect(_notifier.get(), &QSocketNotifier::activated, _notifier.get(), [this] { ReadAvailable(); });
    }
    ~RawPeer()
    {
        _notifier.reset();
        ::close(_fd);
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    void Write(QByteArrayView bytes)
    {
        while (!bytes.isEmpty())
        {
            const ssize_t sent = ::send(_fd, bytes.data(), std::size_t(bytes.size()), MSG_NOSIGNAL);
            if (sent <= 0)
            {
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    return;
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                continue;
            }
            bytes = bytes.sliced(sent);
        }
    }

    static QByteArray Request(QByteArrayView path)
    {
        return "GET " + path.toByteArray() +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    }

    // Sends the upgrade request and waits for the answer; true on "101", with the answer taken off.
    bool Upgrade(QByteArrayView path)
    {
        Write(Request(path));
        PumpUntil([this] { return received.contains("\r\n\r\n") || ended; });
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0 || !received.startsWith("HTTP/1.1 101 "))
            return false;
        received.remove(0, end + 4);
        return true;
    }

    // A frame as a client sends it: masked.
    static QByteArray ClientFrame(int opcode, QByteArrayView payload, bool fin = true, bool masked = true,
                                  std::uint64_t claimedLength = ~0ull)
    {
        const std::uint64_t length = claimedLength == ~0ull ? std::uint64_t(payload.size()) : claimedLength;
        QByteArray frame;
        frame.append(char((fin ? 0x80 : 0) | opcode));
        const char maskBit = masked ? char(0x80) : char(0);
        if (length < 126)
        {
            frame.append(char(maskBit | char(length)));
        }
        else if (length <= 0xFFFF)
        {
            frame.append(char(maskBit | 126));
            frame.append(char(length >> 8)).append(char(length & 0xFF));
        }
        else
        {
            frame.append(char(maskBit | 127));
            for (int shift = 56; shift >= 0; shift -= 8)
                frame.append(char((length >> shift) & 0xFF));
        }
        const char mask[4] = {0x11, 0x22, 0x33, 0x44};
        if (masked)
            frame.append(mask, 4);
        for (qsizetype i = 0; i < payload.size(); ++i)
            frame.append(masked ? char(payload[i] ^ mask[i % 4]) : payload[i]);
        return frame;
    }

    void Send(int opcode, QByteArrayView payload, bool fin = true) { Write(ClientFrame(opcode, payload, fin)); }

    // Stops taking bytes from the kernel (a reader that never reads), or takes them again.
    void SetReading(bool reading)
    {
        _notifier->setEnabled(reading);
        if (reading)
            ReadAvailable();
    }

    // The server's frames in what has been read so far; a frame still arriving is left out.
    std::vector<Frame> Frames() const
    {
        std::vector<Frame> frames;
        qsizetype at = 0;
        while (received.size() - at >= 2)
        {
            const auto second = std::uint8_t(received[at + 1]);
            std::uint64_t length = second & 0x7F;
            qsizetype header = 2;
            if (length >= 126)
            {
                const int bytes = length == 126 ? 2 : 8;
                if (received.size() - at < 2 + bytes)
                    break;
                length = 0;
                for (int i = 0; i < bytes; ++i)
                    length = (length << 8) | std::uint8_t(received[at + 2 + i]);
                header += bytes;
            }
            if (std::uint64_t(received.size() - at - header) < length)
                break;
            frames.push_back({std::uint8_t(received[at]) & 0x0F, received.mid(at + header, qsizetype(length))});
            at += header + qsizetype(length);
        }
        return frames;
    }

    // The server's close frame, waiting for it.
    std::optional<Closing> AwaitClose(int milliseconds = 5000)
    {
        std::optional<Closing> closing;
        PumpUntil(
            [&] {
                for (const Frame& frame : Frames())
                    if (frame.opcode == 0x8 && frame.payload.size() >= 2)
                        closing = Closing{(std::uint8_t(frame.payload[0]) << 8) | std::uint8_t(frame.payload[1]),
                                          QString::fromUtf8(frame.payload.mid(2))};
                return closing.has_value() || ended;
            },
            milliseconds);
        return closing;
    }

    bool AwaitEnd(int milliseconds = 5000)
    {
        return PumpUntil([this] { return ended; }, milliseconds);
    }

    bool connected = false;
    bool ended = false; // the server ended the connection
    QByteArray received;

private:
    void ReadAvailable()
    {
        char buffer[64 * 1024];
        while (true)
        {
            const ssize_t got = ::recv(_fd, buffer, sizeof(buffer), 0);
            if (got > 0)
            {
                received.append(buffer, got);
                continue;
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            {
                ended = true;
                _notifier->setEnabled(false);
            }
            return;
        }
    }

    int _fd = -1;
    std::unique_ptr<QSocketNotifier> _notifier;
};

} // namespace Velkaro::Testing
