/*
 * Keeps waiting work in two maps that must change together: one sorted by timeline, due time and
 * id, the other finding that key from an id. Ids only grow, so they also give the order of
 * scheduling. RunDue judges by the frame's clocks, while NextDueIn measures from the real time at
 * the call.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Clock.h"

#include <algorithm>
#include <vector>

namespace Velkaro::Engine
{

namespace
{
constexpr int NextFrameTimeline = 0;
constexpr int GameTimeline = 1;
constexpr int RealTimeline = 2;
} // namespace

double Scheduler::Now(int timeline) const
{
    switch (timeline)
    {
    case GameTimeline: return _clock.Time();
    case RealTimeline: return _clock.FrameRealTime();
    default: return Never;
    }
}

Scheduler::Id Scheduler::At(Timeline timeline, double due, std::function<void()> work)
{
    const Id id = _nextId++;
    const Key key{timeline == Timeline::Game ? GameTimeline : RealTimeline, due, id};
    _work.emplace(key, std::move(work));
    _keys.emplace(id, key);
    if (_onAdded)
        _onAdded();
    return id;
}

// Counts from the frame's time, and a negative delay becomes 0: at 10, a delay of 2 is due at 12
// and one of -3 at 10.
Scheduler::Id Scheduler::After(Timeline timeline, double seconds, std::function<void()> work)
{
    const double now = timeline == Timeline::Game ? _clock.Time() : _clock.FrameRealTime();
    return At(timeline, now + std::max(0.0, seconds), std::move(work));
}

Scheduler::Id Scheduler::NextFrame(std::function<void()> work)
{
    const Id id = _nextId++;
    const Key key{NextFrameTimeline, 0, id};
    _work.emplace(key, std::move(work));
    _keys.emplace(id, key);
    if (_onAdded)
        _onAdded();
    return id;
}

void Scheduler::Cancel(Id id)
{
    const auto found = _keys.find(id);
    if (found == _keys.end())
        return;
    // The key is read from the entry in _keys, so that entry must be erased last.
    _work.erase(found->second);
    _keys.erase(found);
}

bool Scheduler::IsPending(Id id) const
{
    return _keys.contains(id);
}

int Scheduler::RunDue()
{
    // Take what is due now, then run it in order; work added meanwhile waits for the next pass.
    std::vector<Key> due;
    for (const auto& [key, work] : _work)
        if (key.timeline == NextFrameTimeline || key.due <= Now(key.timeline))
            due.push_back(key);
    // The map puts all game work before real work. Here due times compare as plain numbers across
    // both clocks, so real 3 runs before game 5.
    std::ranges::sort(due, [](const Key& a, const Key& b) {
        const bool aFrame = a.timeline == NextFrameTimeline;
        const bool bFrame = b.timeline == NextFrameTimeline;
        if (aFrame != bFrame)
            return aFrame;
        return std::tie(a.due, a.id) < std::tie(b.due, b.id);
    });
    int ran = 0;
    for (const Key& key : due)
    {
        const auto found = _work.find(key);
        if (found == _work.end())
            continue; // cancelled by earlier work
        // Out of both maps before it runs, so the work may freely schedule or cancel, even its own
        // id.
        auto work = std::move(found->second);
        _work.erase(found);
        _keys.erase(key.id);
        work();
        ++ran;
    }
    return ran;
}

double Scheduler::NextDueIn() const
{
    // The work is ordered by timeline and then by due time, so each timeline's first entry is its next.
    const auto first = [this](int timeline) {
        // Ids start at 1, so this key sorts before every entry of its timeline.
        const auto found = _work.lower_bound(Key{timeline, -Never, 0});
        return found != _work.end() && found->first.timeline == timeline ? &found->first : nullptr;
    };
    if (first(NextFrameTimeline))
        return 0;
    double next = Never;
    const double realNow = _clock.RealTime();
    if (const Key* real = first(RealTimeline))
        next = std::min(next, real->due - realNow);
    // At a time scale of 0 game work never comes due, and the division below would fail.
    if (const Key* game = first(GameTimeline); game && _clock.TimeScale() > 0)
    {
        // Carries game time on from the frame: with time 20, scale 0.5 and 1 real second since, it
        // is 20.5, so work due at 22 is 3 real seconds away.
        const double gameNow = _clock.Time() + (realNow - _clock.FrameRealTime()) * _clock.TimeScale();
        next = std::min(next, (game->due - gameNow) / _clock.TimeScale());
    }
    return std::max(0.0, next); // Never stays Never
}

} // namespace Velkaro::Engine
