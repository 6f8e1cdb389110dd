// The bytes a client sends the relay's socket: the opening handshake, then frames, read as the socket
// adapter reads them (header first, then the unmasked payload, close codes from close frames), and
// sent to the real socket adapter on a loopback connection in three pieces. Once the client has
// closed its side, the relay ends the connection and holds nothing of it.

#include "Fuzz.h"

#include "engine/log/Log.h"
#include "relay/socket/RelaySocketServer.h"
#include "relay/socket/WebSocketProtocol.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Velkaro;
using namespace Velkaro::Relay;
using Fuzz::Check;

namespace
{

constexpr qsizetype MaxHandshakeBytes = qsizetype{8} * 1024; // the adapter's default

void Frames(QByteArray bytes)
{
    qsizetype at = 0;
    while (at < bytes.size())
    {
        WebSocket::FrameHeader header;
        const auto status = WebSocket::ReadClientFrameHeader(QByteArrayView(bytes).sliced(at), header);
        if (status != WebSocket::HeaderStatus::Complete)
            return;
        Check(header.headerBytes >= 6 && header.headerBytes <= 14, "a client frame's header is 6 to 14 bytes");
        Check(!WebSocket::IsControl(header.opcode) || (header.fin && header.length <= 125),
              "a control frame is whole and short");
        if (header.length > std::uint64_t(bytes.size() - at - header.headerBytes))
            return; // the rest has not arrived
        char* payload = bytes.data() + at + header.headerBytes;
        const auto length = qsizetype(header.length);
        const QByteArray masked(payload, length);
        WebSocket::Unmask(payload, length, header.mask);
        QByteArray again(payload, length);
        WebSocket::Unmask(again.data(), length, header.mask);
        Check(again == masked, "unmasking twice gives the bytes back");
        if (header.opcode == WebSocket::Opcode::Close)
        {
            const int code = WebSocket::CloseCodeOf(QByteArrayView(payload, length));
            Check(code >= 0 && code <= 0xFFFF, "a close code is 16 bits");
            Check(WebSocket::CloseCodeOf(WebSocket::ClosePayload(code, {})) == code, "a close code writes back");
        }
        char out[WebSocket::MaxServerHeaderBytes];
        const int written = WebSocket::WriteServerFrameHeader(out, header.opcode, length);
        Check(written >= 2 && written <= WebSocket::MaxServerHeaderBytes, "a server header fits its buffer");
        at += header.headerBytes + length;
    }
}

struct Verifier final : TokenVerifier
{
    void Verify(const QString& token, std::function<void(Identity)> answer) override
    {
        answer({token.isEmpty() ? Identity::Outcome::Refused : Identity::Outcome::Verified, token});
    }
};

struct Server
{
    Engine::Log log;
    Verifier verifier;
    RelaySocketServer relay{{.monitorToken = QStringLiteral("monitor")}, verifier, log};
    quint16 port = relay.Listen(QHostAddress::LocalHost, 0);
};

// libFuzzer's entry points are plain functions: the one server lives from the initialisation across every input.
Server* server = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Runs the event loop until the condition holds; false after two seconds.
bool PumpUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition())
    {
        if (timer.elapsed() > 2000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Reads what the relay sent; true once it has closed its side.
bool Drain(int fd)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0)
            return true;
        if (got < 0)
            return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
    }
}

void OverSocket(QByteArrayView bytes)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    Check(fd >= 0, "a client socket opens");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server->port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Check(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "the relay takes connections");
    const qsizetype pieces[] = {bytes.size() / 3, bytes.size() / 3, bytes.size() - 2 * (bytes.size() / 3)};
    qsizetype at = 0;
    for (const qsizetype piece : pieces)
    {
        if (piece > 0)
            (void)::send(fd, bytes.data() + at, std::size_t(piece), MSG_NOSIGNAL);
        at += piece;
        QCoreApplication::processEvents();
        Drain(fd);
    }
    ::shutdown(fd, SHUT_WR);
    Check(PumpUntil([&] { return Drain(fd); }), "the relay ends a connection whose client has closed");
    ::close(fd);
    Check(PumpUntil([&] { return server->relay.SocketCount() == 0 && server->relay.Logic().ConnectionCount() == 0; }),
          "the relay holds nothing of an ended connection");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    static Server instance;
    Check(instance.port != 0, "the relay listens");
    server = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes = Fuzz::Bytes(data, size);
    const WebSocket::Handshake handshake = WebSocket::ReadHandshake(bytes, MaxHandshakeBytes);
    if (handshake.status == WebSocket::Handshake::Status::Accepted)
    {
        Check(handshake.headerBytes > 0 && handshake.headerBytes <= bytes.size() &&
                  handshake.headerBytes <= MaxHandshakeBytes,
              "an accepted handshake lies within what was received");
        Check(handshake.target.startsWith('/'), "an accepted target is a path");
        Check(handshake.accept.size() == 28, "the accept key is the base64 of a SHA-1");
        Frames(bytes.sliced(handshake.headerBytes).toByteArray());
    }
    else
    {
        Frames(bytes.toByteArray());
    }
    OverSocket(bytes);
    return 0;
}
