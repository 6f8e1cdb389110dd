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

void LinkWatch::Arm()
{
    const double due = std::min(_lastSent + HeartbeatSeconds, _lastReceived + SilenceSeconds);
    _timer = _scheduler.At(Engine::Timeline::Real, due, [this] {
        _timer = 0;
        Check();
    });
}

void LinkWatch::Check()
{
    const double now = _clock.RealTime();
    if (now >= _lastReceived + SilenceSeconds)
    {
        _running = false;
        const auto silent = _silent; // it may restart this watch
        silent();
        return;
    }
    if (now >= _lastSent + HeartbeatSeconds)
        _heartbeat();
    if (_running)
        Arm();
}

} // namespace Velkaro::Realtime
