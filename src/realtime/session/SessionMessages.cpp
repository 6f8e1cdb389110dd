// Messages a session sends and hands to its objects, and the ticks that step them.

#include "realtime/session/SessionState.h"

#include "engine/json/Json.h"
#include "realtime/session/DeviceRealtime.h"

namespace Velkaro::Realtime
{

// True means handled here or queued, not that another peer received it. The size, the right to
// send and the target are checked before the link, so a bad message is logged even while the relay
// is away. Without a link, a message meant only for this peer is refused as well.
bool NetworkSession::State::SendMessage(NetworkObject& object, MessageTarget target, PlayerRef player,
                                        const MessageWriter& message)
{
    const QByteArray& bytes = message.Bytes();
    if (!message.Fits() || bytes.size() > MaxMessageBytes)
    {
        Log().Warning("[NetworkSession] Message refused: over {0} bytes. Object={1}, Bytes={2}", MaxMessageBytes,
                      object.Id(), int(bytes.size()));
        return false;
    }
    const bool authorityHere = HasStateAuthority();
    if (target != MessageTarget::StateAuthority && !authorityHere)
    {
        Log().Warning("[NetworkSession] Message refused: only the state authority sends to players. Object={0}",
                      object.Id());
        return false;
    }
    if (target == MessageTarget::Player && player.IsNone())
    {
        Log().Warning("[NetworkSession] Message refused: no target player. Object={0}", object.Id());
        return false;
    }
    if (!IsLinked())
        return false;

    // The authority flag can be fixed to true: a local dispatch below is reached only when this
    // peer holds the state authority.
    const MessageInfo local{.source = PlayerRef{localPlayer}, .fromStateAuthority = true, .local = true};
    switch (target)
    {
    case MessageTarget::StateAuthority:
        if (authorityHere)
            Dispatch(object, bytes, local);
        else
            Queue(SendTarget::StateAuthority, 0, bytes);
        return true;
    case MessageTarget::All:
        // Queued first, so that what its handling here sends follows it on the other peers too.
        Queue(SendTarget::Others, 0, bytes);
        Dispatch(object, bytes, local);
        return true;
    case MessageTarget::Player:
        if (player.id == localPlayer)
            Dispatch(object, bytes, local);
        else
            Queue(SendTarget::Player, player.id, bytes);
        return true;
    }
    return false;
}

// Offers the message to the object's behaviours in order until one returns true; if none does, it
// is dropped silently.
void NetworkSession::State::Dispatch(NetworkObject& object, QByteArrayView payload, const MessageInfo& info)
{
    for (const auto& behaviour : object.Behaviours())
    {
        NetworkBehaviour* live = behaviour.Get();
        if (!live || live->IsDestroyed())
            continue;
        // A new reader for each behaviour, so one that read part of the payload and declined does
        // not move the position for the next.
        MessageReader reader(payload);
        if (live->OnMessage(reader.Index(), info, reader))
            return;
    }
}

void NetworkSession::State::Queue(SendTarget target, int player, QByteArrayView payload)
{
    outgoing.Add(target, player, payload, [this](const QByteArray& frame) {
        link->SendBinary(frame);
        watch.Sent();
    });
    // During a delivery, HandleDelivery sends the queue itself once all its payloads are handled;
    // otherwise a timer does it.
    if (!flushAfterDelivery)
        FlushNextFrame();
}

void NetworkSession::State::FlushNextFrame()
{
    if (!flushTimer)
        flushTimer = scheduler.NextFrame([this] {
            flushTimer = 0;
            FlushOutgoing();
        });
}

void NetworkSession::State::FlushOutgoing()
{
    if (flushTimer)
        scheduler.Cancel(std::exchange(flushTimer, 0));
    // Without a welcomed link the queue is thrown away, not kept for the next link.
    if (!link || !welcomed)
    {
        outgoing.Clear();
        return;
    }
    outgoing.Flush([this](const QByteArray& frame) {
        link->SendBinary(frame);
        watch.Sent();
    });
}

void NetworkSession::State::SendControl(const QByteArray& json)
{
    if (!link)
        return;
    FlushOutgoing(); // control records keep their order with the messages sent before them
    link->SendText(json);
    watch.Sent();
}

void NetworkSession::State::RunTick()
{
    // Spawns run before the list of objects is taken, so a new object gets its first tick now.
    // Objects spawned during the loop wait for the next tick, because Live() returns a separate
    // list.
    RunQueuedSpawns();
    for (NetworkObject* object : objects.Live())
    {
        for (const auto& behaviour : object->Behaviours())
        {
            // Any behaviour may end the session in its tick, so the phase is read again before
            // each one.
            if (phase != SessionPhase::Running)
                return;
            if (NetworkBehaviour* live = behaviour.Get(); live && live->IsActiveAndEnabled())
                live->FixedUpdateNetwork();
        }
    }
    FlushOutgoing();
    if (!TicksWanted())
        ticks.Sleep();
}

// A queued spawn counts as work, since it is the tick that carries it out.
bool NetworkSession::State::TicksWanted() const
{
    if (phase != SessionPhase::Running || !spawnQueue.empty())
        return true;
    for (NetworkObject* object : objects.Live())
        for (const auto& behaviour : object->Behaviours())
            if (NetworkBehaviour* live = behaviour.Get(); live && live->IsActiveAndEnabled() && live->WantsTicks())
                return true;
    return false;
}

// The counterpart of the sleep in RunTick, called after link events and at the end of each frame.
void NetworkSession::State::WakeTicksIfWanted()
{
    if (ticks.IsAsleep() && TicksWanted())
        ticks.WakeUp();
}

} // namespace Velkaro::Realtime
