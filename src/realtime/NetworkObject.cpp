// Networked objects and their behaviours: what they ask of their session.

#include "realtime/NetworkObject.h"

#include "engine/objects/Object.h"

namespace Velkaro::Realtime
{

// ---- NetworkObject

bool NetworkObject::HasStateAuthority() const
{
    // False as well before Bind and once the session has gone, so a leftover object never passes
    // for an authoritative one.
    const NetworkSession* session = Session();
    return session && session->HasStateAuthority();
}

void NetworkObject::Bind(NetworkSession& session, int id, QString templateName)
{
    _session = Engine::Handle<NetworkSession>(&session);
    _id = id;
    _templateName = std::move(templateName);
}

std::vector<Engine::Handle<NetworkBehaviour>> NetworkObject::Behaviours() const
{
    // A snapshot of handles: a behaviour's callback may add or destroy components, which would
    // upset a walk over the live list. Callers test each handle again before the call.
    std::vector<Engine::Handle<NetworkBehaviour>> behaviours;
    for (const auto& component : GetObject().Components())
        if (auto* behaviour = dynamic_cast<NetworkBehaviour*>(component.get()); behaviour && !behaviour->IsDestroyed())
            behaviours.emplace_back(behaviour);
    return behaviours;
}

void NetworkObject::RaiseSpawned()
{
    for (const auto& behaviour : Behaviours())
        if (NetworkBehaviour* live = behaviour.Get())
            live->Spawned();
}

void NetworkObject::RaiseDespawned()
{
    // The flag is set before the callbacks run, so a Despawned that destroys this object comes
    // back through OnDestroy and finds nothing left to do.
    if (std::exchange(_despawned, true))
        return;
    for (const auto& behaviour : Behaviours())
        if (NetworkBehaviour* live = behaviour.Get())
            live->Despawned();
}

void NetworkObject::OnDestroy()
{
    // Whatever ends the object (a despawn, the session's end, or a scene load that takes it away),
    // its behaviours hear of it first.
    RaiseDespawned();
}

// ---- NetworkBehaviour

NetworkObject* NetworkBehaviour::Object() const
{
    // Looked up on every call; null when the behaviour sits on an object without a NetworkObject,
    // which the methods below allow for.
    return GetObject().GetComponent<NetworkObject>();
}

NetworkSession* NetworkBehaviour::Session() const
{
    const NetworkObject* object = Object();
    return object ? object->Session() : nullptr;
}

bool NetworkBehaviour::HasStateAuthority() const
{
    const NetworkObject* object = Object();
    return object && object->HasStateAuthority();
}

MessageWriter NetworkBehaviour::NewMessage(int index) const
{
    // Real ids are positive, so 0 names no object; Send refuses such a message anyway, as it needs
    // the same NetworkObject.
    const NetworkObject* object = Object();
    return MessageWriter(object ? object->Id() : 0, index);
}

bool NetworkBehaviour::Send(NetworkSession::MessageTarget target, const MessageWriter& message, PlayerRef player)
{
    NetworkObject* object = Object();
    NetworkSession* session = object ? object->Session() : nullptr;
    return session && session->SendMessage(*object, target, player, message);
}

} // namespace Velkaro::Realtime
