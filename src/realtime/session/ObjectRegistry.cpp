/*
 * Lists a session's networked objects in the order they were added and tracks the highest id seen.
 * Entries hold handles, so lookups skip objects that are gone or destroyed, and Add and Remove
 * sweep out the empty ones.
 */
#include "realtime/session/ObjectRegistry.h"

#include "realtime/NetworkObject.h"

#include <algorithm>

namespace Velkaro::Realtime
{

void ObjectRegistry::Add(NetworkObject& object)
{
    std::erase_if(_entries, [](const Entry& entry) { return !entry.object; });
    _entries.push_back({object.Id(), Engine::Handle<NetworkObject>(&object)});
    // With 7 known, adding 3 leaves 7.
    _lastId = std::max(_lastId, object.Id()); // a peer that takes the authority over never gives a known id again
}

void ObjectRegistry::Remove(const NetworkObject& object)
{
    std::erase_if(_entries, [&object](const Entry& entry) { return !entry.object || entry.object.Get() == &object; });
}

NetworkObject* ObjectRegistry::Find(int id) const
{
    // A dead entry does not stop the search, so a later live one with the same id is still found.
    for (const Entry& entry : _entries)
        if (entry.id == id)
            if (NetworkObject* object = entry.object.Get(); object && !object->IsDestroyed())
                return object;
    return nullptr;
}

std::vector<NetworkObject*> ObjectRegistry::Live() const
{
    std::vector<NetworkObject*> live;
    for (const Entry& entry : _entries)
        if (NetworkObject* object = entry.object.Get(); object && !object->IsDestroyed())
            live.push_back(object);
    return live;
}

} // namespace Velkaro::Realtime
