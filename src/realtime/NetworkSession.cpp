// The network session: the state of one peer in one room of the relay, and the order in which it
// moves through a start, a running room and an end. docs/relay-protocol.md is the wire it speaks.

#include "realtime/NetworkSession.h"

#include "engine/json/Json.h"
#include "realtime/session/DeviceRealtime.h"
#include "realtime/session/SessionState.h"

namespace Velkaro::Realtime
{

void RegisterTemplate(Engine::Runtime& runtime, const QString& name, TemplateBuilder builder)
{
    // A second registration under the same name replaces the first builder.
    DeviceRealtime::Of(runtime).templates[name] = std::move(builder);
}

bool HasTemplate(Engine::Runtime& runtime, const QString& name)
{
    return DeviceRealtime::Of(runtime).templates.contains(name);
}

NetworkSession::NetworkSession() = default;

NetworkSession::~NetworkSession()
{
    // A session that was never attached has no state and never entered the list, so there is
    // nothing to erase.
    if (_state)
        std::erase(DeviceRealtime::Of(GetRuntime()).sessions, this);
}

void NetworkSession::OnAttached()
{
    // Nearly every method reads _state without a test, so a session may be used only once it is
    // attached. The constructor cannot do this work, because the list is found through the
    // runtime.
    _state = std::make_unique<State>(*this);
    DeviceRealtime::Of(GetRuntime()).sessions.push_back(this);
}

void NetworkSession::OnDestroy()
{
    // Gone while it runs: the link is dropped without a word, and the session's objects go with it.
    State& state = *_state;
    // Read before the phase is overwritten below; asked afterwards, it would always be false and
    // the session's objects would stay behind.
    const bool wasRunning = state.phase == SessionPhase::Running || state.phase == SessionPhase::ShuttingDown;
    state.Silence();
    state.phase = SessionPhase::Ended;
    if (wasRunning)
        for (NetworkObject* object : state.objects.Live())
            GetRuntime().Destroy(object->GetObject());
    // Both results are completed here so that a routine still awaiting the start or the shutdown
    // is not left waiting for a session that no longer exists.
    state.started.Complete({false, state.lastReason});
    state.shutDown.Complete(state.lastReason);
}

std::vector<NetworkSession*> NetworkSession::All(Engine::Runtime& runtime)
{
    // Returns a copy, so a caller can walk it while sessions are added or erased. The pointers in
    // it are not kept valid by that; whoever waits in between needs handles, as
    // ShutdownAllSessions does.
    return DeviceRealtime::Of(runtime).sessions;
}

Engine::Pending<StartResult> NetworkSession::StartGame(StartArgs args)
{
    return _state->Start(std::move(args));
}

Engine::Pending<ShutdownReason> NetworkSession::Shutdown(bool destroyObject, ShutdownReason reason)
{
    return _state->Shutdown(destroyObject, reason);
}

bool NetworkSession::IsStarting() const
{
    return _state->phase == SessionPhase::Starting;
}

bool NetworkSession::IsRunning() const
{
    return _state->phase == SessionPhase::Running;
}

ShutdownReason NetworkSession::LastShutdownReason() const
{
    return _state->lastReason;
}

PeerMode NetworkSession::Mode() const
{
    return _state->args.mode;
}

bool NetworkSession::IsSharedModeMasterClient() const
{
    // A server also holds state authority but is no master client, hence the test of the mode.
    return Mode() == PeerMode::Shared && _state->HasStateAuthority();
}

const QString& NetworkSession::SessionName() const
{
    return _state->roomName;
}

const QString& NetworkSession::LobbyName() const
{
    return _state->lobbyName;
}

int NetworkSession::PlayerCount() const
{
    // This is the room's capacity, not the number of players present; for that, count
    // ActivePlayers.
    return _state->capacity;
}

bool NetworkSession::IsOpen() const
{
    return _state->open;
}

bool NetworkSession::IsVisible() const
{
    return _state->visible;
}

void NetworkSession::SetIsOpen(bool open)
{
    // A peer without authority is ignored silently, and an unchanged value sends nothing, so
    // callers may set the flag repeatedly at no cost.
    if (!HasStateAuthority() || open == _state->open)
        return;
    _state->open = open;
    // The record carries both flags, so the unchanged one goes along: closing a visible room sends
    // open false, visible true. Without a link only the local value changes.
    if (_state->IsLinked())
        _state->SendControl(Engine::WriteJson(RoomFlagsRecord{QStringLiteral("room"), open, _state->visible}));
}

void NetworkSession::SetIsVisible(bool visible)
{
    if (!HasStateAuthority() || visible == _state->visible)
        return;
    _state->visible = visible;
    if (_state->IsLinked())
        _state->SendControl(Engine::WriteJson(RoomFlagsRecord{QStringLiteral("room"), _state->open, visible}));
}

PlayerRef NetworkSession::LocalPlayer() const
{
    return {_state->localPlayer};
}

std::vector<PlayerRef> NetworkSession::ActivePlayers() const
{
    std::vector<PlayerRef> active;
    for (const PlayerTable::Entry& entry : _state->players.Entries())
        active.push_back({entry.player});
    return active;
}

bool NetworkSession::IsPlayerActive(PlayerRef player) const
{
    return _state->players.Contains(player.id);
}

QString NetworkSession::GetPlayerUserId(PlayerRef player) const
{
    return _state->players.UserOf(player.id);
}

void NetworkSession::Disconnect(PlayerRef player)
{
    if (!HasStateAuthority())
    {
        GetRuntime().GetLog().Warning("[NetworkSession] Disconnect refused: no state authority. Player={0}", player.id);
        return;
    }
    // This only sends the request and leaves the player table alone, so IsPlayerActive does not
    // turn false through this call itself. An unknown player, or the local one, is passed over
    // without a warning.
    if (_state->IsLinked() && _state->players.Contains(player.id) && player.id != _state->localPlayer)
        _state->SendControl(Engine::WriteJson(PlayerEventRecord{QStringLiteral("kick"), player.id, QString()}));
}

bool NetworkSession::HasStateAuthority() const
{
    return _state->HasStateAuthority();
}

PlayerRef NetworkSession::StateAuthorityPlayer() const
{
    // Empty in every mode but Shared, and in Shared too while the session is starting or has
    // ended. During the shutdown it still answers, so callbacks can tell who held the authority.
    return Mode() == PeerMode::Shared && (IsRunning() || _state->phase == SessionPhase::ShuttingDown)
               ? PlayerRef{_state->authority}
               : PlayerRef{};
}

int NetworkSession::Tick() const
{
    return _state->ticks.Tick();
}

NetworkObject* NetworkSession::Spawn(const QString& templateName)
{
    return _state->Spawn(templateName, nullptr);
}

std::shared_ptr<SpawnOperation> NetworkSession::SpawnAsync(const QString& templateName)
{
    // The caller always gets an operation, never null: a refusal comes back already Failed with
    // its reason. Only the first reason found is given, so a stopped session is reported before a
    // missing template.
    auto operation = std::make_shared<SpawnOperation>();
    QString why;
    if (!IsRunning())
        why = QStringLiteral("the session does not run");
    else if (!HasStateAuthority())
        why = QStringLiteral("this peer has no state authority");
    else if (!HasTemplate(GetRuntime(), templateName))
        why = QStringLiteral("no such template");
    if (!why.isEmpty())
    {
        GetRuntime().GetLog().Warning("[NetworkSession] Spawn refused: {0}. Template={1}", why, templateName);
        operation->status = SpawnStatus::Failed;
        operation->failure = why;
        return operation;
    }
    // The queue and the caller share the operation, so the caller watches it for the outcome; on
    // return the object does not exist yet.
    _state->spawnQueue.push_back({templateName, operation});
    _state->ticks.WakeUp(); // the spawn waits for the next tick
    return operation;
}

void NetworkSession::Despawn(NetworkObject& object)
{
    // The second test refuses an object of another session, whose id could name a different object
    // in this room.
    if (!HasStateAuthority() || object.Session() != this)
    {
        GetRuntime().GetLog().Warning("[NetworkSession] Despawn refused: no state authority over it. Object={0}",
                                      object.Id());
        return;
    }
    // The other peers are told before the local copy goes, while the object can still give its id.
    if (_state->IsLinked())
        _state->SendControl(Engine::WriteJson(ObjectEventRecord{QStringLiteral("despawn"), object.Id(), QString()}));
    _state->DespawnLocal(object);
}

std::vector<NetworkObject*> NetworkSession::Objects() const
{
    return _state->objects.Live();
}

void NetworkSession::AddCallbacks(NetworkCallbacks* callbacks)
{
    // Null is ignored, and a listener added twice is kept once, so it does not hear the same event
    // twice.
    if (!callbacks || std::ranges::any_of(_state->listeners, [&](const auto& l) { return l.callbacks == callbacks; }))
        return;
    _state->listeners.push_back({callbacks, callbacks->AliveToken()});
}

void NetworkSession::RemoveCallbacks(NetworkCallbacks* callbacks)
{
    std::erase_if(_state->listeners, [&](const auto& listener) { return listener.callbacks == callbacks; });
}

bool NetworkSession::SendMessage(NetworkObject& object, MessageTarget target, PlayerRef player,
                                 const MessageWriter& message)
{
    return _state->SendMessage(object, target, player, message);
}

Engine::Routine ShutdownAllSessions(Engine::Runtime* runtime)
{
    // Shutdown is told to destroy the session's object, and other sessions can go during each
    // wait, so handles are kept and tested again on every turn.
    std::vector<Engine::Handle<NetworkSession>> sessions;
    for (NetworkSession* session : NetworkSession::All(*runtime))
        sessions.emplace_back(session);
    for (const Engine::Handle<NetworkSession>& handle : sessions)
    {
        NetworkSession* session = handle.Get();
        // Sessions that never started, have ended or are already shutting down are passed over,
        // and the last of these are not waited for.
        if (!session || !(session->IsRunning() || session->IsStarting()))
            continue;
        // One at a time: the next shutdown begins only when this one has completed, so their
        // durations add up.
        co_await session->Shutdown(true, ShutdownReason::Ok);
    }
}

} // namespace Velkaro::Realtime
