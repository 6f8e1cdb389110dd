/*
 * Exercises routines, events, scene loads and the clock on a test device whose frames and time the
 * test steps by hand. Routines write each step to a journal, and so do scope guards among their
 * locals, so one comparison shows which steps ran, in what order, and whether the locals were
 * destroyed. The routine tests share a fixture with one object and one component as the owner. The
 * tests of events and the clock build what they need themselves.
 */
#include "support/device/TestDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velkaro::Engine
{
namespace
{

using Testing::TestDevice;
using Journal = std::vector<std::string>;

// Notes into the journal when it goes out of scope: a scope guard.
struct Guard
{
    Journal* journal;
    std::string text;
    // Runs when the coroutine finishes and also when it is destroyed while suspended, so the entry
    // proves that its locals were cleaned up either way. The journal must outlive the coroutine.
    ~Guard() { journal->push_back(text); }
};

class Host : public Component
{
};

// The tick is noted before the wait. With a count of 2, tick 0 falls at 0 s, tick 1 at 1 s, and
// done with the guard at 2 s.
Routine CountSeconds(Journal* journal, int count, Timeline timeline)
{
    Guard guard{journal, "guard"};
    for (int i = 0; i < count; ++i)
    {
        journal->push_back("tick " + std::to_string(i));
        co_await (timeline == Timeline::Game ? WaitSeconds(1) : WaitRealtime(1));
    }
    journal->push_back("done");
}

Routine FinishAtOnce(Journal* journal)
{
    journal->push_back("ran");
    // Nothing is awaited here, so this statement is what makes the function a coroutine.
    co_return;
}

// Takes a pointer to the reference because StartRoutine returns it only after the first step. The
// wait for a frame lets the caller assign it before Stop() is called through it.
Routine StopSelf(Journal* journal, RoutineRef* self)
{
    Guard guard{journal, "guard"};
    co_await NextFrame();
    self->Stop();
    journal->push_back("still in the step that stopped it");
    // Stop() lets the running step go on to its next suspension, which is here; the routine does
    // not come back from it.
    co_await NextFrame();
    journal->push_back("never");
}

Routine Inner(Journal* journal)
{
    Guard guard{journal, "inner guard"};
    co_await WaitSeconds(1);
    journal->push_back("inner done");
}

Routine Outer(Journal* journal)
{
    Guard guard{journal, "outer guard"};
    journal->push_back("outer before");
    // The inner routine's locals are destroyed before this one resumes, so "inner guard" comes
    // ahead of "outer after".
    co_await Inner(journal);
    journal->push_back("outer after");
}

// A request that the test answers by hand; it notes when it is dropped.
struct ManualRequest
{
    std::function<void(int)> reply;
    bool dropped = false;
};

Pending<int> Ask(std::shared_ptr<ManualRequest> request)
{
    return Pending<int>([request](std::function<void(int)> reply) -> std::shared_ptr<void> {
        request->reply = std::move(reply);
        // The token points to nothing; it exists for its deleter, which shared_ptr runs even for a
        // null pointer once the last owner lets go. That is how the test learns that the request
        // was dropped.
        return std::shared_ptr<void>(nullptr, [request](void*) { request->dropped = true; });
    });
}

Routine AwaitReply(Journal* journal, std::shared_ptr<ManualRequest> request)
{
    Guard guard{journal, "guard"};
    const int answer = co_await Ask(request);
    journal->push_back("reply " + std::to_string(answer));
}

struct RoutineTest : ::testing::Test
{
    // Guards may still write here while the device is torn down; members are destroyed in reverse
    // order of declaration.
    Journal journal; // outlives the device
    TestDevice device;
    Object& object = device.Runtime().CreateObject("Owner");
    Host& host = object.AddComponent<Host>();
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartCallAndMayFinishThere)
{
    const RoutineRef ref = host.StartRoutine(FinishAtOnce(&journal));
    EXPECT_EQ(journal, (Journal{"ran"}));
    EXPECT_FALSE(ref.IsRunning());
    ref.Stop(); // stopping a finished routine does nothing
}

TEST_F(RoutineTest, WaitsInGameTimeStopWhileTheTimeScaleIsZeroButRealTimeWaitsGoOn)
{
    host.StartRoutine(CountSeconds(&journal, 2, Timeline::Game));
    Handle<Host> other = &device.Runtime().CreateObject("Other").AddComponent<Host>();
    Journal real;
    other->StartRoutine(CountSeconds(&real, 2, Timeline::Real));
    device.Runtime().GetClock().SetTimeScale(0);
    // The real-time routine needs 2 s and finishes. The other one took its first step inside
    // StartRoutine and then stays in its first wait.
    device.RunFor(5);
    EXPECT_EQ(journal, (Journal{"tick 0"}));
    EXPECT_EQ(real, (Journal{"tick 0", "tick 1", "done", "guard"}));
    device.Runtime().GetClock().SetTimeScale(1);
    // Nothing of the first wait had passed while the scale was zero, so tick 1 comes 1 s from here
    // and the end at 2 s, within the 2.5 s.
    device.RunFor(2.5);
    EXPECT_EQ(journal, (Journal{"tick 0", "tick 1", "done", "guard"}));
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndEndsWhenThatStepReturns)
{
    RoutineRef self;
    self = host.StartRoutine(StopSelf(&journal, &self));
    device.RunFor(1);
    EXPECT_EQ(journal, (Journal{"still in the step that stopped it", "guard"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerEndsItsRoutinesAndRunsTheirGuards)
{
    host.StartRoutine(CountSeconds(&journal, 10, Timeline::Game));
    // Ends between two ticks: those at 0 s and 1 s have run, and the next is due at 2 s.
    device.RunFor(1.5);
    object.SetActive(false);
    // No frame is run in between, so deactivating must end the routine within the call. Destroying
    // the object below is given a frame to take effect.
    EXPECT_EQ(journal, (Journal{"tick 0", "tick 1", "guard"}));

    object.SetActive(true);
    Journal second;
    host.StartRoutine(CountSeconds(&second, 10, Timeline::Game));
    device.Runtime().Destroy(object);
    device.Frame();
    EXPECT_EQ(second, (Journal{"tick 0", "guard"}));
    EXPECT_EQ(device.Runtime().NextWorkIn(), Scheduler::Never); // no timer is left behind
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsWithinTheOuterOneAndStopsWithIt)
{
    host.StartRoutine(Outer(&journal));
    device.RunFor(2);
    EXPECT_EQ(journal, (Journal{"outer before", "inner done", "inner guard", "outer after", "outer guard"}));

    journal.clear();
    const RoutineRef ref = host.StartRoutine(Outer(&journal));
    // The outer routine is stopped while it waits inside the inner one. The inner locals go first,
    // and neither "inner done" nor "outer after" is written.
    ref.Stop();
    EXPECT_EQ(journal, (Journal{"outer before", "inner guard", "outer guard"}));
}

TEST_F(RoutineTest, AReplyResumesTheRoutineInTheNextFrame)
{
    auto request = std::make_shared<ManualRequest>();
    host.StartRoutine(AwaitReply(&journal, request));
    // The first step ran inside StartRoutine, so the request has already been made.
    ASSERT_TRUE(request->reply);
    request->reply(42);
    // The reply only makes the routine ready; its code must not run inside the caller's call.
    EXPECT_TRUE(journal.empty());
    device.Frame();
    EXPECT_EQ(journal, (Journal{"reply 42", "guard"}));
    EXPECT_TRUE(request->dropped);
}

TEST_F(RoutineTest, AnOwnerDestroyedInMidRequestDropsTheRequestAndItsReply)
{
    auto request = std::make_shared<ManualRequest>();
    host.StartRoutine(AwaitReply(&journal, request));
    device.Runtime().Destroy(object);
    device.Frame();
    EXPECT_EQ(journal, (Journal{"guard"}));
    EXPECT_TRUE(request->dropped);
    request->reply(7); // a late reply finds nobody
    device.Frame();
    EXPECT_EQ(journal, (Journal{"guard"}));
}

TEST_F(RoutineTest, NoRoutineStartsOnAnInactiveObjectNorWithoutOne)
{
    object.SetActive(false);
    const RoutineRef ref = host.StartRoutine(FinishAtOnce(&journal));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(ref.IsRunning());

    Host detached; // on no object yet, as in its own constructor
    // The owner has no object to run on, so not even the first step is taken.
    EXPECT_FALSE(detached.StartRoutine(FinishAtOnce(&journal)).IsRunning());
    EXPECT_TRUE(journal.empty());
}

TEST(Events, AHandlerHasAnIdentitySoRemoveThenAddNeverDoublesIt)
{
    Event<int> event;
    int calls = 0;
    // The identity is the address of a variable, so each Add below refers to the same handler.
    const HandlerId id(&calls);
    event.Add(id, [&calls](int) { ++calls; });
    event.Add(id, [&calls](int) { ++calls; });
    // Whether the second Add replaced the first or this call takes out both, just the handler
    // added next may be left.
    event.Remove(id);
    event.Add(id, [&calls](int) { ++calls; });
    event(1);
    EXPECT_EQ(calls, 1);
}

TEST(Events, DispatchRunsOverACopyAndSkipsHandlersRemovedMeanwhile)
{
    Event<> event;
    std::vector<std::string> calls;
    int self = 0, victim = 0, newcomer = 0;
    // Runs first and changes the list in the middle of a dispatch. The victim, whose turn has not
    // come, must be skipped at once, while the newcomer waits until the event is raised again.
    event.Add(HandlerId(&self), [&] {
        calls.push_back("self");
        event.Remove(HandlerId(&self));
        event.Remove(HandlerId(&victim));
        event.Add(HandlerId(&newcomer), [&] { calls.push_back("newcomer"); });
    });
    event.Add(HandlerId(&victim), [&] { calls.push_back("victim"); });
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"self"}));
    event();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "newcomer"}));
}

// The table's session raises its state straight from the members a handler may replace (a handler can
// make the referee publish again): each handler must still see what the event was raised with, whether
// it takes the value or a const reference.
struct Listener
{
    std::string* source = nullptr;
    std::vector<std::string> seen;
    void Replace(std::string value)
    {
        seen.push_back(value);
        *source = "replaced";
    }
    void Look(const std::string& value) { seen.push_back(value); }
};

TEST(Events, EveryHandlerSeesWhatTheEventWasRaisedWithThoughOneReplacesItsSource)
{
    Event<std::string> event;
    std::string source = "first";
    Listener listener{&source, {}};
    event.Add(&listener, &Listener::Replace);
    event.Add(&listener, &Listener::Look);
    event.Add(HandlerId(&source), [&listener](std::string value) { listener.seen.push_back(value + " again"); });
    // Raised with the very string that the first handler overwrites. Without a copy made for the
    // dispatch, the later handlers would see "replaced".
    event(source);
    EXPECT_EQ(source, "replaced");
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"first", "first", "first again"}));

    event.Remove(&listener, &Listener::Look);
    event(source);
    // Three entries from the first time and two from the second, now without Look, make 5.
    EXPECT_EQ(listener.seen.size(), 5U) << "the const-reference handler was removed by its own pair";
}

class Clicker : public Component
{
public:
    void Click() { GetRuntime().LoadScene("MainMenuScene"); }
};

TEST(Events, ASceneLoadInsideAClickWaitsForTheFrameEnd)
{
    TestDevice device;
    Runtime& runtime = device.Runtime();
    runtime.Start({}, "Login");
    Handle<Clicker> clicker = &runtime.CreateObject("BTN_Login").AddComponent<Clicker>();
    Event<> clicked;
    clicked.Add(clicker.Get(), &Clicker::Click);
    // The handler belongs to a component of the scene it asks to leave. Loading at once would
    // destroy that component while its own method is running.
    clicked();
    EXPECT_EQ(runtime.ActiveScene().Name(), "Login");
    EXPECT_TRUE(clicker);
    device.Frame();
    EXPECT_EQ(runtime.ActiveScene().Name(), "MainMenuScene");
    // The handle turns false by itself when the old scene's objects are destroyed, so it can be
    // tested after the component has gone.
    EXPECT_FALSE(clicker);
}

TEST(Clock, AnIdleDeviceHasNoWorkAndWakesOnlyForWhatIsDue)
{
    TestDevice device;
    Runtime& runtime = device.Runtime();
    EXPECT_EQ(runtime.NextWorkIn(), Scheduler::Never);
    int ran = 0;
    runtime.GetScheduler().After(Timeline::Real, 3, [&ran] { ++ran; });
    EXPECT_NEAR(runtime.NextWorkIn(), 3, 1e-9);
    EXPECT_EQ(device.RunFor(10), 1); // one frame, when the work came due
    EXPECT_EQ(ran, 1);
    // The clock must have moved by the full 10000 ms, within 1 ms, although only one frame was run
    // in that time.
    EXPECT_NEAR(runtime.GetClock().UtcNow().toMSecsSinceEpoch() -
                    QDateTime(QDate(2026, 3, 1), QTime(18, 0), Qt::UTC).toMSecsSinceEpoch(),
                10000, 1);
}

TEST(Clock, SeededDevicesDrawTheSameNumbers)
{
    Random a(5), b(5), c(6);
    std::vector<int> first, second, third;
    for (int i = 0; i < 20; ++i)
    {
        first.push_back(a.Range(1, 6));
        second.push_back(b.Range(1, 6));
        third.push_back(c.Range(1, 6));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    // The upper bound is exclusive: Range(1, 6) gives 1 to 5.
    EXPECT_TRUE(std::ranges::all_of(first, [](int v) { return v >= 1 && v < 6; }));
}

} // namespace
} // namespace Velkaro::Engine
