#pragma once
// What peers and the relay say to each other over one WebSocket; docs/relay-protocol.md is the
// contract, and this header its one implementation, shared by the network session and the relay.
//
//   - The URL path names the room: "/server/<room>" (a table server's room, which clients join) or
//     "/shared/<room>" (a room of players, one of whom holds the state authority).
//   - Text frames are control records in JSON: the peer's hello first, then heartbeats, spawns and
//     the like. Binary frames carry messages: a peer sends a bundle of messages, each with its
//     target; the relay hands each receiver one frame with the messages of that bundle meant for it,
//     stamped with their sender. So what a peer sends in one bundle is handled together.
//   - Each side sends a heartbeat after 2 s without sending, and drops a link that has been silent for
//     6 s. A closed link says why in its close frame: a reason name and its code.
//
// Readers never throw and never index with what they read; a frame that does not parse is refused.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Velkaro::Realtime
{

// ---- Limits and timings
inline constexpr int ProtocolVersion = 1;
inline constexpr int MaxMessageBytes = 512;     // one message's payload, its header included
inline constexpr int MaxFrameBytes = 16 * 1024; // one binary frame: a bundle of messages
inline constexpr int MaxControlBytes = 2048;    // one text frame
inline constexpr int MaxRoomNameBytes = 100;    // UTF-8 bytes of a room name
inline constexpr int MaxPlayersPerRoom = 4;
inline constexpr int MaxObjectsPerRoom = 32;
inline constexpr int MaxTemplateNameBytes = 100;
inline constexpr double HeartbeatSeconds = 2; // send a heartbeat after this long without sending
inline constexpr double SilenceSeconds = 6;   // a link silent this long is lost
inline constexpr double HelloSeconds = 5;     // a new connection must say hello within this time

// ---- Why a link or a session ended. The name travels as the close frame's reason and is what the
// game's logs and recovery read ("Timeout" is a lost link, "ServerLogic" a kick or a closed room).
enum class ShutdownReason
{
    Ok,                 // the peer's own shutdown
    Timeout,            // the link was lost or went silent, or the room's server was lost
    ServerLogic,        // kicked by the state authority, or the room was closed by its server
    Unauthorized,       // the credential was refused
    RoomNotFound,       // a client asked for a server room that is not open on this relay
    RoomFull,           // the room holds its player count
    RoomClosed,         // the room takes no newcomers
    Replaced,           // the same user (or the room's server) connected again
    Malformed,          // a frame, path or record that does not parse, or no hello first
    TooLarge,           // a frame or message over its limit
    Forbidden,          // a record or message that only the state authority may send
    Flood,              // more messages than the connection may send
    HelloTimeout,       // no hello within 5 s
    SlowReader,         // the peer did not read what the relay sent it
    BackendUnavailable, // the player's token could not be checked
    Unreachable,        // the relay could not be dialled (the session's own reason)
    AlreadyRunning,     // a start on a session that runs (the session's own reason)
    InvalidArguments,   // a start with a blank room or a bad player count (the session's own reason)
};

std::string_view EnumName(ShutdownReason reason);
// The reason of a close frame's name; Malformed for a name that is not one.
ShutdownReason ShutdownReasonFromName(QStringView name);
// The close frame's code: 1000 for Ok, 4000 plus the reason's number for the others.
int CloseCode(ShutdownReason reason);

// ---- Rooms
enum class RoomSpace
{
    Server, // a table server's room: the server opens it, clients join it
    Shared, // a players' room: the first player makes it, the master holds the state authority
};

// How a peer takes part; the hello says it.
enum class PeerMode
{
    Server,
    Client,
    Shared,
};

std::string_view EnumName(PeerMode mode);
std::optional<PeerMode> PeerModeFromName(QStringView name);
RoomSpace SpaceOf(PeerMode mode);

struct RoomAddress
{
    RoomSpace space = RoomSpace::Server;
    QString room;
    bool operator==(const RoomAddress&) const = default;
};

// "/server/<room>" or "/shared/<room>", the room percent-encoded as one path segment.
QString RelayPath(const RoomAddress& address);
// The room of a path; none for any other path, a blank room, a room over MaxRoomNameBytes or one
// holding control characters.
std::optional<RoomAddress> ParseRelayPath(QStringView path);

// ---- Binary frames: messages
enum class SendTarget : std::uint8_t
{
    StateAuthority = 0, // the peer that holds the state authority
    Others = 1,         // every other peer of the room (the state authority only)
    Player = 2,         // one player (the state authority only)
};

// One message of a bundle, as read: its payload points into the frame.
struct SentMessage
{
    SendTarget target = SendTarget::StateAuthority;
    int player = 0; // the target player, for SendTarget::Player
    QByteArrayView payload;
};

// A peer's bundle: entries of target (1 byte), player (4 bytes, big-endian), length (2 bytes) and
// the payload. Appending refuses (false) a payload that is empty or over MaxMessageBytes, and one
// that would take the frame over MaxFrameBytes.
bool AppendMessage(QByteArray& bundle, SendTarget target, int player, QByteArrayView payload);

enum class FrameFault
{
    None,
    Malformed,
    TooLarge,
};

// The messages of a peer's bundle; none, with the fault, when it does not parse or breaks a limit.
std::optional<std::vector<SentMessage>> ReadBundle(QByteArrayView frame, FrameFault* fault = nullptr);

// A delivery from the relay: the sender's player id (4 bytes; 0 is the room's server), then entries
// of length (2 bytes) and payload.
QByteArray BeginDelivery(int sender);
void AppendDelivered(QByteArray& delivery, QByteArrayView payload);

struct Delivery
{
    int sender = 0;
    std::vector<QByteArrayView> payloads;
};
std::optional<Delivery> ReadDelivery(QByteArrayView frame);

// ---- Text frames: control records. Each is a JSON object whose "type" names it.
struct HelloRecord
{
    QString type = QStringLiteral("hello");
    int version = ProtocolVersion;
    QString mode;                    // "server", "client" or "shared"
    QString token;                   // a player's access token, or a table server's monitor token
    int players = MaxPlayersPerRoom; // the room's player count, when this peer makes the room
    QString lobby;
    bool open = true;
    bool visible = true;
    int firstPlayer = 1; // a server's room gives no player id below this (a server that opens again)
    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("version", self.version);
        v("mode", self.mode);
        v("token", self.token);
        v("players", self.players);
        v("lobby", self.lobby);
        v("open", self.open);
        v("visible", self.visible);
        v("firstPlayer", self.firstPlayer);
    }
};

struct PlayerRecord
{
    int player = 0;
    QString user; // the user id the relay verified
    static void Fields(auto& self, auto& v)
    {
        v("player", self.player);
        v("user", self.user);
    }
};

struct ObjectRecord
{
    int object = 0;
    QString templateName;
    static void Fields(auto& self, auto& v)
    {
        v("object", self.object);
        v("template", self.templateName);
    }
};

struct WelcomeRecord
{
    QString type = QStringLiteral("welcome");
    QString room;
    QString mode;      // the room's space: "server" or "shared"
    int player = 0;    // this peer's player id; 0 for a server
    QString user;      // the user id the relay verified for this peer; empty for a server
    int authority = 0; // the player id of the state authority; 0 when it is the server
    int capacity = MaxPlayersPerRoom;
    QString lobby;
    bool open = true;
    bool visible = true;
    std::vector<PlayerRecord> players; // the other players, in the order they joined
    std::vector<ObjectRecord> objects; // the networked objects, in the order they were spawned
    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("room", self.room);
        v("mode", self.mode);
        v("player", self.player);
        v("user", self.user);
        v("authority", self.authority);
        v("capacity", self.capacity);
        v("lobby", self.lobby);
        v("open", self.open);
        v("visible", self.visible);
        v("players", self.players);
        v("objects", self.objects);
    }
};

// "joined" and "left" (relay to peers), "kick" (state authority to relay).
struct PlayerEventRecord
{
    QString type;
    int player = 0;
    QString user; // "joined" only
    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("player", self.player);
        v("user", self.user);
    }
};

// "authority" (relay to peers): the state authority moved to this player.
struct AuthorityRecord
{
    QString type = QStringLiteral("authority");
    int player = 0;
    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("player", self.player);
    }
};

// "spawn" and "despawn", from the state authority to the relay and from the relay to the others.
struct ObjectEventRecord
{
    QString type;
    int object = 0;
    QString templateName; // "spawn" only
    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("object", self.object);
        v("template", self.templateName);
    }
};

// "room": the state authority changes whether the room takes newcomers and shows in listings.
struct RoomFlagsRecord
{
    QString type = QStringLiteral("room");
    bool open = true;
    bool visible = true;
    static void Fields(auto& self, auto& v)
    {
        v("type", self.type);
        v("open", self.open);
        v("visible", self.visible);
    }
};

// "heartbeat" and "bye" carry nothing else.
struct TypeOnlyRecord
{
    QString type;
    static void Fields(auto& self, auto& v) { v("type", self.type); }
};

// The "type" of a control frame; empty when the frame is not a JSON object with a text "type".
QString ControlType(QByteArrayView frame);
QByteArray Heartbeat();
QByteArray Bye();

// ---- Message payloads: what the network session puts in a message. The networked object's id (4
// bytes), the message index (1 byte), then each argument as a tag and its value: 'i' a 32-bit
// integer, 'q' an unsigned 64-bit integer, 'b' a boolean (1 byte), 's' a text (2-byte length and
// UTF-8). All numbers big-endian.
class MessageWriter
{
public:
    MessageWriter(int object, int index);
    MessageWriter& Int(int value);
    MessageWriter& UInt64(std::uint64_t value);
    MessageWriter& Bool(bool value);
    MessageWriter& Text(const QString& value);
    // A text already in UTF-8, as Text writes it.
    MessageWriter& Utf8Text(const QByteArray& utf8);
    const QByteArray& Bytes() const { return _bytes; }
    // Within MaxMessageBytes.
    bool Fits() const { return !_overflow && _bytes.size() <= MaxMessageBytes; }

private:
    QByteArray _bytes;
    bool _overflow = false;
};

// Reads the arguments in order; a read of the wrong kind or past the end fails and every later read
// fails too, so a handler checks Ok() once at the end.
class MessageReader
{
public:
    explicit MessageReader(QByteArrayView payload);
    bool HasHeader() const { return _headerRead; }
    int Object() const { return _object; }
    int Index() const { return _index; }
    int Int();
    std::uint64_t UInt64();
    bool Bool();
    QString Text();
    bool Ok() const { return _ok; }
    bool AtEnd() const { return _position == _payload.size(); }

private:
    bool Take(char tag, qsizetype size);
    QByteArrayView _payload;
    qsizetype _position = 0;
    bool _ok = true;
    bool _headerRead = false;
    int _object = 0;
    int _index = 0;
};

} // namespace Velkaro::Realtime
