#pragma once
// Keeps a link to the relay alive and notices when it has died, on the real clock: a heartbeat after
// HeartbeatSeconds of the wall clock without sending, and the link counted as lost after
// SilenceSeconds of it without receiving. One timer, set for the nearer of the two moments, so an
// idle device wakes once every couple of seconds at most.

#include "engine/core/Scheduler.h"

#include <functional>

namespace Velkaro::Engine
{
class Clock;
}

namespace Velkaro::Realtime
{

class LinkWatch
{
public:
    LinkWatch(Engine::Scheduler& scheduler, const Engine::Clock& clock);
    LinkWatch(const LinkWatch&) = delete;
    LinkWatch& operator=(const LinkWatch&) = delete;
    ~LinkWatch() { Stop(); }

    // heartbeat sends one (and reports it through Sent); silent ends the link.
    void Start(std::function<void()> heartbeat, std::function<void()> silent);
    void Stop();
    void Sent();
    void Received();

private:
    double HeartbeatAfter() const;
    double SilentAfter() const;
    void Arm();
    void Check();

    Engine::Scheduler& _scheduler;
    const Engine::Clock& _clock;
    std::function<void()> _heartbeat;
    std::function<void()> _silent;
    double _lastSent = 0;
    double _lastReceived = 0;
    bool _running = false;
    Engine::Scheduler::Id _timer = 0;
};

} // namespace Velkaro::Realtime
