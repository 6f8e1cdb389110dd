#include "support/realtime/World.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace Velkaro::Testing
{

World::World() : _relay(_time) {}

World::~World()
{
    // Devices go first, while the relay that their links reach is still there.
    _devices.clear();
}

TestDevice& World::AddDevice(const QString& userId)
{
    auto& device = *_devices.emplace_back(std::make_unique<TestDevice>(_time, std::uint64_t(_devices.size() + 1)));
    _relay.Plug(device.Runtime());
    QString token;
    if (!userId.isEmpty())
    {
        token = TokenOf(userId);
        _relay.SetUser(token, userId);
    }
    Realtime::SetCredentialSource(device.Runtime(), [token](Realtime::PeerMode mode) {
        return mode == Realtime::PeerMode::Server ? LocalRelay::MonitorToken : token;
    });
    return device;
}

void World::RunFor(double seconds)
{
    const double end = _time.Now() + seconds;
    for (;;)
    {
        _relay.Pump();
        if (_time.Now() >= end)
            return;
        double next = _relay.NextDueIn();
        for (const auto& device : _devices)
            next = std::min(next, device->Runtime().NextWorkIn());
        if (next == Engine::Scheduler::Never)
        {
            _time.AdvanceTo(end);
            continue;
        }
        const double step = next <= 0 ? TestDevice::FrameSeconds : next;
        _time.AdvanceTo(std::min(end, _time.Now() + std::max(step, 1e-6)));
        for (const auto& device : _devices)
            device->Runtime().Step();
    }
}

bool World::RunUntil(const std::function<bool()>& condition, double maxSeconds)
{
    const double end = _time.Now() + maxSeconds;
    while (!condition())
    {
        if (_time.Now() >= end)
            return false;
        RunFor(std::min(TestDevice::FrameSeconds, end - _time.Now()));
    }
    return true;
}

} // namespace Velkaro::Testing
