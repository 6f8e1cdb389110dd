#pragma once
// A session's live networked objects in spawn order, found by their ids, and the counter of the ids
// that the state authority gives: positive and rising for the session's whole life and above every
// id it has seen, so neither a server that opens its room again nor a player who takes the authority
// over gives an id twice.

#include "engine/core/Handle.h"

#include <vector>

namespace Velkaro::Realtime
{

class NetworkObject;

class ObjectRegistry
{
public:
    int NextId() { return ++_lastId; }

    void Add(NetworkObject& object);
    void Remove(const NetworkObject& object);
    NetworkObject* Find(int id) const;
    // The live ones, in spawn order.
    std::vector<NetworkObject*> Live() const;
    bool IsEmpty() const { return Live().empty(); }

private:
    struct Entry
    {
        int id = 0;
        Engine::Handle<NetworkObject> object;
    };
    std::vector<Entry> _entries;
    int _lastId = 0;
};

} // namespace Velkaro::Realtime
