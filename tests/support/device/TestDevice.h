#pragma once
// One device for tests: a runtime on a virtual clock that the test moves. RunFor plays the device's
// loop: it jumps from one piece of due work to the next, and steps frames of 1/60 s while there is
// per-frame work, so minutes of game time take milliseconds.

#include "engine/core/Runtime.h"

#include <memory>

namespace Velkaro::Testing
{

class TestDevice
{
public:
    static constexpr double FrameSeconds = 1.0 / 60;

    explicit TestDevice(std::uint64_t seed = 1, bool headless = true);
    // A device on a clock that it shares with others (a world of devices); whoever owns the clock
    // moves it, and the clock outlives the device.
    explicit TestDevice(Engine::VirtualTimeSource& sharedTime, std::uint64_t seed = 1, bool headless = true);

    Engine::Runtime& Runtime() { return *_runtime; }
    Engine::VirtualTimeSource& Time() { return _time; }

    // One frame after the given real time has passed.
    void Frame(double seconds = FrameSeconds);
    // Plays the loop for this much real time; returns the frames stepped.
    int RunFor(double seconds);
    // Plays until the condition holds or the time runs out; true when it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

private:
    std::unique_ptr<Engine::VirtualTimeSource> _ownTime;
    Engine::VirtualTimeSource& _time;
    std::unique_ptr<Engine::Runtime> _runtime;
};

} // namespace Velkaro::Testing
