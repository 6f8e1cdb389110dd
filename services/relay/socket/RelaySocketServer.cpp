/*
 * Runs the relay's WebSocket connections on non-blocking sockets in one epoll set, whose
 * descriptor wakes the Qt event loop. Input goes from Read through Consume and Parse to the
 * handshake or, as whole messages, to the relay; the relay's answers go through Push to the
 * kernel, and Flush writes what it would not take at once. Endings found here are noted in _losts
 * and dropped connections kept in _dropped, until Settle delivers the first and frees the second.
 * So the relay is not entered again during its own call, and references stay valid while a handler
 * unwinds.
 */
#include "relay/socket/RelaySocketServer.h"

#include "engine/log/Log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <chrono>

namespace Velkaro::Relay
{

using WebSocket::Opcode;

namespace
{

// The epoll entries carry an id; this one marks the listener, so no connection may have it.
constexpr ConnectionId ListenerId = 0;
constexpr int EventsPerWait = 128;
constexpr int ReadsPerWake = 16; // then other connections get their turn
constexpr int MaxWriteParts = 64;
constexpr std::size_t ReadBufferBytes = std::size_t{64} * 1024;

QString SystemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Phases only move forward. The relay's frames are taken in Open alone, and only an ending that
// begins in Open is reported to it, which is why the phase changes before a close frame is queued.
enum class Phase : std::uint8_t
{
    Handshake, // until the upgrade request is whole
    Open,
    Closing,  // our close frame (or refusal) is queued
    Draining, // it is written and our side is shut: waiting for the peer to end
};

} // namespace

// A frame, or the raw bytes of the handshake's answer, waiting for the kernel to take it. The payload
// shares the bytes that the relay handed in: queueing copies nothing.
struct RelaySocketServer::Outgoing
{
    std::array<char, WebSocket::MaxServerHeaderBytes> header{};
    std::uint8_t headerBytes = 0;
    QByteArray payload;
    qsizetype Size() const { return headerBytes + payload.size(); }
};

// queuedBytes is the unwritten size of the entries from outputHead on, so 0 means that nothing
// waits and Push may write directly. Entries before outputHead are written and await removal.
// headSent counts header and payload bytes alike.
struct RelaySocketServer::Connection
{
    ConnectionId id = 0;
    int fd = -1;
    Phase phase = Phase::Handshake;
    bool watchingWrites = false;
    bool discardInput = false; // the stream can no longer be trusted: what comes is read and dropped
    bool peerClosed = false;   // the peer's close frame came: the socket ends once ours is written
    bool dropped = false;
    std::uint8_t messageOpcode = 0; // the opcode of the message being reassembled; 0 for none
    double deadline = 0;            // of the handshake, or of the close
    QByteArray input;               // the unfinished end of what was read
    QByteArray message;             // the fragments of a message so far
    std::vector<Outgoing> output;
    std::size_t outputHead = 0; // the first entry not wholly written
    qsizetype headSent = 0;     // bytes of it already written
    qsizetype queuedBytes = 0;  // bytes of the output not yet written
};

RelaySocketServer::RelaySocketServer(RelayOptions relayOptions, TokenVerifier& verifier, Engine::Log& log,
                                     SocketOptions options)
    : _options(options), _log(log), _readBuffer(ReadBufferBytes)
{
    RelayOutput& output = *this;
    _relay = std::make_unique<Relay>(std::move(relayOptions), output, verifier, log);
    _epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (_epoll < 0)
    {
        _log.Error("[RelaySocketServer] No epoll. Reason={0}", SystemError(errno));
    }
    else
    {
        // The epoll descriptor itself becomes readable when one of its sockets has an event, so Qt
        // needs a single notifier for them all.
        _notifier = std::make_unique<QSocketNotifier>(_epoll, QSocketNotifier::Read);
        QObject::connect(_notifier.get(), &QSocketNotifier::activated, _notifier.get(), [this] { OnReady(); });
    }
    _ticker.setInterval(250);
    QObject::connect(&_ticker, &QTimer::timeout, &_ticker, [this] { OnTick(); });
    _ticker.start();
}

// The event sources stop before the relay goes, and the descriptors are closed last. Peers get no
// close frame here; that is what CloseAll is for.
RelaySocketServer::~RelaySocketServer()
{
    _ticker.stop();
    _notifier.reset();
    _relay.reset();
    for (auto& [id, connection] : _connections)
        ::close(connection->fd);
    if (_listener >= 0)
        ::close(_listener);
    if (_epoll >= 0)
        ::close(_epoll);
}

double RelaySocketServer::Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Returns the bound port in host order, or 0 on failure, also when it is already listening or has
// no epoll. Port 0 lets the kernel choose, and getsockname then gives the choice.
quint16 RelaySocketServer::Listen(const QHostAddress& address, quint16 port)
{
    if (_listener >= 0 || _epoll < 0)
        return 0;
    sockaddr_storage storage{};
    socklen_t length = 0;
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    if (v4)
    {
        auto& in = reinterpret_cast<sockaddr_in&>(storage);
        in.sin_family = AF_INET;
        in.sin_port = htons(port);
        in.sin_addr.s_addr = htonl(ipv4);
        length = sizeof(sockaddr_in);
    }
    else if (address.protocol() == QAbstractSocket::IPv6Protocol)
    {
        auto& in = reinterpret_cast<sockaddr_in6&>(storage);
        in.sin6_family = AF_INET6;
        in.sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in.sin6_addr, &bytes, sizeof(in.sin6_addr));
        length = sizeof(sockaddr_in6);
    }
    else
    {
        _log.Error("[RelaySocketServer] Cannot listen on that address. Address={0}", address.toString());
        return 0;
    }

    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int yes = 1;
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes)) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || ::listen(fd, 4096) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
    {
        // Read before close and the log call, which may change errno.
        const int failure = errno;
        if (fd >= 0)
            ::close(fd);
        _log.Error("[RelaySocketServer] Cannot listen. Address={0}, Port={1}, Reason={2}", address.toString(), port,
                   SystemError(failure));
        return 0;
    }
    epoll_event event{.events = EPOLLIN, .data = {.u64 = ListenerId}};
    ::epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &event);
    _listener = fd;
    const auto& bound = reinterpret_cast<const sockaddr_in&>(storage); // the port sits alike in both families
    return ntohs(bound.sin_port);
}

// A connection still in its handshake has no WebSocket yet to carry a close frame, so it is
// dropped; those already closing are left to finish.
void RelaySocketServer::CloseAll(ShutdownReason reason)
{
    // Drop takes entries out of _connections, so the loop below runs over a copy of the pointers;
    // the objects live until Settle.
    std::vector<Connection*> all;
    all.reserve(_connections.size());
    for (auto& [id, connection] : _connections)
        all.push_back(connection.get());
    for (Connection* connection : all)
    {
        if (connection->phase == Phase::Handshake)
            Drop(*connection, std::nullopt);
        else if (connection->phase == Phase::Open)
            StartClose(*connection, reason);
    }
    _losts.clear(); // the relay is stopping with them
    Settle();
}

// ---- The event loop

void RelaySocketServer::OnReady()
{
    std::array<epoll_event, EventsPerWait> events;
    // epoll is level-triggered here: what four rounds leave behind wakes the notifier again, and
    // the event loop gets to run timers in between.
    for (int round = 0; round < 4; ++round)
    {
        const int count = ::epoll_wait(_epoll, events.data(), EventsPerWait, 0);
        for (int i = 0; i < count; ++i)
        {
            const epoll_event& event = events[std::size_t(i)];
            if (event.data.u64 == ListenerId)
            {
                Accept();
                continue;
            }
            // An earlier event of this batch may have dropped the connection. Ids, unlike
            // descriptors, are not reused, so a stale event finds nothing instead of a new
            // connection.
            Connection* connection = Find(event.data.u64);
            if (!connection)
                continue;
            if (event.events & (EPOLLIN | EPOLLHUP | EPOLLERR))
                Read(*connection);
            // A connection dropped by Read is still held in _dropped until Settle, so the flag can
            // be read.
            if (!connection->dropped && (event.events & EPOLLOUT))
                Flush(*connection);
            Settle();
        }
        if (count < EventsPerWait)
            return;
    }
}

void RelaySocketServer::OnTick()
{
    const double now = Now();
    if (_listenerPaused)
    {
        epoll_event event{.events = EPOLLIN, .data = {.u64 = ListenerId}};
        _listenerPaused = ::epoll_ctl(_epoll, EPOLL_CTL_MOD, _listener, &event) != 0;
    }
    if (_refusedAtCap > 0)
    {
        _log.Warning("[RelaySocketServer] Connections refused at the cap. Count={0}, Cap={1}", _refusedAtCap,
                     _options.maxConnections);
        _refusedAtCap = 0;
    }
    // Open connections are not timed here; silence on them is for the relay's Tick to judge. In
    // the other phases the deadline bounds the handshake, or closing and draining together.
    std::vector<Connection*> late;
    for (auto& [id, connection] : _connections)
        if (connection->phase != Phase::Open && now >= connection->deadline)
            late.push_back(connection.get());
    for (Connection* connection : late)
        Drop(*connection, std::nullopt);
    _relay->Tick(now);
    Settle();
}

void RelaySocketServer::Accept()
{
    for (int i = 0; i < 256; ++i)
    {
        const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            {
                // Out of descriptors: the listener waits for the next tick rather than waking the loop
                // again and again.
                _log.Warning("[RelaySocketServer] Cannot accept. Reason={0}", SystemError(errno));
                epoll_event event{.events = 0, .data = {.u64 = ListenerId}};
                _listenerPaused = ::epoll_ctl(_epoll, EPOLL_CTL_MOD, _listener, &event) == 0;
            }
            return;
        }
        // Accepting and closing at once empties the backlog; left there, a waiting connection
        // would keep waking the loop. The count is logged at the next tick.
        if (int(_connections.size()) >= _options.maxConnections)
        {
            ::close(fd);
            ++_refusedAtCap;
            continue;
        }
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        auto connection = std::make_unique<Connection>();
        connection->id = _nextId++;
        connection->fd = fd;
        connection->deadline = Now() + _options.handshakeSeconds;
        epoll_event event{.events = EPOLLIN, .data = {.u64 = connection->id}};
        if (::epoll_ctl(_epoll, EPOLL_CTL_ADD, fd, &event) != 0)
        {
            ::close(fd);
            continue;
        }
        _connections.emplace(connection->id, std::move(connection));
    }
}

RelaySocketServer::Connection* RelaySocketServer::Find(ConnectionId id)
{
    const auto found = _connections.find(id);
    return found == _connections.end() ? nullptr : found->second.get();
}

void RelaySocketServer::Report(ConnectionId id, ShutdownReason why)
{
    _losts.emplace_back(id, why);
    PostSettle();
}

void RelaySocketServer::PostSettle()
{
    // A relay call made outside this adapter's handlers (a token verified later) may have ended
    // connections: they are settled as soon as the event loop is back.
    if (_settlePosted)
        return;
    _settlePosted = true;
    // With the ticker as context, a call still queued when the server is destroyed is discarded.
    QMetaObject::invokeMethod(
        &_ticker, [this] { Settle(); }, Qt::QueuedConnection);
}

// Telling the relay of a loss can make it send to others, and those sends can fail and add new
// losses, so the loop runs until none is left. Freeing comes last; a handler calls this only when
// it no longer uses a connection.
void RelaySocketServer::Settle()
{
    _settlePosted = false;
    while (!_losts.empty())
    {
        const auto losts = std::move(_losts);
        _losts.clear();
        for (const auto& [id, why] : losts)
            _relay->Lost(id, why, Now());
    }
    _dropped.clear();
}

// ---- Input

void RelaySocketServer::Read(Connection& connection)
{
    for (int round = 0; round < ReadsPerWake; ++round)
    {
        const ssize_t got = ::recv(connection.fd, _readBuffer.data(), _readBuffer.size(), 0);
        if (got > 0)
        {
            Consume(connection, _readBuffer.data(), qsizetype(got));
            // A short read means the socket is empty for now; if more has come since, the next
            // epoll_wait reports it.
            if (connection.dropped || std::size_t(got) < _readBuffer.size())
                return;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the peer's end of stream; errno has no meaning then and is not looked at.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            Ended(connection);
        return;
    }
}

// Bytes are parsed in the read buffer where they lie, and only an unfinished end is copied. Once
// such an end exists, new bytes are joined to it first, so a frame split over several reads is
// seen whole. Example: with 10 bytes kept and 50 read, Parse gets 60; if it takes 45, 15 stay.
void RelaySocketServer::Consume(Connection& connection, char* bytes, qsizetype size)
{
    if (connection.discardInput)
        return;
    if (connection.input.isEmpty())
    {
        const qsizetype taken = Parse(connection, bytes, size);
        if (!connection.dropped && !connection.discardInput && taken < size)
            connection.input = QByteArray(bytes + taken, size - taken);
        return;
    }
    connection.input.append(bytes, size);
    const qsizetype taken = Parse(connection, connection.input.data(), connection.input.size());
    if (connection.dropped || connection.discardInput || taken == connection.input.size())
        connection.input = QByteArray(); // gives the memory back
    else
        connection.input.remove(0, taken);
}

qsizetype RelaySocketServer::Parse(Connection& connection, char* bytes, qsizetype size)
{
    qsizetype at = 0;
    if (connection.phase == Phase::Handshake)
    {
        at = TakeHandshake(connection, bytes, size);
        if (at == 0)
            return 0;
    }
    qsizetype taken = 0;
    while (at < size && !connection.dropped && !connection.discardInput &&
           TakeFrame(connection, bytes + at, size - at, taken))
        at += taken;
    return at;
}

// Returns 0 while the request is incomplete, and otherwise the bytes used. A refusal or a failed
// write returns the full size, so nothing is left over to be read as frames.
qsizetype RelaySocketServer::TakeHandshake(Connection& connection, const char* bytes, qsizetype size)
{
    const WebSocket::Handshake handshake =
        WebSocket::ReadHandshake(QByteArrayView(bytes, size), _options.maxHandshakeBytes);
    switch (handshake.status)
    {
    case WebSocket::Handshake::Status::Incomplete: return 0;
    case WebSocket::Handshake::Status::TooLarge:
    case WebSocket::Handshake::Status::Refused:
        connection.phase = Phase::Closing;
        connection.discardInput = true;
        connection.deadline = Now() + _options.closeSeconds;
        EnqueueRaw(connection, WebSocket::BadRequest());
        AfterWritten(connection);
        return size;
    case WebSocket::Handshake::Status::Accepted: break;
    }
    EnqueueRaw(connection, WebSocket::SwitchingProtocols(handshake.accept));
    // The write failed; the relay has not heard of this connection and must not be told that it
    // opened.
    if (connection.dropped)
        return size;
    // Opened may send or close at once, and both are ignored outside Open.
    connection.phase = Phase::Open;
    _relay->Opened(connection.id, QString::fromUtf8(handshake.target), Now());
    return handshake.headerBytes;
}

// False means stop: either the frame is incomplete and its bytes stay for the next read, or the
// stream has failed.
bool RelaySocketServer::TakeFrame(Connection& connection, char* bytes, qsizetype size, qsizetype& taken)
{
    WebSocket::FrameHeader header;
    switch (WebSocket::ReadClientFrameHeader(QByteArrayView(bytes, size), header))
    {
    case WebSocket::HeaderStatus::Incomplete: return false;
    case WebSocket::HeaderStatus::Malformed: Fail(connection, ShutdownReason::Malformed); return false;
    case WebSocket::HeaderStatus::Complete: break;
    }
    if (!WebSocket::IsControl(header.opcode))
    {
        // The limits hold for the whole message, and are checked before its payload is kept.
        std::uint64_t limit = Realtime::MaxFrameBytes;
        if (connection.phase == Phase::Open)
        {
            const bool continuation = header.opcode == Opcode::Continuation;
            // A continuation needs a message under way, and a new text or binary frame needs none.
            // Control frames may come in between and skip this test.
            if (continuation != (connection.messageOpcode != 0))
            {
                Fail(connection, ShutdownReason::Malformed);
                return false;
            }
            const std::uint8_t kind = continuation ? connection.messageOpcode : std::uint8_t(header.opcode);
            limit = kind == std::uint8_t(Opcode::Text) ? Realtime::MaxControlBytes : Realtime::MaxFrameBytes;
        }
        if (std::uint64_t(connection.message.size()) + header.length > limit)
        {
            Fail(connection, ShutdownReason::TooLarge);
            return false;
        }
    }
    const qsizetype frameBytes = header.headerBytes + qsizetype(header.length);
    if (size < frameBytes)
        return false;
    char* payload = bytes + header.headerBytes;
    // Unmasking changes the bytes in place, so it waits for the whole frame; done on a part, the
    // same bytes would be unmasked again at the next read.
    WebSocket::Unmask(payload, qsizetype(header.length), header.mask);
    taken = frameBytes;
    HandleFrame(connection, header, QByteArrayView(payload, qsizetype(header.length)));
    return true;
}

void RelaySocketServer::HandleFrame(Connection& connection, const WebSocket::FrameHeader& header,
                                    QByteArrayView payload)
{
    switch (header.opcode)
    {
    case Opcode::Ping:
        // The pong carries a copy of the payload, because it may still be queued when the read
        // buffer is overwritten.
        if (connection.phase == Phase::Open)
            Enqueue(connection, Opcode::Pong, payload.toByteArray());
        return;
    case Opcode::Pong: return;
    case Opcode::Close: PeerClosed(connection, payload); return;
    case Opcode::Continuation:
    case Opcode::Text:
    case Opcode::Binary: break;
    }
    if (connection.phase != Phase::Open)
        return; // closing: what the peer still sends goes nowhere

    // Example: a text frame "Hel" without fin is kept with its opcode; a continuation "lo" with
    // fin completes "Hello", which goes to the relay as text.
    bool text = header.opcode == Opcode::Text;
    QByteArray assembled;
    if (header.opcode == Opcode::Continuation)
    {
        connection.message.append(payload);
        if (!header.fin)
            return;
        text = connection.messageOpcode == std::uint8_t(Opcode::Text);
        // The state is cleared before the relay is called, and the view moves to the local copy,
        // which lives through that call.
        assembled = std::exchange(connection.message, QByteArray());
        connection.messageOpcode = 0;
        payload = assembled;
    }
    else if (!header.fin)
    {
        connection.messageOpcode = std::uint8_t(header.opcode);
        connection.message = payload.toByteArray();
        return;
    }
    if (text)
        _relay->ReceivedText(connection.id, payload, Now());
    else
        _relay->ReceivedBinary(connection.id, payload, Now());
}

// After our own close frame, the peer's is the awaited answer and is not answered again; the link
// ends as soon as ours is written. In Open the peer closes first, so the relay is told Ok.
void RelaySocketServer::PeerClosed(Connection& connection, QByteArrayView payload)
{
    connection.peerClosed = true;
    connection.discardInput = true; // nothing may follow a close frame
    if (connection.phase == Phase::Open)
    {
        // The answer echoes the peer's code; a close without one is answered as a normal close.
        const int code = WebSocket::CloseCodeOf(payload);
        connection.phase = Phase::Closing;
        connection.deadline = Now() + _options.closeSeconds;
        // 1005 stands for a missing code and may not be sent, so it becomes 1000; 1001, for one,
        // goes back as it is.
        Enqueue(connection, Opcode::Close, WebSocket::ClosePayload(code >= 1000 && code != 1005 ? code : 1000, {}));
        Report(connection.id, ShutdownReason::Ok);
    }
    AfterWritten(connection);
}

// ---- Output

void RelaySocketServer::SendText(ConnectionId id, const QByteArray& json)
{
    // A send to a connection that is gone or closing is dropped without notice, so the relay need
    // not know how far a closing has come.
    if (Connection* connection = Find(id); connection && connection->phase == Phase::Open)
        Enqueue(*connection, Opcode::Text, json);
}

void RelaySocketServer::SendBinary(ConnectionId id, const QByteArray& frame)
{
    if (Connection* connection = Find(id); connection && connection->phase == Phase::Open)
        Enqueue(*connection, Opcode::Binary, frame);
}

void RelaySocketServer::Close(ConnectionId id, ShutdownReason reason)
{
    if (Connection* connection = Find(id); connection && connection->phase == Phase::Open)
        StartClose(*connection, reason);
}

void RelaySocketServer::Enqueue(Connection& connection, Opcode opcode, const QByteArray& payload)
{
    Outgoing outgoing{.payload = payload};
    outgoing.headerBytes =
        std::uint8_t(WebSocket::WriteServerFrameHeader(outgoing.header.data(), opcode, payload.size()));
    Push(connection, std::move(outgoing));
}

void RelaySocketServer::EnqueueRaw(Connection& connection, const QByteArray& bytes)
{
    Push(connection, Outgoing{.payload = bytes});
}

// Writes at once or joins the queue, and keeps the order: a direct write happens only when no byte
// waits. A failed write drops the connection, so a caller that goes on must look at the dropped
// flag.
void RelaySocketServer::Push(Connection& connection, Outgoing outgoing)
{
    if (connection.dropped)
        return;
    const qsizetype size = outgoing.Size();
    if (connection.queuedBytes == 0)
    {
        // Nothing waits: straight to the kernel, header and payload in one call.
        std::array<iovec, 2> parts{};
        std::size_t count = 0;
        if (outgoing.headerBytes > 0)
            parts[count++] = {outgoing.header.data(), outgoing.headerBytes};
        if (!outgoing.payload.isEmpty())
            parts[count++] = {const_cast<char*>(outgoing.payload.constData()), std::size_t(outgoing.payload.size())};
        msghdr message{};
        message.msg_iov = parts.data();
        message.msg_iovlen = count;
        // Without MSG_NOSIGNAL a write to a closed link would raise SIGPIPE, which by default ends
        // the process.
        const ssize_t sent = ::sendmsg(connection.fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent == size)
            return;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return Ended(connection);
        connection.output.clear();
        connection.outputHead = 0;
        // Example: 120 of 300 bytes taken leaves headSent at 120 and queuedBytes at 180.
        connection.headSent = sent > 0 ? qsizetype(sent) : 0;
        connection.queuedBytes = size - connection.headSent;
        connection.output.push_back(std::move(outgoing));
        WatchWrites(connection, true);
        return;
    }
    connection.output.push_back(std::move(outgoing));
    connection.queuedBytes += size;
    // Tested in Open alone: StartClose queues its frame through here too, with the phase already
    // Closing, and must not come back into this branch.
    if (connection.phase == Phase::Open && connection.queuedBytes > _options.maxUnreadBytes)
    {
        DropUnread(connection);
        Report(connection.id, ShutdownReason::SlowReader);
        StartClose(connection, ShutdownReason::SlowReader);
        connection.discardInput = true;
    }
}

void RelaySocketServer::DropUnread(Connection& connection)
{
    // The frame that is partly written stays, so that what the peer reads is still whole frames.
    const std::size_t keep = connection.headSent > 0 ? 1 : 0;
    // Example: outputHead 2 with headSent 10 among 6 entries keeps entry 2 alone, which moves to
    // index 0; queuedBytes becomes its size less 10.
    connection.output.erase(connection.output.begin() + std::ptrdiff_t(connection.outputHead + keep),
                            connection.output.end());
    connection.queuedBytes = keep ? connection.output[connection.outputHead].Size() - connection.headSent : 0;
    connection.output.erase(connection.output.begin(),
                            connection.output.begin() + std::ptrdiff_t(connection.outputHead));
    connection.outputHead = 0;
}

// Gathers waiting frames into one call, then moves the head on by what was written. A return with
// bytes left keeps EPOLLOUT watched; an empty queue turns it off, as the level-triggered event
// would otherwise fire again and again.
void RelaySocketServer::Flush(Connection& connection)
{
    while (connection.outputHead < connection.output.size())
    {
        std::array<iovec, MaxWriteParts> parts{};
        std::size_t count = 0;
        qsizetype offered = 0;
        for (std::size_t i = connection.outputHead; i < connection.output.size() && count + 2 <= parts.size(); ++i)
        {
            const Outgoing& outgoing = connection.output[i];
            // Example: with a header of 4, a payload of 300 and headSent 104, the header is left
            // out, skip falls to 100, and the last 200 payload bytes are offered.
            qsizetype skip = i == connection.outputHead ? connection.headSent : 0;
            if (skip < outgoing.headerBytes)
            {
                parts[count++] = {const_cast<char*>(outgoing.header.data()) + skip,
                                  std::size_t(outgoing.headerBytes - skip)};
                skip = 0;
            }
            else
            {
                skip -= outgoing.headerBytes;
            }
            if (outgoing.payload.size() > skip)
                parts[count++] = {const_cast<char*>(outgoing.payload.constData()) + skip,
                                  std::size_t(outgoing.payload.size() - skip)};
            offered += outgoing.Size() - (i == connection.outputHead ? connection.headSent : 0);
        }
        msghdr message{};
        message.msg_iov = parts.data();
        message.msg_iovlen = count;
        const ssize_t sent = ::sendmsg(connection.fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0)
        {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            return Ended(connection);
        }
        connection.queuedBytes -= qsizetype(sent);
        qsizetype left = qsizetype(sent);
        // Example: with frames of 304 and 52 bytes, 310 written finishes the first and leaves
        // headSent at 6 in the second.
        while (left > 0)
        {
            Outgoing& head = connection.output[connection.outputHead];
            const qsizetype rest = head.Size() - connection.headSent;
            if (left < rest)
            {
                connection.headSent += left;
                break;
            }
            left -= rest;
            head.payload = QByteArray();
            ++connection.outputHead;
            connection.headSent = 0;
        }
        // The kernel took less than offered, so its buffer is full for now; EPOLLOUT tells when to
        // go on.
        if (qsizetype(sent) < offered)
            break;
    }
    if (connection.outputHead < connection.output.size())
    {
        // Written entries are cut off in batches of at least 64, since erasing from the front of a
        // vector moves all that follows.
        if (connection.outputHead >= MaxWriteParts)
        {
            connection.output.erase(connection.output.begin(),
                                    connection.output.begin() + std::ptrdiff_t(connection.outputHead));
            connection.outputHead = 0;
        }
        return;
    }
    std::vector<Outgoing>().swap(connection.output); // gives the memory back
    connection.outputHead = 0;
    connection.headSent = 0;
    WatchWrites(connection, false);
    AfterWritten(connection);
}

void RelaySocketServer::WatchWrites(Connection& connection, bool watch)
{
    if (connection.watchingWrites == watch || connection.dropped)
        return;
    epoll_event event{.events = EPOLLIN | (watch ? EPOLLOUT : 0u), .data = {.u64 = connection.id}};
    ::epoll_ctl(_epoll, EPOLL_CTL_MOD, connection.fd, &event);
    connection.watchingWrites = watch;
}

// Moves a closing on once nothing is queued. Those who queue a last frame call it themselves,
// because Push may have written everything at once and then no Flush need follow.
void RelaySocketServer::AfterWritten(Connection& connection)
{
    if (connection.dropped || connection.queuedBytes > 0)
        return;
    if (connection.phase != Phase::Closing && connection.phase != Phase::Draining)
        return;
    if (connection.peerClosed)
        return Drop(connection, std::nullopt); // both close frames have passed: the server ends the TCP link
    if (connection.phase == Phase::Closing)
    {
        // Our side ends; reading on until the peer ends too keeps the kernel from resetting the link
        // before the peer has read our last frame.
        ::shutdown(connection.fd, SHUT_WR);
        connection.phase = Phase::Draining;
    }
}

// ---- Endings

void RelaySocketServer::StartClose(Connection& connection, ShutdownReason reason)
{
    // The phase goes first: a write that fails below then ends in Drop without a report. The
    // unfinished message is let go, as no more of it will be used.
    connection.phase = Phase::Closing;
    connection.deadline = Now() + _options.closeSeconds;
    connection.messageOpcode = 0;
    connection.message = QByteArray();
    const std::string_view name = Realtime::EnumName(reason);
    Enqueue(connection, Opcode::Close, WebSocket::ClosePayload(Realtime::CloseCode(reason), name));
    AfterWritten(connection);
}

// The relay is told only if the connection was Open. Input is dropped from here on, a close frame
// of the peer included, so the socket ends when the peer shuts its side, the link fails or the
// deadline passes.
void RelaySocketServer::Fail(Connection& connection, ShutdownReason reason)
{
    if (connection.phase == Phase::Open)
    {
        Report(connection.id, reason);
        StartClose(connection, reason);
    }
    connection.discardInput = true;
}

// Outside Open the relay either never heard of the connection or has its end already settled, so
// nothing is reported.
void RelaySocketServer::Ended(Connection& connection)
{
    Drop(connection, connection.phase == Phase::Open ? std::optional(ShutdownReason::Timeout) : std::nullopt);
}

void RelaySocketServer::Drop(Connection& connection, std::optional<ShutdownReason> lost)
{
    if (connection.dropped)
        return;
    // Set before anything else, so that a repeated call returns early and the loops in Read and
    // Parse stop.
    connection.dropped = true;
    ::epoll_ctl(_epoll, EPOLL_CTL_DEL, connection.fd, nullptr);
    ::close(connection.fd);
    connection.fd = -1;
    if (lost)
        Report(connection.id, *lost);
    // Freed in Settle: the caller may still be reading this connection's buffers.
    auto node = _connections.extract(connection.id);
    _dropped.push_back(std::move(node.mapped()));
    PostSettle();
}

// Raises the soft limit to the hard one, which needs no privilege: 1024 under a hard limit of 4096
// becomes 4096. If that fails, the old limit is returned; -1 means unknown or unlimited.
long RaiseOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    if (limit.rlim_cur < limit.rlim_max)
    {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? -1 : long(limit.rlim_cur);
}

} // namespace Velkaro::Relay
