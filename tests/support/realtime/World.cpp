#include "support/realtime/World.h"

#include "account/GameSession.h"
#include "backend/BackendClient.h"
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

TestDevice& World::PlugDevice()
{
    auto& device = *_devices.emplace_back(std::make_unique<TestDevice>(_time, std::uint64_t(_devices.size() + 1)));
    _relay.Plug(device.Runtime());
    return device;
}

TestDevice& World::AddDevice(const QString& userId)
{
    QString token;
    if (!userId.isEmpty())
    {
        token = TokenOf(userId);
        _relay.SetUser(token, userId);
    }
    TestDevice& device = PlugDevice();
    Realtime::SetCredentialSource(device.Runtime(), [token](Realtime::PeerMode mode) {
        return mode == Realtime::PeerMode::Server ? LocalRelay::MonitorToken : token;
    });
    return device;
}

InProcessBackend& World::EnableBackend()
{
    if (!_backend)
    {
        const QDateTime now = UtcAtStart.addMSecs(qint64(_time.Now() * 1000));
        _backend = std::make_unique<InProcessBackend>(_time, now, LocalRelay::MonitorToken);
        _relay.AskBackend([backend = _backend.get()](const QString& token, auto answer) {
            backend->AskMe(token, std::move(answer));
        });
    }
    return *_backend;
}

TestDevice& World::AddBackendDevice()
{
    InProcessBackend& backend = EnableBackend();
    TestDevice& device = PlugDevice();
    Engine::Runtime& runtime = device.Runtime();
    // The way the program finds its credential: the monitor token for a table, else the signed-in
    // session's token.
    Realtime::SetCredentialSource(runtime, [&runtime](Realtime::PeerMode mode) {
        if (mode == Realtime::PeerMode::Server)
            return LocalRelay::MonitorToken;
        const App::GameSession* session = App::GameSession::Instance(runtime);
        return session ? session->AccessToken() : QString();
    });
    runtime.SetHttp(backend.MakeTransport());
    // A player's client swaps a loopback base address for the production one, so the backend comes in
    // as the production address.
    runtime.SetEnvironment(Engine::Environment(
        runtime.GetEnvironment().Arguments(),
        {{QString::fromLatin1(Velkaro::Backend::BackendClient::ProductionBaseUrlEnv), InProcessBackend::BaseUrl}},
        runtime.GetEnvironment().IsHeadless()));
    return device;
}

void World::RunFor(double seconds)
{
    const double end = _time.Now() + seconds;
    for (;;)
    {
        if (_backend)
            _backend->Pump();
        _relay.Pump();
        if (_time.Now() >= end)
            return;
        double next = _relay.NextDueIn();
        if (_backend)
            next = std::min(next, _backend->NextDueIn());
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
