#pragma once
// The session's fixed steps: TickSeconds of game time each, counted from the start. Each step is
// scheduled for its own due time, so an idle device sleeps between ticks; a device that falls
// behind catches up a few ticks a frame, and one that is far behind drops the excess rather than
// racing to make it up. A driver put to sleep schedules nothing: the ticks it sleeps through count as
// taken (Tick follows the clock), and it wakes to the next tick after the moment it is woken.

#include "engine/core/Scheduler.h"

#include <functional>

namespace Velkaro::Engine
{
class Clock;
}

namespace Velkaro::Realtime
{

class TickDriver
{
public:
    static constexpr int MaxTicksPerFrame = 4;
    static constexpr int MaxTicksBehind = 20;

    TickDriver(Engine::Scheduler& scheduler, const Engine::Clock& clock, double tickSeconds);
    TickDriver(const TickDriver&) = delete;
    TickDriver& operator=(const TickDriver&) = delete;
    ~TickDriver() { Stop(); }

    // onTick runs once per tick, after the count has moved on; it may stop the driver.
    void Start(std::function<void()> onTick);
    void Stop();
    bool IsRunning() const { return _running; }
    void Sleep();
    void WakeUp();
    bool IsAsleep() const { return _asleep; }
    int Tick() const { return _asleep ? DueTick() : _tick; }

private:
    void Run();
    void ScheduleNext();
    int DueTick() const;

    Engine::Scheduler& _scheduler;
    const Engine::Clock& _clock;
    double _tickSeconds;
    std::function<void()> _onTick;
    double _base = 0; // game time of tick 0
    int _tick = 0;
    bool _running = false;
    bool _asleep = false;
    Engine::Scheduler::Id _next = 0;
};

} // namespace Velkaro::Realtime
