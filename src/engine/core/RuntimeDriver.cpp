#include "engine/core/RuntimeDriver.h"

#include <algorithm>
#include <cmath>

namespace Velkaro::Engine
{

RuntimeDriver::RuntimeDriver(Runtime& runtime) : _runtime(runtime)
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&_timer, &QTimer::timeout, this, [this] { Tick(); });
    _runtime.SetWakeHandler([this] { Schedule(); });
    Schedule();
}

RuntimeDriver::~RuntimeDriver()
{
    _runtime.SetWakeHandler({});
}

void RuntimeDriver::Schedule()
{
    const double next = _runtime.NextWorkIn();
    if (next == Scheduler::Never)
    {
        _timer.stop();
        return;
    }
    if (next <= 0)
    {
        // Work for the next frame: a frame already on its way comes soon enough.
        if (!_timer.isActive() || _timer.remainingTime() > FrameMilliseconds)
            _timer.start(FrameMilliseconds);
        return;
    }
    // The runtime's seconds run faster than the event loop's when the process runs its clocks faster.
    const double wallSeconds = next / _runtime.GetClock().Rate();
    const int milliseconds = int(std::ceil(std::min(wallSeconds, 86400.0) * 1000.0));
    // The timer follows the next work later as well as sooner: one set for work that has gone since
    // (a message flushed while its delivery was handled) would step an empty frame.
    if (_timer.isActive() && _timer.remainingTime() == milliseconds)
        return;
    _timer.start(milliseconds);
}

void RuntimeDriver::Tick()
{
    _runtime.Step();
    ++_frames;
    Schedule();
}

} // namespace Velkaro::Engine
