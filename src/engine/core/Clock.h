#pragma once
// A device's clocks. Real time runs from start-up and is what time-outs and real-time waits use; game
// time advances with each frame by the real time passed times the time scale, so a scale of 0 stops
// scaled waits only. The UTC clock is start-up UTC plus real time, so it too runs on the device's
// time source.

#include "engine/core/TimeSource.h"

#include <QDateTime>

namespace Velkaro::Engine
{

class Clock
{
public:
    Clock(const TimeSource& source, QDateTime utcAtStart);

    // Seconds of real time since start-up, read now.
    double RealTime() const { return _source.Now() - _startedAt; }
    // Seconds of real time in a second of the wall clock: above 1 when the process runs its clocks
    // faster (VKR_CLOCK_RATE).
    double Rate() const { return _source.Rate(); }
    // Seconds of game time, as of the current frame.
    double Time() const { return _time; }
    // Real time as of the current frame.
    double FrameRealTime() const { return _frameRealTime; }
    double DeltaTime() const { return _deltaTime; }
    double UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double TimeScale() const { return _timeScale; }
    // Negative scales count as 0.
    void SetTimeScale(double scale) { _timeScale = scale > 0 ? scale : 0; }
    int FrameCount() const { return _frameCount; }

    QDateTime UtcNow() const;

    // Samples the source at the start of a frame.
    void BeginFrame();

private:
    const TimeSource& _source;
    double _startedAt;
    QDateTime _utcAtStart;
    double _time = 0;
    double _frameRealTime = 0;
    double _deltaTime = 0;
    double _unscaledDeltaTime = 0;
    double _timeScale = 1;
    int _frameCount = 0;
};

} // namespace Velkaro::Engine
