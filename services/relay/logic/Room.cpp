/*
 * Keeps players and objects in vectors searched from the front, which preserves join and spawn
 * order, and takes player ids from a counter that never goes back.
 */
#include "relay/logic/Room.h"

#include <algorithm>
#include <limits>

namespace Velkaro::Relay
{

// The pointer goes stale once Add or Remove changes the players.
const RoomPlayer* Room::FindPlayer(int player) const
{
    for (const RoomPlayer& each : _players)
        if (each.player == player)
            return &each;
    return nullptr;
}

const RoomPlayer* Room::FindUser(const QString& user) const
{
    for (const RoomPlayer& each : _players)
        if (each.user == user)
            return &each;
    return nullptr;
}

std::optional<int> Room::Add(const QString& user, std::uint64_t connection)
{
    // The 64-bit counter can step past the largest int after giving it out, without overflow.
    if (_nextPlayer > std::numeric_limits<int>::max())
        return std::nullopt;
    const int player = int(_nextPlayer++);
    _players.push_back({player, user, connection});
    return player;
}

void Room::Remove(int player)
{
    std::erase_if(_players, [player](const RoomPlayer& each) { return each.player == player; });
}

void Room::RaiseNextPlayer(int firstPlayer)
{
    // Never lowers the counter: with 5 next, 3 changes nothing and 9 makes 9 next.
    _nextPlayer = std::max(_nextPlayer, std::int64_t(firstPlayer));
}

bool Room::Spawn(int object, const QString& templateName)
{
    // An object already held is updated even in a full room.
    for (Realtime::ObjectRecord& each : _objects)
        if (each.object == object)
        {
            each.templateName = templateName;
            return true;
        }
    if (int(_objects.size()) >= Realtime::MaxObjectsPerRoom)
        return false;
    _objects.push_back({object, templateName});
    return true;
}

bool Room::Despawn(int object)
{
    return std::erase_if(_objects, [object](const Realtime::ObjectRecord& each) { return each.object == object; }) > 0;
}

} // namespace Velkaro::Relay
