// How a session ends: a link lost or closed by the relay, a server that waits for the relay to come back,
// and a shutdown that always completes.

#include "realtime/session/SessionState.h"

#include "engine/json/Json.h"
#include "realtime/session/DeviceRealtime.h"

namespace Velkaro::Realtime
{

void NetworkSession::State::DropLink()
{
    ++linkGeneration; // whatever the old link still raises is ignored
    watch.Stop();
    scheduler.Cancel(std::exchange(flushTimer, 0));
    outgoing.Clear();
    welcomed = false;
    if (!link)
        return;
    // This may run inside one of the link's own events, so the link goes in the next frame.
    retired.push_back(std::move(link));
    if (!retireTimer)
        retireTimer = scheduler.NextFrame([this] {
            retireTimer = 0;
            retired.clear();
        });
}

void NetworkSession::State::LinkClosed(ShutdownReason reason)
{
    const bool wasWelcomed = welcomed;
    DropLink();
    switch (phase)
    {
    case SessionPhase::Starting:
        if (args.mode == PeerMode::Server && reason == ShutdownReason::Timeout &&
            RealNow() + WallSpan(FirstRedialSeconds) < startDeadline)
        {
            if (!std::exchange(lossLogged, true))
                Log().Warning("[NetworkSession] The relay cannot be reached; trying again. Room={0}", roomName);
            redialTimer = scheduler.After(Engine::Timeline::Real, WallSpan(FirstRedialSeconds), [this] {
                redialTimer = 0;
                Dial();
            });
            return;
        }
        FailStart(reason);
        return;
    case SessionPhase::Running:
        // A server outlives the relay, but not a newer server of its room: dialling again would
        // take the room back from it, and so on for ever.
        if (args.mode == PeerMode::Server && reason != ShutdownReason::Replaced)
            LostAsServer(wasWelcomed ? reason : ShutdownReason::Timeout);
        else
            EndWithLink(reason);
        return;
    case SessionPhase::ShuttingDown: FinishShutdown(); return;
    case SessionPhase::Idle:
    case SessionPhase::Ended: return;
    }
}

void NetworkSession::State::EndWithLink(ShutdownReason reason)
{
    phase = SessionPhase::Ended;
    lastReason = reason;
    ticks.Stop();
    sceneLoading = false;
    inbox.clear();
    Log().Warning("[NetworkSession] Disconnected from the relay. Reason={0}, Room={1}", reason, roomName);
    started.Complete({false, reason});
    Raise([this, reason](NetworkCallbacks& callbacks) { callbacks.OnDisconnectedFromServer(self, reason); });
    Raise([this, reason](NetworkCallbacks& callbacks) { callbacks.OnShutdown(self, reason); });
    DespawnAll();
    players.Clear();
    localPlayer = 0;
    runtime.Destroy(self.GetObject());
}

// A table server outlives the relay: its players are gone, but its table goes on and its room opens
// again as soon as the relay is back.
void NetworkSession::State::LostAsServer(ShutdownReason reason)
{
    if (!std::exchange(lossLogged, true))
        Log().Warning("[NetworkSession] Lost the relay; the room will open again. Reason={0}, Room={1}", reason,
                      roomName);
    const auto gone = players.Entries();
    players.Clear();
    for (const PlayerTable::Entry& entry : gone)
        Raise([this, &entry](NetworkCallbacks& callbacks) { callbacks.OnPlayerLeft(self, {entry.player}); });
    if (phase == SessionPhase::Running)
        ScheduleRedial();
}

void NetworkSession::State::ScheduleRedial()
{
    const double delay = WallSpan(std::clamp(double(redialAttempt), FirstRedialSeconds, LastRedialSeconds));
    ++redialAttempt;
    scheduler.Cancel(redialTimer);
    redialTimer = scheduler.After(Engine::Timeline::Real, delay, [this] {
        redialTimer = 0;
        if (phase == SessionPhase::Running)
            Dial();
    });
}

void NetworkSession::State::Reopened(const WelcomeRecord& welcome)
{
    Log().Info("[NetworkSession] Room open again. Room={0}, Players={1}, Objects={2}", roomName,
               int(welcome.players.size()), int(objects.Live().size()));
    authority = 0;
    SendControl(Engine::WriteJson(RoomFlagsRecord{QStringLiteral("room"), open, visible}));
    // A room that outlived the old link keeps its objects: the relay hears only what changed meanwhile.
    QSet<int> known;
    for (const ObjectRecord& record : welcome.objects)
        if (objects.Find(record.object))
            known.insert(record.object);
        else
            SendControl(Engine::WriteJson(ObjectEventRecord{QStringLiteral("despawn"), record.object, QString()}));
    for (NetworkObject* object : objects.Live())
        if (!known.contains(object->Id()))
            SendControl(
                Engine::WriteJson(ObjectEventRecord{QStringLiteral("spawn"), object->Id(), object->TemplateName()}));
    for (const PlayerRecord& player : welcome.players)
        if (phase == SessionPhase::Running)
            PlayerJoined(player.player, player.user);
}

Engine::Pending<ShutdownReason> NetworkSession::State::Shutdown(bool destroyObject, ShutdownReason reason)
{
    if (phase == SessionPhase::ShuttingDown)
        return shutDown.Await();
    if (phase != SessionPhase::Running)
    {
        if (phase == SessionPhase::Starting)
        {
            Log().Info("[NetworkSession] Start abandoned. Room={0}", roomName);
            FailStart(reason);
        }
        lastReason = reason;
        if (destroyObject)
            runtime.Destroy(self.GetObject());
        Completion<ShutdownReason> done;
        done.Complete(reason);
        return done.Await();
    }

    phase = SessionPhase::ShuttingDown;
    shutDown = Completion<ShutdownReason>();
    destroyOnShutdown = destroyObject;
    shutdownReason = reason;
    ticks.Stop();
    scheduler.Cancel(std::exchange(redialTimer, 0));
    Log().Info("[NetworkSession] Shutting down. Reason={0}, Room={1}", reason, roomName);
    if (!link || !welcomed)
    {
        FinishShutdown();
        return shutDown.Await();
    }
    FlushOutgoing();
    link->SendText(Bye());
    watch.Stop();
    // The link answers with its closed event, at the latest when its own deadline passes; this guard
    // holds even for a link that never answers at all.
    guardTimer = scheduler.After(Engine::Timeline::Real, WallSpan(ShutdownGuardSeconds), [this] {
        guardTimer = 0;
        FinishShutdown();
    });
    link->Close(CloseSeconds);
    return shutDown.Await();
}

void NetworkSession::State::FinishShutdown()
{
    if (phase != SessionPhase::ShuttingDown)
        return;
    scheduler.Cancel(std::exchange(guardTimer, 0));
    DropLink();
    phase = SessionPhase::Ended;
    lastReason = shutdownReason;
    sceneLoading = false;
    inbox.clear();
    spawnQueue.clear();
    started.Complete({false, shutdownReason});
    DespawnAll();
    players.Clear();
    localPlayer = 0;
    Log().Info("[NetworkSession] Shut down. Reason={0}, Room={1}", shutdownReason, roomName);
    const ShutdownReason reason = shutdownReason;
    Raise([this, reason](NetworkCallbacks& callbacks) { callbacks.OnShutdown(self, reason); });
    shutDown.Complete(reason);
    if (destroyOnShutdown)
        runtime.Destroy(self.GetObject());
}

} // namespace Velkaro::Realtime
