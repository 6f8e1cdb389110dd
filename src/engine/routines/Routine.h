#pragma once
// Routines: stepwise work written as C++20 coroutines that wait in game or real time, for the next
// frame, for another routine or for a pending reply.
//
//     Routine Poll(Handle<Self> self, double period)   // parameters go by value
//     {
//         for (;;) {
//             co_await WaitRealtime(period);
//             ...
//         }
//     }
//     StartRoutine(Poll(this, 3.0));                    // from a component
//
// Promises the game code leans on:
//   - the first step runs inside the start call and may finish there;
//   - a routine ends when its owner is destroyed or deactivated, and what it waits for (a timer, a
//     reply) dies with it; scope guards and destructors of its locals run then;
//   - stopping only marks a routine, so a routine may stop itself; stopping a finished one does nothing;
//   - a routine that awaits another runs it as part of itself: stopping the outer one ends both.
// No coroutine may be a capturing lambda: its captures would die before it resumes.

#include "engine/core/Handle.h"
#include "engine/core/Scheduler.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Velkaro::Engine
{

class Runtime;
class RoutineHost;

// The state of one started routine, shared by the routine and those it awaits.
class RoutineState : public std::enable_shared_from_this<RoutineState>
{
public:
    RoutineState(Runtime& runtime, std::coroutine_handle<> top) : _runtime(runtime), _top(top) {}
    ~RoutineState();

    Runtime& GetRuntime() const { return _runtime; }
    bool IsRunning() const { return _running; }
    bool IsFinished() const { return _finished; }
    bool IsStopRequested() const { return _stopRequested; }

    // Resumes a suspended coroutine of this routine (the top one or one it awaits), then ends the
    // routine if it finished or was asked to stop meanwhile.
    void Resume(std::coroutine_handle<> handle);
    // Marks the routine; it ends now when suspended, or as soon as its current step returns.
    void Stop();

    // Called by the top coroutine when it returns.
    void MarkFinished() { _finished = true; }
    void SetOnEnd(std::function<void()> onEnd) { _onEnd = std::move(onEnd); }

private:
    void End();

    Runtime& _runtime;
    std::coroutine_handle<> _top;
    bool _running = false;
    bool _finished = false;
    bool _stopRequested = false;
    bool _ended = false;
    std::function<void()> _onEnd;
};

class [[nodiscard]] Routine
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type
    {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation; // the routine that awaits this one, if any
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            Destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Awaiting a routine runs it within the awaiting one; the awaiter resumes when it returns.
    struct Awaiter
    {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept
        {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const
        {
            if (child && child.promise().failure)
                std::rethrow_exception(child.promise().failure);
        }
    };
    Awaiter operator co_await() const& noexcept { return {_handle}; }

    // For the host: hands the coroutine over.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Destroy()
    {
        if (_handle)
            _handle.destroy();
        _handle = {};
    }

    Handle _handle;
};

// What a routine returns to its starter: whether it still runs, and a way to stop it.
class RoutineRef
{
public:
    RoutineRef() = default;
    explicit RoutineRef(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

    bool IsRunning() const
    {
        const auto state = _state.lock();
        return state && !state->IsFinished() && !state->IsStopRequested();
    }
    void Stop() const
    {
        if (const auto state = _state.lock())
            state->Stop();
    }

private:
    std::weak_ptr<RoutineState> _state;
};

// The routines of one owner; they end when it does. A component has one.
class RoutineHost
{
public:
    explicit RoutineHost(Runtime& runtime) : _runtime(runtime) {}
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    ~RoutineHost() { StopAll(); }

    // Runs the routine's first step now; it may finish before this returns.
    RoutineRef Start(Routine routine);
    void StopAll();
    int RunningCount() const;

private:
    Runtime& _runtime;
    std::vector<std::shared_ptr<RoutineState>> _routines;
};

// ---- What a routine can wait for

// The routine state of the coroutine that awaits; only routines can await these.
template <class Promise>
RoutineState& StateOf(std::coroutine_handle<Promise> handle)
{
    return *handle.promise().state;
}

// Waits for a time on a timeline, or for the next frame when seconds is negative.
class TimeAwaiter
{
public:
    TimeAwaiter(Timeline timeline, double seconds) : _timeline(timeline), _seconds(seconds) {}
    TimeAwaiter(const TimeAwaiter&) = delete;
    TimeAwaiter& operator=(const TimeAwaiter&) = delete;
    ~TimeAwaiter();

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle)
    {
        Suspend(StateOf(handle), handle);
    }
    void await_resume() noexcept { _pending = 0; }

private:
    void Suspend(RoutineState& state, std::coroutine_handle<> handle);

    Timeline _timeline;
    double _seconds;
    Scheduler* _scheduler = nullptr;
    Scheduler::Id _pending = 0;
};

// Game time: stops while the time scale is 0.
inline TimeAwaiter WaitSeconds(double seconds)
{
    return {Timeline::Game, seconds < 0 ? 0 : seconds};
}
inline TimeAwaiter WaitRealtime(double seconds)
{
    return {Timeline::Real, seconds < 0 ? 0 : seconds};
}
inline TimeAwaiter NextFrame()
{
    return {Timeline::Real, -1};
}

Scheduler& SchedulerOf(const RoutineState& state);

// Something that replies later: a request, a network message. Start gets the function to call with
// the reply and gives back what cancels the request when released. Awaiting it gives the reply, which
// resumes the routine in the device's next frame (or at once, when it came during the start). A
// routine that ends while it waits drops the request, and its reply is never delivered.
template <class T>
class Pending
{
public:
    using Start = std::function<std::shared_ptr<void>(std::function<void(T)> reply)>;

    explicit Pending(Start start) : _start(std::move(start)) {}
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    ~Pending()
    {
        if (_slot && _slot->resumeId)
            _slot->scheduler->Cancel(_slot->resumeId);
    }

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> handle)
    {
        RoutineState& state = StateOf(handle);
        _slot = std::make_shared<Slot>();
        _slot->state = state.weak_from_this();
        _slot->handle = handle;
        _slot->scheduler = &SchedulerOf(state);
        _slot->starting = true;
        _request = _start([weak = std::weak_ptr<Slot>(_slot)](T reply) { Deliver(weak, std::move(reply)); });
        _slot->starting = false;
        return !_slot->reply; // a reply during the start goes on without suspending
    }
    T await_resume()
    {
        _request.reset();
        return std::move(*_slot->reply);
    }

private:
    struct Slot
    {
        std::optional<T> reply;
        bool starting = false;
        std::weak_ptr<RoutineState> state;
        std::coroutine_handle<> handle;
        Scheduler* scheduler = nullptr;
        Scheduler::Id resumeId = 0;
    };

    static void Deliver(const std::weak_ptr<Slot>& weak, T reply)
    {
        const auto slot = weak.lock();
        if (!slot || slot->reply)
            return;
        slot->reply.emplace(std::move(reply));
        if (slot->starting)
            return;
        slot->resumeId = slot->scheduler->NextFrame([weak] {
            const auto slot = weak.lock();
            if (!slot)
                return;
            slot->resumeId = 0;
            if (const auto state = slot->state.lock())
                state->Resume(slot->handle);
        });
    }

    Start _start;
    std::shared_ptr<Slot> _slot;
    std::shared_ptr<void> _request;
};

} // namespace Velkaro::Engine
