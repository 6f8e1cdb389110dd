/*
 * Runs coroutines step by step and frees them once they finish or are stopped. RoutineHost::Start
 * wraps the frame in a shared RoutineState and runs the first step; timers bring later steps in
 * through Resume, holding only weak references. End destroys the frame, then calls the hook that
 * takes the state off the host's list.
 */
#include "engine/routines/Routine.h"

#include "engine/core/Runtime.h"

namespace Velkaro::Engine
{

RoutineState::~RoutineState()
{
    if (_top)
        _top.destroy();
}

void RoutineState::Resume(std::coroutine_handle<> handle)
{
    // The _running test turns away a nested resume from inside the routine's own step.
    if (_ended || _running || !handle || handle.done())
        return;
    const auto keep = shared_from_this(); // the step may drop the last other reference
    _running = true;
    handle.resume();
    _running = false;
    // Ending waits until the step has returned, because a coroutine may only be destroyed while
    // suspended.
    if (_finished || _stopRequested)
        End();
}

void RoutineState::Stop()
{
    if (_ended || _finished)
        return;
    _stopRequested = true;
    if (!_running)
        End();
}

void RoutineState::End()
{
    if (_ended)
        return;
    // Set before the frame goes: destructors of its locals may call Stop, which then returns at
    // once.
    _ended = true;
    // Destroying the top frame destroys the routines it awaits and every awaiter in them, which
    // cancels their timers and drops their requests.
    if (const auto top = std::exchange(_top, {}))
        top.destroy();
    if (auto onEnd = std::move(_onEnd))
        onEnd();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle handle) noexcept
{
    promise_type& promise = handle.promise();
    // Returning the handle passes control straight to the awaiting routine without nesting another
    // resume call.
    if (promise.continuation)
        return promise.continuation; // back to the awaiting routine, which rethrows a failure
    if (promise.state)
    {
        // A top routine has no awaiter to rethrow to, so its failure is logged here and it still
        // counts as finished.
        if (promise.failure)
        {
            try
            {
                std::rethrow_exception(promise.failure);
            }
            catch (const std::exception& error)
            {
                promise.state->GetRuntime().GetLog().Error("[Routine] A routine failed and ended: {0}", error.what());
            }
            catch (...)
            {
                promise.state->GetRuntime().GetLog().Error("[Routine] A routine failed and ended.");
            }
        }
        promise.state->MarkFinished();
    }
    return std::noop_coroutine();
}

RoutineRef RoutineHost::Start(Routine routine)
{
    const Routine::Handle handle = routine.Release();
    if (!handle)
        return {};
    auto state = std::make_shared<RoutineState>(_runtime, handle);
    handle.promise().state = state.get();
    // Listed before the first step, since that step may finish the routine and the hook then has
    // to find it here.
    _routines.push_back(state);
    // A strong pointer in the hook would make the state own itself.
    state->SetOnEnd([this, weak = std::weak_ptr<RoutineState>(state)] {
        const auto ended = weak.lock();
        std::erase(_routines, ended);
    });
    RoutineRef ref(state);
    state->Resume(handle);
    return ref;
}

void RoutineHost::StopAll()
{
    // The list is moved out and the hooks cleared so that ending a routine can't erase from the
    // vector being looped over.
    auto routines = std::move(_routines);
    _routines.clear();
    for (const auto& state : routines)
    {
        state->SetOnEnd({});
        state->Stop();
    }
}

int RoutineHost::RunningCount() const
{
    return int(_routines.size());
}

TimeAwaiter::~TimeAwaiter()
{
    // _pending is still set only if the frame dies while waiting; await_resume zeroes it after a
    // normal wake.
    if (_pending && _scheduler)
        _scheduler->Cancel(_pending);
}

void TimeAwaiter::Suspend(RoutineState& state, std::coroutine_handle<> handle)
{
    _scheduler = &SchedulerOf(state);
    auto resume = [weak = state.weak_from_this(), handle] {
        if (const auto routine = weak.lock())
            routine->Resume(handle);
    };
    // Only NextFrame passes a negative value: WaitSeconds(-2) is clamped to 0 and takes the After
    // branch.
    _pending = _seconds < 0 ? _scheduler->NextFrame(std::move(resume))
                            : _scheduler->After(_timeline, _seconds, std::move(resume));
}

Scheduler& SchedulerOf(const RoutineState& state)
{
    return state.GetRuntime().GetScheduler();
}

} // namespace Velkaro::Engine
