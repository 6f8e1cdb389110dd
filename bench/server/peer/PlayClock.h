#pragma once
// The play time of one table, as its four players see it: from the moment a player sends a card
// until the last of the four holds a snapshot that shows it. The four players live in one process,
// each on a thread of its own, so every time is read on its one steady clock; the clock takes them
// under a lock.
//
// A snapshot shows a card when the card lies in the trick or the last trick, on the layout board, or
// when its player's hand has fewer cards than it had when the card was sent (the card has left it).

#include "table/snapshot/TarneebTableSnapshot.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace Velkaro::Bench
{

class PlayClock
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int Players = 4;
    // A card that not all four have seen by then was refused, or its snapshot was lost: it is counted
    // as lost and forgotten.
    static constexpr std::chrono::seconds GiveUpAfter{10};

    // Only cards sent while measuring are timed.
    void SetMeasuring(bool measuring);

    void Sent(int seat, int cardId, int handCountBefore, Clock::time_point at);
    // Player 0 to 3 of the table holds this snapshot since `at`.
    void Received(int player, const OstrelTable::TarneebTableSnapshot& snapshot, Clock::time_point at);

    // What the timed cards gave: microseconds from send to the fourth player's snapshot, and to the
    // first player's (what the fan-out to the four adds is the difference).
    struct Times
    {
        int sent = 0;
        int lost = 0;
        std::vector<double> microseconds;
        std::vector<double> firstMicroseconds;
    };
    // Hands over the times taken since the last call, and times no card until measuring is set again.
    Times Take();

    static bool Shows(const OstrelTable::TarneebTableSnapshot& snapshot, int seat, int cardId, int handCountBefore);

private:
    struct Play
    {
        int seat = -1;
        int cardId = -1;
        int handCountBefore = 0;
        Clock::time_point sentAt;
        Clock::time_point firstSeenAt;
        unsigned seenBy = 0; // one bit a player
        bool timed = false;
    };

    mutable std::mutex _lock; // the four players' threads share the clock
    std::vector<Play> _inFlight;
    Times _times;
    bool _measuring = false;
};

} // namespace Velkaro::Bench
