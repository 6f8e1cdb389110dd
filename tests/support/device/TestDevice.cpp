/*
 * Builds a runtime on a virtual clock and moves the two together: the clock advances first, then
 * the runtime steps and sees the new time. RunUntil is built on RunFor, in slices of at most one
 * frame, so its condition is checked often.
 */
#include "support/device/TestDevice.h"

#include <algorithm>

namespace Velkaro::Testing
{

namespace
{

std::unique_ptr<Engine::Runtime> MakeRuntime(const Engine::TimeSource& time, std::uint64_t seed, bool headless)
{
    // A fixed start date and a given seed make runs repeatable.
    return std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{
        .time = &time,
        .utcAtStart = QDateTime(QDate(2026, 3, 1), QTime(18, 0), Qt::UTC),
        .randomSeed = seed,
        .headless = headless,
    });
}

} // namespace

TestDevice::TestDevice(std::uint64_t seed, bool headless)
    : _ownTime(std::make_unique<Engine::VirtualTimeSource>()), _time(*_ownTime),
      _runtime(MakeRuntime(_time, seed, headless))
{
}

TestDevice::TestDevice(Engine::VirtualTimeSource& sharedTime, std::uint64_t seed, bool headless)
    : _time(sharedTime), _runtime(MakeRuntime(_time, seed, headless))
{
}

void TestDevice::Frame(double seconds)
{
    _time.Advance(seconds);
    _runtime->Step();
}

int TestDevice::RunFor(double seconds)
{
    const double end = _time.Now() + seconds;
    int frames = 0;
    while (_time.Now() < end)
    {
        const double next = _runtime->NextWorkIn();
        // Due work gets a 1/60 s frame; otherwise the step reaches the next work or the end, so
        // work due in 0.5 s with 0.2 s left steps 0.2 s.
        const double step = next <= 0 ? FrameSeconds : std::min(next, end - _time.Now());
        if (next == Engine::Scheduler::Never)
        {
            _time.AdvanceTo(end);
            break;
        }
        // The tiny minimum keeps the clock moving, so the loop ends.
        _time.AdvanceTo(std::min(end, _time.Now() + std::max(step, 1e-6)));
        _runtime->Step();
        ++frames;
    }
    return frames;
}

bool TestDevice::RunUntil(const std::function<bool()>& condition, double maxSeconds)
{
    const double end = _time.Now() + maxSeconds;
    while (!condition())
    {
        if (_time.Now() >= end)
            return false;
        RunFor(std::min(FrameSeconds, end - _time.Now()));
        // With nothing scheduled, time still has to pass for the condition or the limit.
        if (_runtime->NextWorkIn() == Engine::Scheduler::Never && !condition())
            _time.AdvanceTo(std::min(end, _time.Now() + FrameSeconds));
    }
    return true;
}

} // namespace Velkaro::Testing
