#pragma once
// The real relay logic, run in the tests' thread on their virtual clock, and the transport that it
// hands each device. Frames queue both ways and pass only when the world pumps (never inside a send
// call), after an optional latency. Faults the tests can seed: a link cut silently (nothing more
// passes either way, so both ends must notice the silence), a stopped relay (every link breaks), and
// a relay started again (fresh logic, no rooms).

#include "engine/core/TimeSource.h"
#include "engine/log/Log.h"
#include "realtime/RelayLink.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Velkaro::Engine
{
class Runtime;
}

namespace Velkaro::Testing
{

class LocalRelay
{
public:
    // What table servers present in their hello.
    static inline const QString MonitorToken = QStringLiteral("monitor-secret");

    explicit LocalRelay(const Engine::TimeSource& clock);
    ~LocalRelay();
    LocalRelay(const LocalRelay&) = delete;
    LocalRelay& operator=(const LocalRelay&) = delete;

    // The backend's answer to "who holds this token"; other tokens are refused, or asked of the
    // backend given to AskBackend.
    void SetUser(const QString& token, const QString& userId);
    // The status and body of the backend's "GET /me" for the token, now or later.
    using AskMe = std::function<void(const QString& token, std::function<void(int status, QByteArray body)> answer)>;
    // From now on, a token that SetUser gave no answer for is checked as the real relay checks it, by
    // asking the backend's "GET /me".
    void AskBackend(AskMe askMe);
    // While unavailable, every token check fails with BackendUnavailable.
    void SetBackendAvailable(bool available);
    // Added to every frame from now on, each way.
    void SetLatency(double seconds);

    // Gives the device a transport to this relay.
    void Plug(Engine::Runtime& device);

    // Delivers what is due, both ways, and lets the relay check its timers.
    void Pump();
    // Real seconds until something is due: Never when nothing is.
    double NextDueIn() const;

    // ---- Faults
    // Every link of the device goes silent both ways, without a word to either end.
    void Cut(Engine::Runtime& device);
    // What the device's links carry from now on, each way, is held until the seconds have passed, then
    // passes in order: a link that stalls and comes back.
    void Stall(Engine::Runtime& device, double seconds);
    // Every link breaks at once (each peer hears Timeout), and the relay stays down until Start.
    void Stop();
    // A fresh relay: no rooms, no connections.
    void Start();
    bool IsRunning() const;

    // ---- What the relay sent a device, for tests that check what a peer could learn
    // From now on, every binary frame that the relay sends the device is kept, as it left the relay.
    void Record(const Engine::Runtime& device);
    std::vector<QByteArray> Recorded(const Engine::Runtime& device) const;
    // The relay forgets the device, which is about to go: what it recorded, and which links were its own.
    void Forget(const Engine::Runtime& device);

    // The relay's own count of open connections; 0 while it is stopped.
    int ConnectionCount() const;
    Engine::Log& RelayLog();

    struct Core; // the relay and its links, which the devices' transports reach weakly

private:
    std::shared_ptr<Core> _core;
};

} // namespace Velkaro::Testing
