#pragma once
// A networked object: an object that a session's state authority spawned, of which every peer of the
// room has a copy, and the behaviours on it that step each tick and send and receive messages.
//
//     class Referee final : public NetworkBehaviour {
//         void FixedUpdateNetwork() override { ... }
//         bool OnMessage(int index, const MessageInfo& info, MessageReader& args) override {
//             if (index != 5) return false;
//             const int card = args.Int();
//             if (args.Ok()) Play(info.source, card);
//             return true;
//         }
//     };

#include "engine/objects/Object.h"
#include "realtime/NetworkSession.h"

#include <vector>

namespace Velkaro::Realtime
{

class NetworkBehaviour;

class NetworkObject final : public Engine::Component
{
public:
    // The id that names the object on every peer of the room (positive).
    int Id() const { return _id; }
    const QString& TemplateName() const { return _templateName; }
    // The session that spawned it, or none once the session has gone.
    NetworkSession* Session() const { return _session.Get(); }
    bool HasStateAuthority() const;

    // For the session.
    void Bind(NetworkSession& session, int id, QString templateName);
    // The networked behaviours on this object, in the order they were added.
    std::vector<Engine::Handle<NetworkBehaviour>> Behaviours() const;
    void RaiseSpawned();
    // Once, on despawn, at the session's end, or when a scene load takes the object away.
    void RaiseDespawned();

protected:
    void OnDestroy() override;

private:
    Engine::Handle<NetworkSession> _session;
    int _id = 0;
    QString _templateName;
    bool _despawned = false;
};

struct MessageInfo
{
    // The player who sent it; none when the room's server sent it.
    PlayerRef source;
    // Sent by the peer that holds the state authority (the server, or the master).
    bool fromStateAuthority = false;
    // Handled on the peer that sent it.
    bool local = false;
};

class NetworkBehaviour : public Engine::Component
{
public:
    NetworkObject* Object() const;
    NetworkSession* Session() const;
    bool HasStateAuthority() const;

    // Once the object is spawned on this peer, before its first tick.
    virtual void Spawned() {}
    // Before the object goes, on despawn or at the session's end.
    virtual void Despawned() {}
    // Once a tick, on every peer.
    virtual void FixedUpdateNetwork() {}
    // Whether a tick from now on may have something to do here. Answer false only while
    // FixedUpdateNetwork would change nothing: a session whose behaviours all answer false skips its
    // ticks until a frame, a message, a player or a spawn may have changed that.
    virtual bool WantsTicks() const { return true; }
    // A message for this object; true when this behaviour took it.
    virtual bool OnMessage(int index, const MessageInfo& info, MessageReader& arguments)
    {
        (void)index;
        (void)info;
        (void)arguments;
        return false;
    }

protected:
    // A message of this object: its index and arguments are written into the writer it gives.
    MessageWriter NewMessage(int index) const;
    bool Send(NetworkSession::MessageTarget target, const MessageWriter& message, PlayerRef player = {});
};

} // namespace Velkaro::Realtime
