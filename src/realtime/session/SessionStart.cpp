// A session's start: the dial, the hello, the welcome and the scene that loads before anything else.

#include "realtime/session/SessionState.h"

#include "engine/json/Json.h"
#include "realtime/session/DeviceRealtime.h"

namespace Velkaro::Realtime
{

NetworkSession::State::State(NetworkSession& owner)
    : self(owner), runtime(owner.GetRuntime()), scheduler(runtime.GetScheduler()),
      ticks(scheduler, runtime.GetClock(), TickSeconds), watch(scheduler, runtime.GetClock())
{
    runtime.SceneLoaded.Add(Engine::HandlerId(this), [this](Engine::Scene& scene) { SceneLoaded(scene); });
    // Catches work that arises outside link events, such as a spawn queued by game code while the
    // ticks sleep.
    runtime.FrameEnded.Add(Engine::HandlerId(this), [this] { WakeTicksIfWanted(); });
}

NetworkSession::State::~State()
{
    Silence();
    // Both handlers hold a pointer to this state, so they must go before it does.
    runtime.SceneLoaded.Remove(Engine::HandlerId(this));
    runtime.FrameEnded.Remove(Engine::HandlerId(this));
}

// Stops every timer and drops the link without a word: the session is going away.
void NetworkSession::State::Silence()
{
    ++linkGeneration;
    ticks.Stop();
    watch.Stop();
    for (Engine::Scheduler::Id* timer : {&startTimer, &redialTimer, &guardTimer, &flushTimer, &retireTimer, &dialTimer})
        scheduler.Cancel(std::exchange(*timer, 0));
    // Freed at once, unlike in DropLink, which keeps the link until the next frame because it may
    // run inside one of the link's events.
    link.reset();
    retired.clear();
}

// A server has the authority for as long as it runs, even while the relay is away. In shared mode
// the test for a positive id matters: without it, a peer with no id would match an authority of 0.
bool NetworkSession::State::HasStateAuthority() const
{
    if (phase != SessionPhase::Running && phase != SessionPhase::ShuttingDown)
        return false;
    switch (args.mode)
    {
    case PeerMode::Server: return true;
    case PeerMode::Shared: return localPlayer > 0 && localPlayer == authority;
    case PeerMode::Client: return false;
    }
    return false;
}

// Answers with a completion of its own, so the result that the running session's starter waits for
// stays untouched.
Engine::Pending<StartResult> NetworkSession::State::Refuse(ShutdownReason reason)
{
    Completion<StartResult> refused;
    refused.Complete({false, reason});
    return refused.Await();
}

// Works from the idle and the ended phase, so a session can be started again. A refusal leaves the
// phase as it was; for bad arguments or a missing transport it is also kept as the last reason.
Engine::Pending<StartResult> NetworkSession::State::Start(StartArgs startArgs)
{
    if (phase == SessionPhase::Starting || phase == SessionPhase::Running || phase == SessionPhase::ShuttingDown)
    {
        Log().Warning("[NetworkSession] Start refused: the session already runs. Room={0}", roomName);
        return Refuse(ShutdownReason::AlreadyRunning);
    }
    // The room name is valid if the path built from it can be parsed again.
    const bool validRoom = ParseRelayPath(RelayPath({SpaceOf(startArgs.mode), startArgs.sessionName})).has_value();
    if (!validRoom || startArgs.playerCount < 1 || startArgs.playerCount > MaxPlayersPerRoom)
    {
        Log().Warning("[NetworkSession] Start refused: invalid arguments. Room={0}, Players={1}", startArgs.sessionName,
                      startArgs.playerCount);
        lastReason = ShutdownReason::InvalidArguments;
        return Refuse(lastReason);
    }
    if (!GetRelayTransport(runtime))
    {
        Log().Warning("[NetworkSession] Start failed: this device has no relay transport. Room={0}",
                      startArgs.sessionName);
        lastReason = ShutdownReason::Unreachable;
        return Refuse(lastReason);
    }

    args = std::move(startArgs);
    roomName = args.sessionName;
    lobbyName = args.lobbyName;
    capacity = args.playerCount;
    open = args.isOpen;
    visible = args.isVisible;
    // Clears the entries but not the highest id seen, so a second start still asks the relay for
    // higher ids.
    players.Clear();
    localPlayer = 0;
    authority = 0;
    welcomeObjects.clear();
    inbox.clear();
    unknownObjectsWarned.clear();
    lossLogged = false;
    deliveryWarned = false;
    redialAttempt = 0;
    lastReason = ShutdownReason::Ok;
    started = Completion<StartResult>();
    phase = SessionPhase::Starting;

    Log().Info("[NetworkSession] Starting. Mode={0}, Room={1}, Lobby={2}", args.mode, roomName, lobbyName);
    // One deadline covers the whole start, however often a server dials within it; LinkClosed
    // compares against it before it tries again.
    startDeadline = RealNow() + WallSpan(StartSeconds);
    // Set before the dial, because a dial can fail at once, and FailStart must then find this
    // timer to cancel it.
    startTimer = scheduler.After(Engine::Timeline::Real, WallSpan(StartSeconds), [this] {
        startTimer = 0;
        FailStart(ShutdownReason::Timeout);
    });
    Dial();
    return started.Await();
}

void NetworkSession::State::Dial()
{
    RelayTransport* transport = GetRelayTransport(runtime);
    if (!transport)
    {
        // Goes through LinkClosed so that the phase decides: a start fails, while a running server
        // plans its next dial.
        LinkClosed(ShutdownReason::Unreachable);
        return;
    }
    // Each event carries the number of its dial. A link dialled as 4 is dropped with 5 and the
    // next is dialled as 6, so a late event of the first still carries 4 and is ignored.
    const std::uint64_t generation = ++linkGeneration;
    welcomed = false;
    LinkEvents events;
    // What the relay says may come between frames, and may give the ticks work.
    events.opened = [this, generation] {
        if (generation == linkGeneration)
            LinkOpened();
    };
    events.text = [this, generation](const QByteArray& frame) {
        if (generation != linkGeneration)
            return;
        ReceivedText(frame);
        WakeTicksIfWanted();
    };
    events.binary = [this, generation](const QByteArray& frame) {
        if (generation != linkGeneration)
            return;
        ReceivedBinary(frame);
        WakeTicksIfWanted();
    };
    events.closed = [this, generation](ShutdownReason reason) {
        if (generation != linkGeneration)
            return;
        LinkClosed(reason);
        WakeTicksIfWanted();
    };
    // Dials the name that was asked for, not roomName, which the welcome may have changed.
    link = transport->Dial(RelayPath({SpaceOf(args.mode), args.sessionName}), std::move(events));
    if (!link)
    {
        LinkClosed(ShutdownReason::Unreachable);
        return;
    }
    if (phase == SessionPhase::Running)
    {
        // A server opening its room again: a dial that neither opens nor fails is given up in time.
        scheduler.Cancel(dialTimer);
        // The start has its own timer, cancelled once the session runs, so later dials need this
        // one. It acts only if its dial is still the current one and no welcome has come.
        dialTimer = scheduler.After(Engine::Timeline::Real, WallSpan(StartSeconds), [this, generation] {
            dialTimer = 0;
            if (generation == linkGeneration && !welcomed)
                LinkClosed(ShutdownReason::Timeout);
        });
    }
}

void NetworkSession::State::LinkOpened()
{
    HelloRecord hello;
    hello.mode = QString::fromLatin1(EnumName(args.mode));
    hello.token = CredentialFor(runtime, args.mode);
    hello.players = capacity;
    hello.lobby = lobbyName;
    hello.open = open;
    hello.visible = visible;
    // With 7 as the highest id seen this asks for 8; a session that has seen none asks for 1.
    hello.firstPlayer = players.HighestSeen() + 1; // ids keep rising when a server opens its room again
    link->SendText(Engine::WriteJson(hello));
    // The first callback keeps the link alive; the second ends it as a timeout, by the same path
    // as a link that closes by itself.
    watch.Start([this] { SendControl(Heartbeat()); }, [this] { LinkClosed(ShutdownReason::Timeout); });
}

void NetworkSession::State::Welcomed(const WelcomeRecord& welcome)
{
    // A second welcome on the same link is ignored; Dial and DropLink lower the flag for the next
    // one.
    if (welcomed)
        return;
    welcomed = true;
    // The next loss starts again with the shortest wait and is logged again.
    redialAttempt = 0;
    lossLogged = false;
    if (phase == SessionPhase::Starting)
        BeginRunning(welcome);
    else if (phase == SessionPhase::Running && args.mode == PeerMode::Server)
        Reopened(welcome);
}

// From here the relay's values replace those of the arguments: lobby, capacity, flags and, unless
// it is blank, the room name.
void NetworkSession::State::BeginRunning(const WelcomeRecord& welcome)
{
    scheduler.Cancel(std::exchange(startTimer, 0));
    scheduler.Cancel(std::exchange(redialTimer, 0));
    phase = SessionPhase::Running;
    if (!welcome.room.trimmed().isEmpty())
        roomName = welcome.room;
    lobbyName = welcome.lobby;
    capacity = welcome.capacity;
    open = welcome.open;
    visible = welcome.visible;
    // A server is not a player, so its id is 0. The table refuses 0, so adding the local player
    // below has no effect on a server.
    localPlayer = args.mode == PeerMode::Server ? 0 : welcome.player;
    authority = welcome.authority;
    for (const PlayerRecord& player : welcome.players)
        players.Add(player.player, player.user);
    players.Add(localPlayer, welcome.user);
    welcomeObjects = welcome.objects;
    Log().Info("[NetworkSession] Running. Mode={0}, Room={1}, LocalPlayer={2}, Authority={3}, Players={4}", args.mode,
               roomName, localPlayer, authority, int(players.Entries().size()));
    // The ticks may run while the scene loads, because RunQueuedSpawns holds its queue back until
    // then.
    ticks.Start([this] { RunTick(); });

    if (args.scene.isEmpty())
    {
        FinishStart();
        return;
    }
    // The scene loads anew at the end of the frame; until then nothing is spawned and what the
    // relay says waits, so that no object is made in the scene that is about to go.
    sceneLoading = true;
    runtime.LoadScene(args.scene);
    Raise([this](NetworkCallbacks& callbacks) { callbacks.OnSceneLoadStart(self); });
}

// Called for each scene the runtime loads; the flag lets only the first one after BeginRunning
// finish the start. A scene with another name is logged but finishes it too, so the start does not
// hang.
void NetworkSession::State::SceneLoaded(Engine::Scene& scene)
{
    if (!sceneLoading || phase != SessionPhase::Running)
        return;
    if (scene.Name() != args.scene)
        Log().Warning("[NetworkSession] Another scene replaced the session's scene. Scene={0}, Expected={1}",
                      scene.Name(), args.scene);
    FinishStart();
}

// Tells the game of its start in a fixed order: the result, the connection, the players, the
// objects, the frames that waited, and last the loaded scene. Any of these callbacks may shut the
// session down, so the phase is checked again before the later steps.
void NetworkSession::State::FinishStart()
{
    sceneLoading = false;
    started.Complete({true, ShutdownReason::Ok});
    if (args.mode != PeerMode::Server)
        Raise([this](NetworkCallbacks& callbacks) { callbacks.OnConnectedToServer(self); });
    // Loops over a copy, since a callback may end the session and so clear the table.
    for (const PlayerTable::Entry& entry : std::vector(players.Entries()))
        if (phase == SessionPhase::Running)
            Raise([this, &entry](NetworkCallbacks& callbacks) { callbacks.OnPlayerJoined(self, {entry.player}); });
    for (const ObjectRecord& record : std::exchange(welcomeObjects, {}))
        if (phase == SessionPhase::Running)
            SpawnRemote(record);
    // After the welcome's objects, because the waiting messages may be addressed to them.
    ReplayInbox();
    if (phase == SessionPhase::Running && !args.scene.isEmpty())
        Raise([this](NetworkCallbacks& callbacks) { callbacks.OnSceneLoadDone(self); });
}

// Reached from the start timer, a closed link or a shutdown; the phase check lets only the first
// of them count. Callbacks are not raised: the failure is told through the result of Start alone.
void NetworkSession::State::FailStart(ShutdownReason reason)
{
    if (phase != SessionPhase::Starting)
        return;
    scheduler.Cancel(std::exchange(startTimer, 0));
    scheduler.Cancel(std::exchange(redialTimer, 0));
    DropLink();
    phase = SessionPhase::Ended;
    lastReason = reason;
    Log().Warning("[NetworkSession] Start failed. Mode={0}, Room={1}, Reason={2}", args.mode, roomName, reason);
    // Completed last, so whoever waits for it finds the session ended and may start it again.
    started.Complete({false, reason});
}

} // namespace Velkaro::Realtime
