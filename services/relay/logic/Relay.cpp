/*
 * Groups connections into rooms and passes their frames on, with no socket or clock of its own:
 * the caller reports each event with its time, and replies leave through RelayOutput. A new
 * connection must say hello; a server then proves itself with the monitor token at once, while a
 * player waits for the verifier's answer. OpenServerRoom or Join puts it in a room and Welcome
 * tells it what is there, after which text frames go to Control and binary ones to Messages. A
 * handler may close the connection it was given, and its room with it, so callers return right
 * after the call.
 */
#include "relay/logic/Relay.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "relay/logic/FloodBucket.h"
#include "relay/logic/Room.h"

#include <QCryptographicHash>
#include <QHash>

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Velkaro::Relay
{
namespace
{

using Realtime::HelloRecord;
using Realtime::PeerMode;
using Realtime::RoomAddress;
using Realtime::RoomSpace;
using Realtime::SendTarget;

// A player goes through the stages in order; a server goes from its hello straight to InRoom. The
// room pointer counts only while InRoom, so closing in an earlier stage leaves every room alone,
// even when the room has already been looked up.
enum class Stage
{
    AwaitingHello,
    AwaitingBackend,
    InRoom,
};

struct Connection
{
    ConnectionId id = 0;
    RoomAddress address;
    Stage stage = Stage::AwaitingHello;
    PeerMode mode = PeerMode::Client;
    // Start of the hello deadline. It does not move with traffic, so a peer cannot stretch the
    // wait by sending frames.
    double opened = 0;
    double lastReceived = 0;
    double lastSent = 0;
    double verifyStarted = 0;
    // Must match the ticket the verifier's answer carries. Tickets start at 1, so the 0 here never
    // matches one that was given out.
    std::uint64_t verifyTicket = 0;
    HelloRecord hello;    // kept while the backend checks the token: the room's flags if it makes one
    Room* room = nullptr; // set while InRoom; a room outlives every connection in it
    int player = 0;       // 0 for a server
    QString user;
    FloodBucket bucket = FloodBucket::Unlimited();
};

// Compares the digests of the two texts rather than the texts. Two empty texts count as equal, so
// a caller must rule out an empty expected secret itself.
bool SameSecret(const QString& given, const QString& expected)
{
    // Digests have one length whatever the texts, so the loop takes the same time for any token.
    const QByteArray a = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    // Collects the differing bits of all bytes instead of stopping at the first. A pair 0x41 and
    // 0x43 leaves 0x02 set, and no later byte can clear it.
    unsigned difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= unsigned(std::uint8_t(a[i]) ^ std::uint8_t(b[i]));
    return difference == 0;
}

// Picks the log level in LogEnd. A reason not listed here counts as a fault, so a new
// ShutdownReason is logged as a warning until it is added.
bool IsCalm(ShutdownReason reason)
{
    return reason == ShutdownReason::Ok || reason == ShutdownReason::Replaced || reason == ShutdownReason::Timeout ||
           reason == ShutdownReason::ServerLogic;
}

QByteArray Write(const auto& record)
{
    return Engine::WriteJson(record, Engine::NullText::AsEmpty);
}

} // namespace

// Nothing here takes a lock, so the adapter's calls and the verifier's answers must not overlap on
// different threads. The output, verifier and log are held by reference and have to outlive this
// object.
struct Relay::State
{
    State(RelayOptions options, RelayOutput& output, TokenVerifier& verifier, Engine::Log& log)
        : options(std::move(options)), output(output), verifier(verifier), log(log)
    {
    }

    RelayOptions options;
    RelayOutput& output;
    TokenVerifier& verifier;
    Engine::Log& log;
    // Built once, since Tick sends the same bytes to every quiet connection.
    const QByteArray heartbeat = Realtime::Heartbeat();
    // Verifier answers hold it weakly: one that comes after the relay has gone finds it expired.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::uint64_t nextTicket = 1;
    double latest = 0; // the time of the adapter's latest call

    // References into an unordered_map survive inserts and the removal of other entries. Handlers
    // rely on that when they keep a Connection& or Room& while others come and go; it ends only
    // with the erase of that very entry.
    std::unordered_map<ConnectionId, Connection> connections;
    std::array<std::unordered_map<QString, Room>, 2> rooms;         // by RoomSpace
    std::vector<std::pair<ConnectionId, ShutdownReason>> dueCloses; // reused by Tick

    // ---- Lookups

    Connection* Find(ConnectionId id)
    {
        const auto found = connections.find(id);
        return found == connections.end() ? nullptr : &found->second;
    }

    // The connection a frame came from, which has now been heard; none once it has gone.
    Connection* Heard(ConnectionId id, double now)
    {
        // Set even when the connection is unknown, because Verified takes its time from here.
        latest = now;
        Connection* connection = Find(id);
        if (connection)
            connection->lastReceived = now;
        return connection;
    }

    std::unordered_map<QString, Room>& RoomsOf(RoomSpace space) { return rooms[std::size_t(space)]; }

    Room* FindRoom(const RoomAddress& address)
    {
        auto& space = RoomsOf(address.space);
        const auto found = space.find(address.room);
        return found == space.end() ? nullptr : &found->second;
    }

    // The connection that holds the room's state authority; 0 when none.
    static ConnectionId AuthorityOf(const Room& room)
    {
        // A server room has no authority while no server is set, whatever players it holds. Since
        // 0 stands for nobody, here and as the exception in SendToOthers, the adapter must not use
        // 0 as a connection's id.
        if (room.IsServerRoom())
            return room.server.value_or(0);
        const RoomPlayer* master = room.FindPlayer(room.master);
        return master ? master->connection : 0;
    }

    // ---- Output

    void Send(Connection& connection, const QByteArray& json, double now)
    {
        // Any frame counts as a sign of life, so Tick adds heartbeats only on links that have been
        // quiet.
        connection.lastSent = now;
        output.SendText(connection.id, json);
    }

    void Send(ConnectionId id, const QByteArray& json, double now)
    {
        if (Connection* connection = Find(id))
            Send(*connection, json, now);
    }

    // To every peer of the room but one (the server included).
    void SendToOthers(const Room& room, ConnectionId except, const QByteArray& json, double now)
    {
        if (room.server && *room.server != except)
            Send(*room.server, json, now);
        for (const RoomPlayer& player : room.Players())
            if (player.connection != except)
                Send(player.connection, json, now);
    }

    static QString Describe(const Connection& connection) { return Realtime::RelayPath(connection.address); }

    // Ends the peer asked for, or its link had, at Info; faults at Warning.
    void LogEnd(std::string_view what, const Connection& connection, ShutdownReason reason)
    {
        const Engine::LogLevel level = IsCalm(reason) ? Engine::LogLevel::Info : Engine::LogLevel::Warning;
        // Asked first, so that a filtered line costs no formatting and no path.
        if (log.Passes(level))
            log.Write(level, Engine::FormatText("[Relay] {0} Reason={1}, Room={2}, Player={3}", what, reason,
                                                Describe(connection), connection.player));
    }

    // Ends the connection and forgets it; what follows for its room is the caller's.
    void CloseOnly(Connection& connection, ShutdownReason reason)
    {
        // Copied because the erase destroys the connection the reference names. The entry goes
        // before output.Close is called, so a Lost for the same id, even from inside that call,
        // finds nothing and the room is not told twice.
        const ConnectionId id = connection.id;
        LogEnd("Connection closed.", connection, reason);
        connections.erase(id);
        output.Close(id, reason);
    }

    // Closes the connection and lets its room know: a player leaves, a server ends its room.
    void Close(ConnectionId id, ShutdownReason reason, double now)
    {
        Connection* connection = Find(id);
        if (!connection)
            return;
        // Room, player and mode are read before CloseOnly destroys the connection; Depart needs
        // all three. A refused server has its mode set but is not InRoom, so it cannot end a room
        // it never entered.
        Room* room = connection->stage == Stage::InRoom ? connection->room : nullptr;
        const int player = connection->player;
        const bool isServer = connection->mode == PeerMode::Server;
        CloseOnly(*connection, reason);
        if (room)
            Depart(*room, isServer, player, reason, now);
    }

    // The connection has gone (the peer's doing, or the socket's).
    void Forget(ConnectionId id, ShutdownReason why, double now)
    {
        Connection* connection = Find(id);
        if (!connection)
            return;
        // The true cause goes to the log only. Depart gets Timeout below, so the players of a lost
        // server are closed with Timeout whatever broke the link.
        LogEnd("Connection lost.", *connection, why);
        Room* room = connection->stage == Stage::InRoom ? connection->room : nullptr;
        const int player = connection->player;
        const bool isServer = connection->mode == PeerMode::Server;
        connections.erase(id);
        if (room)
            Depart(*room, isServer, player, ShutdownReason::Timeout, now);
    }

    // The reason matters only for a server: Ok becomes ServerLogic for its players, and anything
    // else, such as Flood, becomes Timeout. The room may be gone on return, so callers must not
    // touch it again.
    void Depart(Room& room, bool isServer, int player, ShutdownReason reason, double now)
    {
        if (isServer)
        {
            // A bye closes the room on purpose; any other end of the server is a lost server.
            EndRoom(room, reason == ShutdownReason::Ok ? ShutdownReason::ServerLogic : ShutdownReason::Timeout);
            return;
        }
        RemovePlayer(room, player, now);
        // A shared room ends with its last player. A server room stays without players, since it
        // lives as long as its server.
        if (!room.IsServerRoom() && room.Players().empty())
            ForgetRoom(room);
    }

    // Takes the player out and tells the others; in a shared room whose master it was, the authority
    // moves to the player longest in the room.
    void RemovePlayer(Room& room, int player, double now)
    {
        // Removed before the event is sent, so the leaver is not among the receivers. The room
        // itself stays even when this empties it: Join counts on that when it replaces a room's
        // only player.
        room.Remove(player);
        SendToOthers(room, 0, Write(Realtime::PlayerEventRecord{QStringLiteral("left"), player, {}}), now);
        if (room.IsServerRoom() || room.master != player)
            return;
        // Cleared first, so that an emptied room has no master and the next player to join takes
        // the authority.
        room.master = 0;
        if (room.Players().empty())
            return;
        // Ids rise in join order, so the first player is the one that has been here longest.
        const RoomPlayer& heir = room.Players().front();
        room.master = heir.player;
        if (Connection* connection = Find(heir.connection))
        {
            const RelayLimits& limits = options.limits;
            // The heir keeps what its bucket holds instead of getting a full one. With 3 messages
            // left it still has 3 now, up to the new burst, and refills at the master's rate.
            connection->bucket.Limit(limits.masterMessagesPerSecond, limits.masterMessageBurst, now);
        }
        log.Info("[Relay] Authority moved. Room={0}, Player={1}", Realtime::RelayPath(room.Address()), heir.player);
        SendToOthers(room, 0, Write(Realtime::AuthorityRecord{QStringLiteral("authority"), heir.player}), now);
    }

    // Closes with CloseOnly throughout, because Close would come back through Depart for a room
    // that is ending. The players therefore get no "left" events about each other, just their own
    // close.
    void EndRoom(Room& room, ShutdownReason reason)
    {
        // A copy, since ForgetRoom destroys the room and its list before the players are closed.
        // When the server's own end led here, its connection is already erased and the lookup
        // below finds nothing.
        const std::vector<RoomPlayer> players = room.Players();
        if (room.server)
            if (Connection* server = Find(*room.server))
                CloseOnly(*server, reason);
        ForgetRoom(room);
        for (const RoomPlayer& player : players)
            if (Connection* connection = Find(player.connection))
                CloseOnly(*connection, reason);
    }

    void ForgetRoom(Room& room)
    {
        log.Info("[Relay] Room ended. Room={0}", Realtime::RelayPath(room.Address()));
        // A copy: the room, and its address with it, ends in the erase.
        const RoomAddress address = room.Address(); // NOLINT(performance-unnecessary-copy-initialization)
        RoomsOf(address.space).erase(address.room);
    }

    // ---- Hello

    void Hello(Connection& connection, QByteArrayView frame, double now)
    {
        const auto hello = Engine::ReadJson<HelloRecord>(frame);
        const auto mode = hello ? Realtime::PeerModeFromName(hello->mode) : std::nullopt;
        // The order matters: the record and the mode are tested before they are dereferenced. The
        // mode must also belong to the space named in the path, so a server's hello on a shared
        // room's path is malformed.
        if (!hello || hello->type != u"hello" || hello->version != Realtime::ProtocolVersion || !mode ||
            Realtime::SpaceOf(*mode) != connection.address.space)
            return Close(connection.id, ShutdownReason::Malformed, now);
        const bool makesRoom = *mode != PeerMode::Client;
        // Only a peer that can make a room sets its capacity, from 1 up to MaxPlayersPerRoom; a
        // client's number is ignored.
        if (makesRoom && (hello->players < 1 || hello->players > Realtime::MaxPlayersPerRoom))
            return Close(connection.id, ShutdownReason::Malformed, now);
        connection.mode = *mode;
        if (*mode == PeerMode::Server)
            return OpenServerRoom(connection, *hello, now);
        // Just an early answer. The room can still end during the check, so Verified looks it up
        // again.
        if (*mode == PeerMode::Client && !FindRoom(connection.address))
            return Close(connection.id, ShutdownReason::RoomNotFound, now); // spares the backend
        // Stage and ticket are set before Verify is called. An answer given inside that call would
        // otherwise find the connection still in AwaitingHello and be dropped.
        connection.stage = Stage::AwaitingBackend;
        connection.verifyStarted = now;
        connection.verifyTicket = nextTicket++;
        connection.hello = *hello;
        connection.hello.token.clear(); // no token is kept longer than the check
        const ConnectionId id = connection.id;
        const std::uint64_t ticket = connection.verifyTicket;
        // The answer may come inside this call: nothing here touches the connection afterwards.
        verifier.Verify(hello->token, [this, alive = std::weak_ptr<int>(alive), id, ticket](Identity identity) {
            if (alive.lock())
                Verified(id, ticket, std::move(identity));
        });
    }

    void OpenServerRoom(Connection& connection, const HelloRecord& hello, double now)
    {
        // Without a configured token every server is turned away; otherwise a hello with an empty
        // token would match it.
        if (options.monitorToken.isEmpty() || !SameSecret(hello.token, options.monitorToken))
            return Close(connection.id, ShutdownReason::Unauthorized, now);
        auto& space = RoomsOf(RoomSpace::Server);
        // Leaves an existing room as it is, so a server that reconnects finds its players and
        // objects again. made is false in that case.
        auto [found, made] = space.try_emplace(connection.address.room, connection.address);
        Room& room = found->second;
        // The old server goes with CloseOnly: Close would treat it as departing and end the room
        // that the new one is taking over.
        if (!made && room.server)
            if (Connection* old = Find(*room.server))
                CloseOnly(*old, ShutdownReason::Replaced); // the room and its players stay
        room.server = connection.id;
        // The new server's hello replaces the room's capacity, lobby and flags, also when the room
        // already existed.
        room.capacity = hello.players;
        room.lobby = hello.lobby;
        room.open = hello.open;
        room.visible = hello.visible;
        room.RaiseNextPlayer(hello.firstPlayer);
        connection.stage = Stage::InRoom;
        connection.room = &room;
        connection.player = 0;
        connection.bucket = FloodBucket::Unlimited();
        log.Info("[Relay] Server in room. Room={0}, Replacing={1}", Describe(connection), !made);
        Welcome(connection, room, now);
    }

    void Verified(ConnectionId id, std::uint64_t ticket, Identity identity)
    {
        Connection* connection = Find(id);
        // Drops an answer whose connection has been closed meanwhile, for instance by Tick after
        // VerifySeconds, and a second answer to the same check, since the first has moved the
        // stage on or closed the connection.
        if (!connection || connection->stage != Stage::AwaitingBackend || connection->verifyTicket != ticket)
            return;
        // An answer comes between the adapter's calls: its time is the latest the relay was told.
        const double now = latest;
        if (identity.outcome == Identity::Outcome::Refused)
            return Close(id, ShutdownReason::Unauthorized, now);
        // A verified answer without a user id is treated as a backend failure, because Join finds
        // a returning player by that id.
        if (identity.outcome != Identity::Outcome::Verified || identity.userId.isEmpty())
            return Close(id, ShutdownReason::BackendUnavailable, now);
        connection->user = identity.userId;
        Room* room = FindRoom(connection->address);
        if (!room && connection->mode == PeerMode::Client)
            return Close(id, ShutdownReason::RoomNotFound, now); // closed while the backend answered
        if (!room)
            return MakeSharedRoom(*connection, now);
        Join(*connection, *room, now);
    }

    // Reached only when the check has passed and the room still does not exist. If two peers ask
    // for the same new room, the one verified first makes it with its own capacity and flags; the
    // other finds it and joins, and its wishes are ignored.
    void MakeSharedRoom(Connection& connection, double now)
    {
        auto& space = RoomsOf(RoomSpace::Shared);
        Room& room = space.try_emplace(connection.address.room, connection.address).first->second;
        room.capacity = connection.hello.players;
        room.lobby = connection.hello.lobby;
        room.open = connection.hello.open;
        room.visible = connection.hello.visible;
        log.Info("[Relay] Room made. Room={0}", Describe(connection));
        Join(connection, room, now);
    }

    void Join(Connection& connection, Room& room, double now)
    {
        // A user already in the room may return even when it is closed to newcomers or full, since
        // the old seat is freed first. A user thus holds one seat in a room at most.
        const RoomPlayer* old = room.FindUser(connection.user);
        if (!old && !room.open)
            return Close(connection.id, ShutdownReason::RoomClosed, now);
        if (!old && room.IsFull())
            return Close(connection.id, ShutdownReason::RoomFull, now);
        if (old)
        {
            // A dead link never keeps a player out: the new connection takes the old one's place.
            const int oldPlayer = old->player;
            // CloseOnly again: Close would depart the old player, and if it was alone in a shared
            // room the room would be destroyed while this method still uses it. RemovePlayer does
            // the rest, and may invalidate old, which is why the number was copied.
            if (Connection* oldConnection = Find(old->connection))
                CloseOnly(*oldConnection, ShutdownReason::Replaced);
            RemovePlayer(room, oldPlayer, now);
        }
        const std::optional<int> player = room.Add(connection.user, connection.id);
        if (!player)
        {
            // A shared room just made, or emptied by the replacement above, would otherwise stay
            // behind with nobody in it. The connection is not InRoom yet, so the Close below does
            // not touch the room.
            if (room.Players().empty() && !room.IsServerRoom())
                ForgetRoom(room);
            return Close(connection.id, ShutdownReason::RoomFull, now);
        }
        connection.stage = Stage::InRoom;
        connection.room = &room;
        connection.player = *player;
        const RelayLimits& limits = options.limits;
        // The first player of a shared room becomes its master. One that replaces its own old link
        // gets the authority back only if it was alone; with others present, RemovePlayer has
        // already passed it on.
        if (!room.IsServerRoom() && room.master == 0)
        {
            room.master = *player;
            connection.bucket = FloodBucket(limits.masterMessagesPerSecond, limits.masterMessageBurst, now);
        }
        else
        {
            connection.bucket = FloodBucket(limits.playerMessagesPerSecond, limits.playerMessageBurst, now);
        }
        log.Info("[Relay] Player joined. Room={0}, Player={1}, User={2}", Describe(connection), *player,
                 connection.user);
        // The newcomer hears first who is present, then the others hear of it. Later arrivals
        // reach it as "joined" events, so the list and the events together leave no player out.
        Welcome(connection, room, now);
        SendToOthers(room, connection.id,
                     Write(Realtime::PlayerEventRecord{QStringLiteral("joined"), *player, connection.user}), now);
    }

    void Welcome(Connection& connection, const Room& room, double now)
    {
        Realtime::WelcomeRecord welcome;
        welcome.room = room.Address().room;
        welcome.mode = room.IsServerRoom() ? QStringLiteral("server") : QStringLiteral("shared");
        welcome.player = connection.player;
        welcome.user = connection.user;
        // 0 tells a client that the server has the authority, the same number a server has as its
        // player.
        welcome.authority = room.IsServerRoom() ? 0 : room.master;
        welcome.capacity = room.capacity;
        welcome.lobby = room.lobby;
        welcome.open = room.open;
        welcome.visible = room.visible;
        for (const RoomPlayer& player : room.Players())
            if (player.connection != connection.id)
                welcome.players.push_back({player.player, player.user});
        // Objects spawned before this peer came; their spawn events went out without it.
        welcome.objects = room.Objects();
        Send(connection, Write(welcome), now);
    }

    // ---- Control records in the room

    void Control(Connection& connection, QByteArrayView frame, double now)
    {
        const QString type = Realtime::ControlType(frame);
        if (type.isEmpty())
            return Close(connection.id, ShutdownReason::Malformed, now);
        // Charged before the type is looked at, so heartbeats cost a message too, also before the
        // room is entered. The hello does not pass through here and is free.
        if (!connection.bucket.Take(1, now))
            return Close(connection.id, ShutdownReason::Flood, now);
        if (connection.stage != Stage::InRoom)
        {
            // Before the welcome a peer says nothing but heartbeats (or that it leaves).
            if (type == u"heartbeat")
                return;
            return Close(connection.id, type == u"bye" ? ShutdownReason::Ok : ShutdownReason::Malformed, now);
        }
        if (type == u"heartbeat")
            return;
        if (type == u"bye")
            return Close(connection.id, ShutdownReason::Ok, now);
        // Anything else, a second hello included, is malformed. The check comes before the
        // authority check, so an unknown type is never reported as Forbidden.
        const bool authoritative = type == u"room" || type == u"spawn" || type == u"despawn" || type == u"kick";
        if (!authoritative)
            return Close(connection.id, ShutdownReason::Malformed, now);
        Room& room = *connection.room;
        if (AuthorityOf(room) != connection.id)
            return Close(connection.id, ShutdownReason::Forbidden, now);
        if (type == u"room")
            return RoomFlags(connection, room, frame, now);
        if (type == u"kick")
            return Kick(connection, room, frame, now);
        ObjectEvent(connection, room, type, frame, now);
    }

    void RoomFlags(Connection& connection, Room& room, QByteArrayView frame, double now)
    {
        const auto record = Engine::ReadJson<Realtime::RoomFlagsRecord>(frame);
        if (!record)
            return Close(connection.id, ShutdownReason::Malformed, now);
        // No event goes out: the others are not told, and later arrivals see the new flags in
        // their welcome. Closing the room stops new users only; those inside stay.
        room.open = record->open;
        room.visible = record->visible;
    }

    void Kick(Connection& connection, Room& room, QByteArrayView frame, double now)
    {
        const auto record = Engine::ReadJson<Realtime::PlayerEventRecord>(frame);
        if (!record)
            return Close(connection.id, ShutdownReason::Malformed, now);
        // A number nobody has is ignored, as the player may have left while the kick was on its
        // way.
        if (const RoomPlayer* target = room.FindPlayer(record->player))
        {
            log.Info("[Relay] Player kicked. Room={0}, Player={1}", Describe(connection), record->player);
            // The target can be the sender itself, when a master kicks its own player. Connection
            // and room may then both be gone, so nothing may use them after this.
            Close(target->connection, ShutdownReason::ServerLogic, now);
        }
    }

    void ObjectEvent(Connection& connection, Room& room, const QString& type, QByteArrayView frame, double now)
    {
        auto record = Engine::ReadJson<Realtime::ObjectEventRecord>(frame);
        if (!record || record->object <= 0)
            return Close(connection.id, ShutdownReason::Malformed, now);
        if (type == u"spawn")
        {
            // Counted in UTF-8 bytes, not characters: a name of ten "é" is 20 bytes long.
            const qsizetype templateBytes = record->templateName.toUtf8().size();
            if (templateBytes == 0 || templateBytes > Realtime::MaxTemplateNameBytes)
                return Close(connection.id, ShutdownReason::Malformed, now);
            if (!room.Spawn(record->object, record->templateName))
                return Close(connection.id, ShutdownReason::TooLarge, now);
        }
        else
        {
            // Despawning an object the room does not know is no fault and reaches nobody.
            if (!room.Despawn(record->object))
                return; // nothing to tell
            // A despawn needs no template, so whatever text the sender put there is not passed on.
            record->templateName.clear();
        }
        SendToOthers(room, connection.id, Write(*record), now);
    }

    // ---- Messages: the hot path

    struct Outgoing
    {
        ConnectionId connection = 0;
        int player = 0; // 0 for the server
        QByteArray frame;
    };

    // Checks the whole bundle before anything is delivered: a single forbidden entry or too few
    // tokens closes the connection, and no receiver sees a part of it.
    void Messages(Connection& connection, QByteArrayView frame, double now)
    {
        if (connection.stage != Stage::InRoom)
            return Close(connection.id, ShutdownReason::Malformed, now);
        Realtime::FrameFault fault = Realtime::FrameFault::None;
        const auto messages = Realtime::ReadBundle(frame, &fault);
        if (!messages)
            return Close(connection.id,
                         fault == Realtime::FrameFault::TooLarge ? ShutdownReason::TooLarge : ShutdownReason::Malformed,
                         now);
        Room& room = *connection.room;
        const ConnectionId authority = AuthorityOf(room);
        const bool fromAuthority = authority == connection.id;
        // A peer without the authority may address only the authority. Messages to everyone or to
        // a single player are the authority's alone.
        if (!fromAuthority)
            for (const Realtime::SentMessage& message : *messages)
                if (message.target != SendTarget::StateAuthority)
                    return Close(connection.id, ShutdownReason::Forbidden, now);
        // The bundle is paid for as a whole. With 10 messages left, one of 12 entries is refused,
        // so a bundle longer than the burst can never pass a limited bucket.
        if (!connection.bucket.Take(double(messages->size()), now))
            return Close(connection.id, ShutdownReason::Flood, now);

        // The receivers in a fixed order (the server, then the players as they joined), each with
        // the one frame it gets of this bundle.
        std::array<Outgoing, 1 + Realtime::MaxPlayersPerRoom> outgoing;
        std::size_t receivers = 0;
        if (room.server)
            outgoing[receivers++] = {*room.server, 0, {}};
        for (const RoomPlayer& player : room.Players())
            if (receivers < outgoing.size())
                outgoing[receivers++] = {player.connection, player.player, {}};

        const int sender = connection.player;
        auto deliver = [&](Outgoing& to, QByteArrayView payload) {
            // An empty frame means nothing was addressed to this receiver so far. The header is
            // written with its first payload, and the send loop skips those still empty.
            if (to.frame.isEmpty())
                to.frame = Realtime::BeginDelivery(sender);
            Realtime::AppendDelivered(to.frame, payload);
        };
        for (const Realtime::SentMessage& message : *messages)
        {
            for (std::size_t i = 0; i < receivers; ++i)
            {
                Outgoing& to = outgoing[i];
                if (to.connection == connection.id)
                    continue; // a peer handles its own messages locally
                // Say a server sends one entry to Others and one to player 3: players 1 and 2 get
                // a frame with one payload, player 3 a single frame with both, in the bundle's
                // order. A message to player 0 reaches nobody, as the server cannot be addressed
                // by number.
                const bool wanted =
                    message.target == SendTarget::Others ||
                    (message.target == SendTarget::StateAuthority && to.connection == authority) ||
                    (message.target == SendTarget::Player && to.player != 0 && to.player == message.player);
                if (wanted)
                    deliver(to, message.payload);
            }
        }
        // Sent once all entries are sorted, so a receiver gets one frame however many entries were
        // meant for it.
        for (std::size_t i = 0; i < receivers; ++i)
            if (!outgoing[i].frame.isEmpty())
                if (Connection* to = Find(outgoing[i].connection))
                {
                    to->lastSent = now;
                    output.SendBinary(to->id, outgoing[i].frame);
                }
    }

    // ---- Time

    void Tick(double now)
    {
        // Connections due to close are collected first, because Close erases from the map this
        // loop walks.
        dueCloses.clear();
        for (auto& [id, connection] : connections)
        {
            // One stage has one deadline: a connection opened at 100 is due once now reaches 100 +
            // HelloSeconds, whatever it sent. Silence counts only in the room. A connection that
            // is not due gets a heartbeat if nothing was sent to it for HeartbeatSeconds.
            if (connection.stage == Stage::AwaitingHello && now - connection.opened >= Realtime::HelloSeconds)
                dueCloses.emplace_back(id, ShutdownReason::HelloTimeout);
            else if (connection.stage == Stage::AwaitingBackend && now - connection.verifyStarted >= VerifySeconds)
                dueCloses.emplace_back(id, ShutdownReason::BackendUnavailable);
            else if (connection.stage == Stage::InRoom && now - connection.lastReceived >= Realtime::SilenceSeconds)
                dueCloses.emplace_back(id, ShutdownReason::Timeout);
            else if (now - connection.lastSent >= Realtime::HeartbeatSeconds)
                Send(connection, heartbeat, now);
        }
        // One close can take others along, as when a server's end closes its players. Their own
        // entries then find no connection and do nothing.
        for (const auto& [id, reason] : dueCloses)
            Close(id, reason, now);
    }
};

Relay::Relay(RelayOptions options, RelayOutput& output, TokenVerifier& verifier, Engine::Log& log)
    : _state(std::make_unique<State>(std::move(options), output, verifier, log))
{
}

// Defaulted here, where State is complete; the unique_ptr could not delete it from the header.
Relay::~Relay() = default;

void Relay::Opened(ConnectionId connection, QStringView path, double now)
{
    State& state = *_state;
    state.latest = now;
    if (state.Find(connection))
        return; // the adapter gives each connection its own id
    const std::optional<RoomAddress> address = Realtime::ParseRelayPath(path);
    if (!address)
    {
        // The path is the peer's own text: its length is all the log says of it.
        state.log.Warning("[Relay] Connection refused. Reason={0}, PathLength={1}", ShutdownReason::Malformed,
                          path.size());
        return state.output.Close(connection, ShutdownReason::Malformed);
    }
    // Entered only once the path is known to be good, so a refused connection leaves nothing
    // behind.
    Connection& opened = state.connections[connection];
    opened.id = connection;
    opened.opened = opened.lastReceived = opened.lastSent = now;
    const RelayLimits& limits = state.options.limits;
    // The player's limits hold from the first frame on. Join and OpenServerRoom put a new bucket
    // in its place.
    opened.bucket = FloodBucket(limits.playerMessagesPerSecond, limits.playerMessageBurst, now);
    opened.address = *address;
}

void Relay::ReceivedText(ConnectionId connection, QByteArrayView frame, double now)
{
    State& state = *_state;
    Connection* from = state.Heard(connection, now);
    if (!from)
        return;
    // Checked before any parsing, so an oversized frame costs no JSON work.
    if (frame.size() > Realtime::MaxControlBytes)
        return state.Close(connection, ShutdownReason::TooLarge, now);
    if (from->stage == Stage::AwaitingHello)
        return state.Hello(*from, frame, now);
    state.Control(*from, frame, now);
}

void Relay::ReceivedBinary(ConnectionId connection, QByteArrayView frame, double now)
{
    State& state = *_state;
    Connection* from = state.Heard(connection, now);
    if (!from)
        return;
    if (frame.size() > Realtime::MaxFrameBytes)
        return state.Close(connection, ShutdownReason::TooLarge, now);
    state.Messages(*from, frame, now);
}

// The link is already gone, so output.Close is not called. For a connection the relay closed
// itself this does nothing but set the time.
void Relay::Lost(ConnectionId connection, ShutdownReason why, double now)
{
    _state->latest = now;
    _state->Forget(connection, why, now);
}

void Relay::Tick(double now)
{
    _state->latest = now;
    _state->Tick(now);
}

int Relay::RoomCount() const
{
    return int(_state->rooms[0].size() + _state->rooms[1].size());
}

// Includes connections that have not said hello or still wait for the backend, so it can exceed
// the number of peers in rooms.
int Relay::ConnectionCount() const
{
    return int(_state->connections.size());
}

} // namespace Velkaro::Relay
