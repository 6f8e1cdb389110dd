#pragma once
// Where a device's time comes from. A process runs on the wall clock, optionally faster (so that a
// test of real processes can play a whole game quickly); tests run many devices on one virtual clock
// that they move by hand.

#include <chrono>

namespace Velkaro::Engine
{

class TimeSource
{
public:
    virtual ~TimeSource() = default;
    // Seconds since the source began; never goes backwards.
    virtual double Now() const = 0;
    // How many of its seconds pass in a second of the wall clock: what turns a wall-clock duration
    // (a heartbeat, a timer of the event loop) into this source's time and back.
    virtual double Rate() const { return 1; }
};

class WallTimeSource final : public TimeSource
{
public:
    // rate: how many seconds pass on this source per wall-clock second, 1 to 1000.
    explicit WallTimeSource(double rate = 1);
    double Now() const override;
    double Rate() const override { return _rate; }

    // The rate that VKR_CLOCK_RATE asks for: 1 when unset or unreadable, clamped to 1..1000.
    static double RateFromText(const char* text);

private:
    std::chrono::steady_clock::time_point _start;
    double _rate;
};

class VirtualTimeSource final : public TimeSource
{
public:
    double Now() const override { return _now; }
    // Moving backwards is ignored.
    void AdvanceTo(double seconds)
    {
        if (seconds > _now)
            _now = seconds;
    }
    void Advance(double seconds) { AdvanceTo(_now + seconds); }

private:
    double _now = 0;
};

} // namespace Velkaro::Engine
