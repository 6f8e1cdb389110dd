#pragma once
// The network session: this device's place in one room of the relay, as a component of a persistent
// object. It is started as a table server (a room that it opens and where it is no player), as a
// client (of a server's room, which must exist), or shared (a players' room that the first player
// makes; its master holds the state authority, and another player takes over when the master goes).
//
//     auto& session = runtime.CreatePersistentObject("VelkaroRunner").AddComponent<NetworkSession>();
//     session.AddCallbacks(this);
//     StartArgs args{.mode = PeerMode::Client, .sessionName = room, .scene = "GameTableScene"};
//     const StartResult result = co_await session.StartGame(args); // named: see docs/architecture.md
//
// What the game code relies on:
//   - a started session loads its scene on this peer (anew when it is already the active one) and
//     then raises OnSceneLoadDone; objects that the state authority spawned appear once it has loaded;
//   - ticks are fixed steps of the game clock (TickRate a second) that go on with nobody connected;
//     every networked behaviour of the session steps once a tick, in spawn order; ticks that no
//     behaviour wants (NetworkBehaviour::WantsTicks) are skipped, though Tick still counts them;
//   - messages are handled when they arrive, in the order they were sent; what the state authority
//     sends in one go (a snapshot and the hand that goes with it) is handled together, before the
//     next frame; a message is at most MaxMessageBytes, header included, and one that is longer is
//     refused with a warning;
//   - messages are dropped silently while the session has no link to the relay;
//   - shutdown sends what is queued, says goodbye, and always completes, even on a dead link; it
//     leaves the scene alone;
//   - a lost link ends a client's or shared session (OnDisconnectedFromServer, then OnShutdown, with
//     a reason whose name contains "Timeout"); a server's session outlives it: its players are
//     reported as left, it keeps ticking, and it opens its room again when the relay is back, with
//     player ids still rising.

#include "engine/objects/Object.h"
#include "engine/routines/Routine.h"
#include "realtime/wire/RelayWire.h"

#include <QString>

#include <memory>
#include <vector>

namespace Velkaro::Realtime
{

class NetworkObject;
class NetworkSession;
class RelayLink;

// A player of the room, by the id the relay gave it. Ids are positive; 0 is none (and, as a sender,
// the room's server).
struct PlayerRef
{
    int id = 0;
    bool IsRealPlayer() const { return id > 0; }
    bool IsNone() const { return id <= 0; }
    bool operator==(const PlayerRef&) const = default;
};

struct StartArgs
{
    PeerMode mode = PeerMode::Client;
    QString sessionName; // the room: joined by this exact name, whatever the lobby or visibility
    int playerCount = MaxPlayersPerRoom;
    QString lobbyName;
    bool fillRoom = true; // matchmaking fills rooms; the relay joins by name either way
    bool isOpen = true;
    bool isVisible = true;
    QString scene; // loaded once the session runs; none when empty
};

struct StartResult
{
    bool ok = false;
    ShutdownReason shutdownReason = ShutdownReason::Ok;
};

// What the session tells those who registered. Every call has a default that does nothing. A set that
// is destroyed is forgotten by the sessions it was added to.
class NetworkCallbacks
{
public:
    NetworkCallbacks() : _alive(std::make_shared<int>(0)) {}
    NetworkCallbacks(const NetworkCallbacks&) = delete;
    NetworkCallbacks& operator=(const NetworkCallbacks&) = delete;
    virtual ~NetworkCallbacks() = default;

    virtual void OnPlayerJoined(NetworkSession&, PlayerRef) {}
    virtual void OnPlayerLeft(NetworkSession&, PlayerRef) {}
    virtual void OnConnectedToServer(NetworkSession&) {}
    virtual void OnDisconnectedFromServer(NetworkSession&, ShutdownReason) {}
    virtual void OnShutdown(NetworkSession&, ShutdownReason) {}
    // The state authority moved to another player of a shared room (raised on every peer).
    virtual void OnHostMigration(NetworkSession&) {}
    virtual void OnSceneLoadStart(NetworkSession&) {}
    virtual void OnSceneLoadDone(NetworkSession&) {}

    std::weak_ptr<int> AliveToken() const { return _alive; }

private:
    std::shared_ptr<int> _alive;
};

enum class SpawnStatus
{
    Queued,
    Spawned,
    Failed,
};

// An asynchronous spawn: queued until the next tick, then spawned or failed.
struct SpawnOperation
{
    SpawnStatus status = SpawnStatus::Queued;
    QString failure; // why it failed
    Engine::Handle<NetworkObject> object;
};

// How a template builds its object: adds the components (networked behaviours among them).
using TemplateBuilder = std::function<void(Engine::Object& object)>;
// The templates of networked objects, by resource name ("OstrelTable/TableAuthorityState"). Every
// peer of a room must know the templates that its state authority spawns.
void RegisterTemplate(Engine::Runtime& runtime, const QString& name, TemplateBuilder builder);
bool HasTemplate(Engine::Runtime& runtime, const QString& name);

class NetworkSession final : public Engine::Component
{
public:
    static constexpr int TickRate = 20;
    static constexpr double TickSeconds = 1.0 / TickRate;

    NetworkSession();
    ~NetworkSession() override;

    // Every session of the device, running or not, in the order they were made.
    static std::vector<NetworkSession*> All(Engine::Runtime& runtime);

    // ---- Start and shutdown
    // Dials the relay, says hello and waits for the room (10 s at most; a server dials again every
    // second meanwhile while the relay cannot be reached). Once the room has welcomed it, the session
    // runs and loads its scene; when the scene has loaded, the start completes, OnConnectedToServer
    // (not on a server) and OnPlayerJoined for every player (the local one too) are raised, the
    // room's objects appear, and OnSceneLoadDone follows. So nothing is spawned into the scene that
    // is about to go. Fails at once with AlreadyRunning on a session that starts or runs, with
    // InvalidArguments on a bad room name or a player count outside 1 to 4, with Unreachable on a
    // device without a relay transport. Like Shutdown, it begins when called, awaited or not.
    Engine::Pending<StartResult> StartGame(StartArgs args);
    // Ends the session: sends what is queued and a goodbye, closes the link (1 s at most), despawns
    // the session's objects, raises OnShutdown with the reason, and destroys the session's object
    // when asked. Completes with the reason; a session that does not run completes at once (and
    // raises nothing). A start in progress is abandoned and fails with the reason.
    Engine::Pending<ShutdownReason> Shutdown(bool destroyObject = true, ShutdownReason reason = ShutdownReason::Ok);
    bool IsStarting() const;
    bool IsRunning() const;
    // The reason of the last failed start or of the shutdown; Ok before either.
    ShutdownReason LastShutdownReason() const;

    // ---- The room
    PeerMode Mode() const;
    bool IsServer() const { return Mode() == PeerMode::Server && (IsRunning() || IsStarting()); }
    // A shared session whose local player holds the state authority.
    bool IsSharedModeMasterClient() const;
    const QString& SessionName() const;
    const QString& LobbyName() const;
    int PlayerCount() const;
    bool IsOpen() const;
    bool IsVisible() const;
    // Only the state authority changes them; elsewhere they stay as they are.
    void SetIsOpen(bool open);
    void SetIsVisible(bool visible);

    // ---- Players
    // None on a server.
    PlayerRef LocalPlayer() const;
    // The players of the room, the local one included, in the order they joined.
    std::vector<PlayerRef> ActivePlayers() const;
    bool IsPlayerActive(PlayerRef player) const;
    // The user id that the relay verified for the player; empty for one that is not in the room.
    QString GetPlayerUserId(PlayerRef player) const;
    // Ends the player's connection (the state authority only); the player sees "ServerLogic".
    void Disconnect(PlayerRef player);

    // ---- State authority: the server in a server room, the master in a shared one.
    bool HasStateAuthority() const;
    PlayerRef StateAuthorityPlayer() const; // none when it is the server

    // ---- Simulation
    int Tick() const;
    double DeltaTime() const { return TickSeconds; }
    double SimulationTime() const { return Tick() * TickSeconds; }

    // ---- Networked objects (the state authority spawns; every peer gets a copy)
    // Spawns from a registered template in the active scene; none, with a warning, without the state
    // authority or with an unknown template.
    NetworkObject* Spawn(const QString& templateName);
    // The same, done at the next tick.
    std::shared_ptr<SpawnOperation> SpawnAsync(const QString& templateName);
    void Despawn(NetworkObject& object);
    std::vector<NetworkObject*> Objects() const;

    // ---- Callbacks
    void AddCallbacks(NetworkCallbacks* callbacks);
    void RemoveCallbacks(NetworkCallbacks* callbacks);

    // ---- For networked objects: their messages
    enum class MessageTarget
    {
        StateAuthority, // handled at once when this peer holds it
        All,            // from the state authority: handled here at once and on every other peer
        Player,         // from the state authority, to one player alone
    };
    // False, with a warning, for a message over MaxMessageBytes or one that this peer may not send;
    // false, silently, while there is no link. True when it was handled here or queued for the relay.
    bool SendMessage(NetworkObject& object, MessageTarget target, PlayerRef player, const MessageWriter& message);

protected:
    void OnAttached() override;
    void OnDestroy() override;

private:
    struct State;
    std::unique_ptr<State> _state;
};

// Ends every session of the device that runs or starts, one after the other, destroying their objects;
// a start in progress is abandoned too, or it would seat the player after a leave. Every road off a
// table ends with it.
Engine::Routine ShutdownAllSessions(Engine::Runtime* runtime);

} // namespace Velkaro::Realtime
