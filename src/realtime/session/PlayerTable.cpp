/*
 * Keeps the players in a plain list that is searched from the front, with each id positive and
 * present at most once.
 */
#include "realtime/session/PlayerTable.h"

#include <algorithm>

namespace Velkaro::Realtime
{

bool PlayerTable::Add(int player, const QString& user)
{
    if (player <= 0 || Contains(player))
        return false;
    _entries.push_back({player, user});
    // Removing or clearing players leaves this alone: after 3 and 7 join and 7 leaves, it stays 7.
    _highestSeen = std::max(_highestSeen, player);
    return true;
}

bool PlayerTable::Remove(int player)
{
    return std::erase_if(_entries, [player](const Entry& entry) { return entry.player == player; }) > 0;
}

bool PlayerTable::Contains(int player) const
{
    return std::ranges::any_of(_entries, [player](const Entry& entry) { return entry.player == player; });
}

QString PlayerTable::UserOf(int player) const
{
    const auto found = std::ranges::find_if(_entries, [player](const Entry& entry) { return entry.player == player; });
    return found != _entries.end() ? found->user : QString();
}

} // namespace Velkaro::Realtime
