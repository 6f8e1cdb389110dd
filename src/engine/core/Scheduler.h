#pragma once
// Work that waits for a time: due times on the game clock (stopped by a time scale of 0) or on the real
// clock, and work for the next frame. Each frame runs what has come due, in order of due time and then
// of scheduling; what is scheduled while running waits for a later pass. The device's loop asks how
// long it may sleep, so an idle device costs nothing.

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

namespace Velkaro::Engine
{

class Clock;

enum class Timeline
{
    Game, // scaled time
    Real, // unscaled time
};

class Scheduler
{
public:
    using Id = std::uint64_t;
    static constexpr double Never = std::numeric_limits<double>::infinity();

    explicit Scheduler(const Clock& clock) : _clock(clock) {}

    // Runs work at or after the given time of the timeline.
    Id At(Timeline timeline, double due, std::function<void()> work);
    Id After(Timeline timeline, double seconds, std::function<void()> work);
    // Runs work in the next frame's pass (as soon as possible).
    Id NextFrame(std::function<void()> work);
    // Harmless for work that has run or was cancelled.
    void Cancel(Id id);
    bool IsPending(Id id) const;

    // Runs everything due as of the current frame's clocks; returns how many ran.
    int RunDue();

    // Real seconds from now until the next work is due; 0 when work waits for the next frame, Never
    // when nothing is scheduled (or only game-time work while the time scale is 0).
    double NextDueIn() const;
    bool Empty() const { return _work.empty(); }
    // Told whenever work is added, so that a sleeping loop can wake.
    void SetOnAdded(std::function<void()> onAdded) { _onAdded = std::move(onAdded); }

private:
    struct Key
    {
        int timeline; // 0 next frame, 1 game, 2 real
        double due;
        Id id;
        // NOLINTNEXTLINE(modernize-use-nullptr): the check takes the 0 of a defaulted comparison for a pointer
        auto operator<=>(const Key&) const = default;
    };

    double Now(int timeline) const;

    const Clock& _clock;
    std::map<Key, std::function<void()>> _work;
    std::map<Id, Key> _keys;
    Id _nextId = 1;
    std::function<void()> _onAdded;
};

} // namespace Velkaro::Engine
