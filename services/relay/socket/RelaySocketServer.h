#pragma once
// The relay on real sockets: a WebSocket server of its own on Linux epoll, made to hold thousands of
// connections in little memory and to pass a message on with no more delay than a bare forwarder.
//
//   - Sockets are non-blocking, with TCP_NODELAY. What a socket has is read at once into one buffer
//     shared by all connections and parsed there; a connection keeps only the unfinished end of a
//     frame, and gives the memory back as soon as that is whole.
//   - A frame is written at once; only what the kernel will not take is queued, and a connection that
//     leaves more than 1 MiB unread is closed (SlowReader), so the queue stays bounded.
//   - It runs in the Qt event loop by one notifier on the epoll descriptor and a 250 ms timer, which
//     ticks the relay and ends late handshakes and closes. Its clock is the steady clock, in seconds.
//   - A connection that breaks the WebSocket protocol is closed with Malformed, a frame over its limit
//     with TooLarge (its payload is never kept); the relay hears of it through Lost. A peer's close
//     frame is answered and reported as Lost with Ok; a broken or ended socket, as Timeout.
//   - Lost reports wait until the relay's current call has returned: no output call reaches back
//     into the relay.

#include "relay/logic/Relay.h"
#include "relay/socket/WebSocketProtocol.h"

#include <QHostAddress>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Velkaro::Relay
{

struct SocketOptions
{
    int maxConnections = 20000; // further connections are accepted and closed at once
    double handshakeSeconds = 5;
    qsizetype maxHandshakeBytes = qsizetype{8} * 1024;
    qsizetype maxUnreadBytes = qsizetype{1024} * 1024; // queued output beyond this closes the connection (SlowReader)
    double closeSeconds = 1;                           // how long a closing connection may take to take its close frame
};

class RelaySocketServer final : private RelayOutput
{
public:
    RelaySocketServer(RelayOptions relayOptions, TokenVerifier& verifier, Engine::Log& log, SocketOptions options = {});
    ~RelaySocketServer() override;
    RelaySocketServer(const RelaySocketServer&) = delete;
    RelaySocketServer& operator=(const RelaySocketServer&) = delete;

    // Listens on the address; port 0 takes a free one. Gives the port, or 0 when it cannot listen.
    quint16 Listen(const QHostAddress& address, quint16 port);
    // Closes every connection with the reason, as when the service stops; the relay hears nothing more.
    void CloseAll(ShutdownReason reason);

    // Open sockets, those still in their handshake or closing included.
    int SocketCount() const { return int(_connections.size()); }
    const Relay& Logic() const { return *_relay; }

    // The steady clock in seconds, as the relay sees it.
    static double Now();

private:
    struct Connection;
    struct Outgoing;

    // RelayOutput
    void SendText(ConnectionId connection, const QByteArray& json) override;
    void SendBinary(ConnectionId connection, const QByteArray& frame) override;
    void Close(ConnectionId connection, ShutdownReason reason) override;

    void OnReady();
    void OnTick();
    void Accept();

    // Input: read, then parsed in place; only an unfinished frame is kept.
    void Read(Connection& connection);
    void Consume(Connection& connection, char* bytes, qsizetype size);
    qsizetype Parse(Connection& connection, char* bytes, qsizetype size);
    qsizetype TakeHandshake(Connection& connection, const char* bytes, qsizetype size);
    bool TakeFrame(Connection& connection, char* bytes, qsizetype size, qsizetype& taken);
    void HandleFrame(Connection& connection, const WebSocket::FrameHeader& header, QByteArrayView payload);
    void PeerClosed(Connection& connection, QByteArrayView payload);

    // Output: written at once, queued only for what the kernel does not take.
    void Enqueue(Connection& connection, WebSocket::Opcode opcode, const QByteArray& payload);
    void EnqueueRaw(Connection& connection, const QByteArray& bytes);
    void Push(Connection& connection, Outgoing outgoing);
    void Flush(Connection& connection);
    void WatchWrites(Connection& connection, bool watch);
    void DropUnread(Connection& connection);
    // The output has all gone: a closing connection ends its side.
    void AfterWritten(Connection& connection);

    // Queues a close frame; the socket ends once it is written and the peer is done, or after closeSeconds.
    void StartClose(Connection& connection, ShutdownReason reason);
    // Closes for a fault or limit of the adapter's own, and tells the relay.
    void Fail(Connection& connection, ShutdownReason reason);
    // The socket ended or broke.
    void Ended(Connection& connection);
    // Closes the socket now; the relay hears the reason when there is one.
    void Drop(Connection& connection, std::optional<ShutdownReason> lost);
    Connection* Find(ConnectionId id);
    // Holds the relay's Lost back until its current call has returned.
    void Report(ConnectionId id, ShutdownReason why);
    void PostSettle();
    // Reports the losts held back, then frees the connections dropped meanwhile.
    void Settle();

    SocketOptions _options;
    Engine::Log& _log;
    std::unique_ptr<Relay> _relay;
    int _epoll = -1;
    int _listener = -1;
    bool _listenerPaused = false;
    bool _settlePosted = false;
    ConnectionId _nextId = 1;
    std::unordered_map<ConnectionId, std::unique_ptr<Connection>> _connections;
    std::vector<std::unique_ptr<Connection>> _dropped;
    std::vector<std::pair<ConnectionId, ShutdownReason>> _losts;
    std::vector<char> _readBuffer; // shared by all connections: each read is parsed before the next
    int _refusedAtCap = 0;
    std::unique_ptr<QSocketNotifier> _notifier;
    QTimer _ticker;
};

// Raises this process's limit of open files to the hard limit; gives the limit now in force.
long RaiseOpenFileLimit();

} // namespace Velkaro::Relay
