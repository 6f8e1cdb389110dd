#include "realtime/session/TickDriver.h"

#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::Realtime
{

TickDriver::TickDriver(Engine::Scheduler& scheduler, const Engine::Clock& clock, double tickSeconds)
    : _scheduler(scheduler), _clock(clock), _tickSeconds(tickSeconds)
{
}

void TickDriver::Start(std::function<void()> onTick)
{
    Stop();
    _onTick = std::move(onTick);
    _base = _clock.Time();
    _tick = 0;
    _running = true;
    ScheduleNext();
}

void TickDriver::Stop()
{
    _running = false;
    _scheduler.Cancel(std::exchange(_next, 0));
}

void TickDriver::ScheduleNext()
{
    _next = _scheduler.At(Engine::Timeline::Game, _base + (_tick + 1) * _tickSeconds, [this] {
        _next = 0;
        Run();
    });
}

void TickDriver::Run()
{
    // The small allowance keeps a tick that came due exactly from reading as not yet due.
    const int due = int(std::floor((_clock.Time() - _base) / _tickSeconds + 1e-6));
    if (due - _tick > MaxTicksBehind)
    {
        const int dropped = due - _tick - MaxTicksPerFrame;
        _base += dropped * _tickSeconds;
    }
    const int target = std::min(due, _tick + MaxTicksPerFrame);
    while (_running && _tick < target)
    {
        ++_tick;
        _onTick();
    }
    if (_running)
        ScheduleNext();
}

} // namespace Velkaro::Realtime
