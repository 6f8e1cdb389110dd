// The link watch counts the relay's heartbeat and silence on the wall clock, whatever rate the
// process runs its clocks at: the relay, on the wall clock, heartbeats every two seconds of it.

#include "engine/core/Clock.h"
#include "engine/core/Scheduler.h"
#include "realtime/session/LinkWatch.h"
#include "realtime/wire/RelayWire.h"

#include <gtest/gtest.h>

namespace Velkaro::Realtime
{
namespace
{

// A clock that the test moves, running at a chosen number of its seconds per wall-clock second.
class RatedTime final : public Engine::TimeSource
{
public:
    explicit RatedTime(double rate) : _rate(rate) {}
    double Now() const override { return _wallSeconds * _rate; }
    double Rate() const override { return _rate; }
    void AdvanceWall(double seconds) { _wallSeconds += seconds; }

private:
    double _rate;
    double _wallSeconds = 0;
};

struct Counts
{
    int heartbeats = 0;
    int silences = 0;
};

// Runs the watch for the wall-clock seconds given, the link silent, in steps of a tenth of a second.
Counts WatchSilentLink(double rate, double wallSeconds)
{
    RatedTime time(rate);
    Engine::Clock clock(time, QDateTime::currentDateTimeUtc());
    Engine::Scheduler scheduler(clock);
    LinkWatch watch(scheduler, clock);
    Counts counts;
    watch.Start(
        [&] {
            ++counts.heartbeats;
            watch.Sent();
        },
        [&] { ++counts.silences; });
    for (double passed = 0; passed < wallSeconds; passed += 0.1)
    {
        time.AdvanceWall(0.1);
        clock.BeginFrame();
        scheduler.RunDue();
    }
    return counts;
}

TEST(LinkWatch, HeartbeatsAndSilenceAreCountedOnTheWallClockAtAnyClockRate)
{
    for (const double rate : {1.0, 20.0, 1000.0})
    {
        // Just short of the silence: a heartbeat every two wall seconds, and the link still held.
        const Counts before = WatchSilentLink(rate, SilenceSeconds - 0.25);
        EXPECT_EQ(before.heartbeats, 2) << "rate " << rate;
        EXPECT_EQ(before.silences, 0) << "rate " << rate;
        // Just past it: the link is lost, once.
        EXPECT_EQ(WatchSilentLink(rate, SilenceSeconds + 0.25).silences, 1) << "rate " << rate;
    }
}

} // namespace
} // namespace Velkaro::Realtime
