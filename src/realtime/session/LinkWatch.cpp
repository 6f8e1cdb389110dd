#include "realtime/session/LinkWatch.h"

#include "engine/core/Clock.h"
#include "realtime/wire/RelayWire.h"

#include <algorithm>

namespace Velkaro::Realtime
{

LinkWatch::LinkWatch(Engine::Scheduler& scheduler, const Engine::Clock& clock) : _scheduler(scheduler), _clock(clock) {}

void LinkWatch::Start(std::function<void()> heartbeat, std::function<void()> silent)
{
    Stop();
    _heartbeat = std::move(heartbeat);
    _silent = std::move(silent);
    _lastSent = _lastReceived = _clock.RealTime();
    _running = true;
    Arm();
}

void LinkWatch::Stop()
{
    _running = false;
    _scheduler.Cancel(std::exchange(_timer, 0));
}

void LinkWatch::Sent()
{
    _lastSent = _clock.RealTime();
}

void LinkWatch::Received()
{
    _lastReceived = _clock.RealTime();
}

// The relay counts these on the wall clock, so a process that runs its clocks faster stretches them
// by its rate: else it would take the relay's heartbeats for silence.
double LinkWatch::HeartbeatAfter() const
{
    return HeartbeatSeconds * _clock.Rate();
}

double LinkWatch::SilentAfter() const
{
    return SilenceSeconds * _clock.Rate();
}

void LinkWatch::Arm()
{
    const double due = std::min(_lastSent + HeartbeatAfter(), _lastReceived + SilentAfter());
    _timer = _scheduler.At(Engine::Timeline::Real, due, [this] {
        _timer = 0;
        Check();
    });
}

void LinkWatch::Check()
{
    const double now = _clock.RealTime();
    if (now >= _lastReceived + SilentAfter())
    {
        _running = false;
        const auto silent = _silent; // it may restart this watch
        silent();
        return;
    }
    if (now >= _lastSent + HeartbeatAfter())
        _heartbeat();
    if (_running)
        Arm();
}

} // namespace Velkaro::Realtime
