/*
 * Turns one time source into real, game and UTC time: construction records the start, BeginFrame
 * advances the per-frame values, and UtcNow reads the source afresh.
 */
#include "engine/core/Clock.h"

#include <cmath>

namespace Velkaro::Engine
{

Clock::Clock(const TimeSource& source, QDateTime utcAtStart)
    : _source(source), _startedAt(source.Now()), _utcAtStart(std::move(utcAtStart))
{
}

QDateTime Clock::UtcNow() const
{
    // Rounds down to whole milliseconds: 1.2345 s adds 1234.
    return _utcAtStart.addMSecs(qint64(std::floor(RealTime() * 1000.0)));
}

void Clock::BeginFrame()
{
    const double now = RealTime();
    // Must come before _frameRealTime is replaced, or every delta would be 0. From 2.0 to 2.1 at
    // scale 0.5, game time gains 0.05.
    _unscaledDeltaTime = now - _frameRealTime;
    _frameRealTime = now;
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _time += _deltaTime;
    ++_frameCount;
}

} // namespace Velkaro::Engine
