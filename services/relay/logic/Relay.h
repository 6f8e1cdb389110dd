#pragma once
// The relay as plain logic: rooms by name, verified players, and ordered messages between the peers
// of a room. A socket adapter hands it what connections say (WebSocket handshakes done, frames
// whole) and carries out what it answers; the clock is passed in with every call, so tests drive it
// on a virtual clock without sockets. docs/relay-protocol.md is the contract.
//
// What it guarantees:
//   - a room is found by its exact name within its space; the lobby and visibility never stop a join;
//   - a server room is opened by a table server (monitor token) that is no player; clients join it
//     and never make one; a shared room is made by its first player, whose master holds the state
//     authority, and the authority moves to the longest-connected player when the master goes;
//   - player ids are positive, rise, and are never given twice in a room; four players at most; a
//     user's new connection replaces the old one at once;
//   - every message is stamped with its sender; messages to players come from the state authority
//     alone; a message for one player reaches that player alone; a joiner learns the room's objects
//     before any message;
//   - a connection that breaks the protocol, floods, or stays silent is closed with a named reason,
//     and that costs no other connection anything.

#include "realtime/wire/RelayWire.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace Velkaro::Engine
{
class Log;
}

namespace Velkaro::Relay
{

using ConnectionId = std::uint64_t;
using Realtime::ShutdownReason;

// What the relay asks of its adapter. No call may call back into the relay before it returns.
class RelayOutput
{
public:
    virtual ~RelayOutput() = default;
    virtual void SendText(ConnectionId connection, const QByteArray& json) = 0;
    virtual void SendBinary(ConnectionId connection, const QByteArray& frame) = 0;
    // Sends what is queued, then a close frame with the reason's code and name, and ends the
    // connection; the adapter reports nothing more about it.
    virtual void Close(ConnectionId connection, ShutdownReason reason) = 0;
};

// Who a player's access token belongs to, as the backend says ("GET /me").
struct Identity
{
    enum class Outcome
    {
        Verified,
        Refused,     // the backend refused the token
        Unavailable, // the backend could not be asked or gave no usable answer
    };
    Outcome outcome = Outcome::Unavailable;
    QString userId;
};

// How long a player's token may wait for the backend's answer; after that its connection is closed
// with BackendUnavailable.
inline constexpr double VerifySeconds = 10;

class TokenVerifier
{
public:
    virtual ~TokenVerifier() = default;
    // Answers once, now or later, on the relay's thread. The answer may come after the connection
    // has gone; the relay then ignores it.
    virtual void Verify(const QString& accessToken, std::function<void(Identity)> answer) = 0;
};

struct RelayLimits
{
    // Messages (each entry of a bundle, and each control record) a connection may send: a bucket
    // that refills at the rate and holds the burst. Table servers are not limited.
    double playerMessagesPerSecond = 100;
    double playerMessageBurst = 400;
    double masterMessagesPerSecond = 2000; // the master of a shared room publishes for the table
    double masterMessageBurst = 8000;
};

struct RelayOptions
{
    // The credential of table servers; when blank, no server room can be opened.
    QString monitorToken;
    RelayLimits limits;
};

class Relay
{
public:
    Relay(RelayOptions options, RelayOutput& output, TokenVerifier& verifier, Engine::Log& log);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // A WebSocket connection was accepted for this request path ("/server/<room>").
    void Opened(ConnectionId connection, QStringView path, double now);
    void ReceivedText(ConnectionId connection, QByteArrayView frame, double now);
    void ReceivedBinary(ConnectionId connection, QByteArrayView frame, double now);
    // The connection ended without the relay closing it: the peer closed it, the socket failed, or
    // the adapter ended it for a limit of its own (SlowReader, TooLarge).
    void Lost(ConnectionId connection, ShutdownReason why, double now);
    // Heartbeats, silent links and late hellos; call it at least every half second.
    void Tick(double now);

    int RoomCount() const;
    int ConnectionCount() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Velkaro::Relay
