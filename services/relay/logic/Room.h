#pragma once
// One room of the relay: its flags, its players in the order they joined, its networked objects in
// the order they were spawned, and who holds the state authority. It decides nothing about
// connections; the relay closes them and tells the peers.

#include "realtime/wire/RelayWire.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Velkaro::Relay
{

struct RoomPlayer
{
    int player = 0;
    QString user;
    std::uint64_t connection = 0;
};

class Room
{
public:
    explicit Room(Realtime::RoomAddress address) : _address(std::move(address)) {}

    const Realtime::RoomAddress& Address() const { return _address; }
    bool IsServerRoom() const { return _address.space == Realtime::RoomSpace::Server; }

    // The room's flags, as its maker or its state authority set them.
    int capacity = Realtime::MaxPlayersPerRoom;
    QString lobby;
    bool open = true;
    bool visible = true;

    // The server's connection (server rooms); none in a shared room.
    std::optional<std::uint64_t> server;
    // The master's player id (shared rooms); 0 in a server room, where the server holds the authority.
    int master = 0;

    const std::vector<RoomPlayer>& Players() const { return _players; }
    const RoomPlayer* FindPlayer(int player) const;
    const RoomPlayer* FindUser(const QString& user) const;
    bool IsFull() const { return int(_players.size()) >= capacity; }

    // Gives the next player id and adds the player last; none when the ids have run out.
    std::optional<int> Add(const QString& user, std::uint64_t connection);
    void Remove(int player);
    // Player ids given from now on are at least this.
    void RaiseNextPlayer(int firstPlayer);

    const std::vector<Realtime::ObjectRecord>& Objects() const { return _objects; }
    // Records a spawn; the same object id replaces its record in place. False when the room holds
    // MaxObjectsPerRoom others.
    bool Spawn(int object, const QString& templateName);
    // False when there is no such object.
    bool Despawn(int object);

private:
    Realtime::RoomAddress _address;
    std::vector<RoomPlayer> _players;
    std::vector<Realtime::ObjectRecord> _objects;
    std::int64_t _nextPlayer = 1;
};

} // namespace Velkaro::Relay
