// The driver steps a runtime from the Qt event loop, and only for work that is still there when its
// frame comes.
#include "engine/EventLoop.h"

#include "engine/core/RuntimeDriver.h"
#include "engine/core/TimeSource.h"

#include <gtest/gtest.h>

namespace Velkaro::Engine
{
namespace
{

using namespace std::chrono_literals;
using Testing::RunEventsFor;
using Testing::RunEventsUntil;

// Work asked for the next frame and then done outside any frame (as a network session flushes what a
// delivery's handlers sent) leaves the driver's timer standing; the timer must follow the runtime's
// next work, or it steps a frame with nothing in it.
TEST(RuntimeDriver, WorkThatWentBeforeItsFrameCostsNoFrame)
{
    WallTimeSource time;
    Runtime runtime({.time = &time, .headless = true});
    RuntimeDriver driver(runtime);
    Scheduler& scheduler = runtime.GetScheduler();

    scheduler.Cancel(scheduler.NextFrame([] {}));
    runtime.Wake();
    RunEventsFor(60ms);
    EXPECT_EQ(driver.FramesStepped(), 0) << "nothing was left for the frame";

    // Next-frame work that went, with a timer behind it: one frame, at the timer's time.
    bool ran = false;
    scheduler.At(Timeline::Real, runtime.GetClock().RealTime() + 0.2, [&] { ran = true; });
    scheduler.Cancel(scheduler.NextFrame([] {}));
    runtime.Wake();
    RunEventsFor(80ms);
    EXPECT_EQ(driver.FramesStepped(), 0);
    EXPECT_TRUE(RunEventsUntil([&] { return ran; }, 1s));
    EXPECT_EQ(driver.FramesStepped(), 1);

    // Work for the next frame that stays is stepped within a frame's time.
    bool framed = false;
    scheduler.NextFrame([&] { framed = true; });
    EXPECT_TRUE(RunEventsUntil([&] { return framed; }, 200ms));
    EXPECT_EQ(driver.FramesStepped(), 2);
}

} // namespace
} // namespace Velkaro::Engine
