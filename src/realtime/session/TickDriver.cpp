/*
 * Turns game time into counted steps, with at most one timer pending. The timer fires Run, which
 * calls the callback for the ticks that are due and arms the next one. Start and Stop reset the
 * cycle, while Sleep and WakeUp suspend it without losing count, because the tick number is
 * derived from _base.
 */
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
    _asleep = false;
    ScheduleNext();
}

void TickDriver::Stop()
{
    _running = false;
    _asleep = false;
    _scheduler.Cancel(std::exchange(_next, 0));
}

void TickDriver::Sleep()
{
    if (!_running || _asleep)
        return;
    _asleep = true;
    _scheduler.Cancel(std::exchange(_next, 0));
}

void TickDriver::WakeUp()
{
    if (!_asleep)
        return;
    // Ticks slept through are taken over in the count without running the callback.
    _tick = DueTick();
    _asleep = false;
    ScheduleNext();
}

int TickDriver::DueTick() const
{
    // The small allowance keeps a tick that came due exactly from reading as not yet due.
    return int(std::floor((_clock.Time() - _base) / _tickSeconds + 1e-6));
}

void TickDriver::ScheduleNext()
{
    _scheduler.Cancel(_next);
    _next = _scheduler.At(Engine::Timeline::Game, _base + (_tick + 1) * _tickSeconds, [this] {
        _next = 0;
        Run();
    });
}

void TickDriver::Run()
{
    const int due = DueTick();
    // At 30 ticks behind, 26 are dropped by moving _base later, 4 run now, and the driver is level
    // again.
    if (due - _tick > MaxTicksBehind)
    {
        const int dropped = due - _tick - MaxTicksPerFrame;
        _base += dropped * _tickSeconds;
    }
    const int target = std::min(due, _tick + MaxTicksPerFrame);
    // The callback may stop the driver or put it to sleep, so both flags are read again before
    // each tick.
    while (_running && !_asleep && _tick < target)
    {
        ++_tick;
        _onTick();
    }
    if (_running && !_asleep)
        ScheduleNext();
}

} // namespace Velkaro::Realtime
