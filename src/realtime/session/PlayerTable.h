#pragma once
// The players of a session's room, in the order they joined, with the user ids that the relay
// verified, and the highest player id this session has ever seen (a server that opens its room again
// asks the relay to give only higher ones).

#include <QString>

#include <vector>

namespace Velkaro::Realtime
{

class PlayerTable
{
public:
    struct Entry
    {
        int player = 0;
        QString user;
    };

    // False when the player is already there.
    bool Add(int player, const QString& user);
    // False when the player was not there.
    bool Remove(int player);
    void Clear() { _entries.clear(); }

    bool Contains(int player) const;
    QString UserOf(int player) const;
    const std::vector<Entry>& Entries() const { return _entries; }
    int HighestSeen() const { return _highestSeen; }

private:
    std::vector<Entry> _entries;
    int _highestSeen = 0;
};

} // namespace Velkaro::Realtime
