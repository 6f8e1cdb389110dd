/*
 * Carries frames between devices and a real relay in one thread, without sockets. Each dialled
 * link is a Pipe that both ends share; ToRelay and ToPeer queue work under a due time, and the
 * work checks again, when Pump runs it, that its end still listens. The Core is also the relay's
 * output and token verifier, so what the relay sends returns through the same queue. Each Stop and
 * Start raises the relay's generation, by which work and answers meant for an earlier relay are
 * dropped. Links and transports hold the Core weakly and may outlive it.
 */
#include "support/realtime/LocalRelay.h"

#include "engine/core/Runtime.h"
#include "relay/logic/Relay.h"
#include "relay/socket/BackendTokenVerifier.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Velkaro::Testing
{

using Realtime::LinkEvents;
using Realtime::ShutdownReason;

namespace
{
constexpr double RelayTickSeconds = 0.5;
} // namespace

// One link: what each end knows of it.
struct Pipe
{
    Relay::ConnectionId id = 0;
    // Null once the device was forgotten, so that a later device at the same address is not taken
    // for the owner.
    Engine::Runtime* device = nullptr;
    QString path;
    LinkEvents events;
    std::uint64_t relayGeneration = 0; // the relay that this link reached
    bool relayKnows = false;           // the relay has it open
    bool relayEnded = false;           // the relay closed it, or heard that it was lost
    bool peerGone = false;             // the peer destroyed its link
    bool peerClosed = false;           // the peer heard its closed event
    // Nothing passes either way any more and neither end is told; the peer learns of it only when
    // its own close runs out of time.
    bool cut = false;
    // Negative until the peer asks to close, as 0 is a time the clock can show.
    double closeDeadline = -1; // the peer's own close gives up then
    double dueToRelay = 0;     // frames each way keep their order
    double dueToPeer = 0;

    bool PeerHears() const { return !peerGone && !peerClosed && !cut; }
};

struct LocalRelay::Core final : Relay::RelayOutput, Relay::TokenVerifier, std::enable_shared_from_this<LocalRelay::Core>
{
    explicit Core(const Engine::TimeSource& source) : clock(source) {}

    double Now() const { return clock.Now(); }

    void Queue(double due, std::function<void()> work) { queue.emplace(std::pair(due, ++sequence), std::move(work)); }

    void ToRelay(const std::shared_ptr<Pipe>& pipe, std::function<void(Relay::Relay&)> work)
    {
        if (pipe->cut)
            return;
        // A frame is never due before the one ahead of it. One sent at 1.0 with a latency of 0.3
        // is due at 1.3; if the latency then falls to 0, one sent at 1.1 is due at 1.3 too and
        // follows by its sequence.
        pipe->dueToRelay = std::max(pipe->dueToRelay, Now() + latency);
        // The generation is that of the relay the link dialled, so a frame under way during a Stop
        // and Start does not reach the new relay, which knows nothing of the link.
        Queue(pipe->dueToRelay, [this, pipe, generation = pipe->relayGeneration, work = std::move(work)] {
            if (relay && generation == relayGeneration && !pipe->cut && !pipe->relayEnded)
                work(*relay);
        });
    }

    void ToPeer(const std::shared_ptr<Pipe>& pipe, std::function<void()> work)
    {
        if (!pipe->PeerHears())
            return;
        pipe->dueToPeer = std::max(pipe->dueToPeer, Now() + latency);
        Queue(pipe->dueToPeer, [pipe, work = std::move(work)] {
            // Asked again, since the peer may have gone or been cut while this was on its way.
            if (pipe->PeerHears())
                work();
        });
    }

    void ClosePeer(const std::shared_ptr<Pipe>& pipe, ShutdownReason reason)
    {
        ToPeer(pipe, [pipe, reason] {
            // Set before the event, so that a handler that sends or closes on this link does
            // nothing more, and whatever is queued behind is dropped. The peer thus hears at most
            // one closed event.
            pipe->peerClosed = true;
            if (pipe->events.closed)
                pipe->events.closed(reason);
        });
    }

    std::shared_ptr<Pipe> Find(Relay::ConnectionId id) const
    {
        const auto found = pipes.find(id);
        return found != pipes.end() ? found->second : nullptr;
    }

    // ---- RelayOutput
    void SendText(Relay::ConnectionId connection, const QByteArray& json) override
    {
        if (const auto pipe = Find(connection))
            ToPeer(pipe, [pipe, json] { pipe->events.text(json); });
    }
    void SendBinary(Relay::ConnectionId connection, const QByteArray& frame) override
    {
        if (const auto pipe = Find(connection))
        {
            // Kept when the relay sends it, not when the peer hears it: a frame that a cut then
            // swallows is recorded as well.
            if (const auto recording = recorded.find(pipe->device); recording != recorded.end())
                recording->second.push_back(frame);
            ToPeer(pipe, [pipe, frame] { pipe->events.binary(frame); });
        }
    }
    void Close(Relay::ConnectionId connection, ShutdownReason reason) override
    {
        if (const auto pipe = Find(connection))
        {
            // Frames from the peer still under way are dropped from here on, while the closed
            // event follows the frames that the relay sent before it.
            pipe->relayEnded = true;
            ClosePeer(pipe, reason);
        }
    }

    // ---- TokenVerifier: the fixed table answers in the next pump, the backend when it has answered.
    void Verify(const QString& accessToken, std::function<void(Relay::Identity)> answer) override
    {
        Relay::Identity identity;
        // An unavailable backend beats everything, the fixed table included; a token in the table
        // does not reach the real backend.
        if (!backendAvailable)
            identity.outcome = Relay::Identity::Outcome::Unavailable;
        else if (users.contains(accessToken))
            identity = {Relay::Identity::Outcome::Verified, users.value(accessToken)};
        else if (backend)
        {
            // The answer may come after this relay, or this whole world, has gone.
            backend->Verify(accessToken, [core = weak_from_this(), generation = relayGeneration,
                                          answer = std::move(answer)](Relay::Identity verified) {
                const auto alive = core.lock();
                if (alive && alive->relay && generation == alive->relayGeneration)
                    answer(std::move(verified));
            });
            return;
        }
        else
            identity.outcome = Relay::Identity::Outcome::Refused;
        // Queued even though the answer is known, so that the relay does not hear it inside its
        // own call to Verify.
        Queue(Now(), [this, generation = relayGeneration, answer = std::move(answer), identity] {
            if (relay && generation == relayGeneration)
                answer(identity);
        });
    }

    std::unique_ptr<Realtime::RelayLink> Dial(Engine::Runtime* device, const QString& path, LinkEvents events);

    const Engine::TimeSource& clock;
    Engine::Log log;
    std::unique_ptr<Relay::Relay> relay;
    std::uint64_t relayGeneration = 0;
    double nextRelayTick = 0;
    // Keyed by due time and then by sequence, so work due together runs in the order it was
    // queued.
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> queue;
    std::uint64_t sequence = 0;
    std::map<Relay::ConnectionId, std::shared_ptr<Pipe>> pipes;
    Relay::ConnectionId nextConnection = 0;
    QHash<QString, QString> users;
    std::unique_ptr<Relay::TokenVerifier> backend;
    bool backendAvailable = true;
    double latency = 0;
    std::map<const Engine::Runtime*, std::vector<QByteArray>> recorded; // binary frames the relay sent each
};

namespace
{

class LocalLink final : public Realtime::RelayLink
{
public:
    LocalLink(std::weak_ptr<LocalRelay::Core> core, std::shared_ptr<Pipe> pipe)
        : _core(std::move(core)), _pipe(std::move(pipe))
    {
    }

    ~LocalLink() override
    {
        _pipe->peerGone = true; // a dropped socket: the relay hears that the connection is lost
        // The work holds the core by a plain pointer: a shared one would let the queue own the
        // core that owns it, and neither would go. It is valid because only that core runs its
        // queue.
        if (const auto core = _core.lock())
            core->ToRelay(_pipe, [core = core.get(), pipe = _pipe](Relay::Relay& relay) {
                // Marks the end for the relay, so it hears of one loss at most: after a Close that
                // arrived, this work is dropped before it runs.
                pipe->relayEnded = true;
                relay.Lost(pipe->id, ShutdownReason::Timeout, core->Now());
            });
    }

    void SendText(const QByteArray& json) override
    {
        if (const auto core = _core.lock(); core && !_pipe->peerClosed)
            core->ToRelay(_pipe, [core = core.get(), pipe = _pipe, json](Relay::Relay& relay) {
                relay.ReceivedText(pipe->id, json, core->Now());
            });
    }

    void SendBinary(const QByteArray& frame) override
    {
        if (const auto core = _core.lock(); core && !_pipe->peerClosed)
            core->ToRelay(_pipe, [core = core.get(), pipe = _pipe, frame](Relay::Relay& relay) {
                relay.ReceivedBinary(pipe->id, frame, core->Now());
            });
    }

    // The answer needs the latency twice, and the deadline must leave room for it: with a latency
    // of 0.3 it comes after 0.6 seconds, so Close(0.5) ends in Pump with a Timeout and the late
    // answer is dropped.
    void Close(double deadlineSeconds) override
    {
        const auto core = _core.lock();
        // A second Close changes nothing; the first deadline holds.
        if (!core || _pipe->peerClosed || _pipe->closeDeadline >= 0)
            return;
        _pipe->closeDeadline = core->Now() + deadlineSeconds;
        // The close frame: a relay that has not ended the connection hears it end, and answers.
        core->ToRelay(_pipe, [core = core.get(), pipe = _pipe](Relay::Relay& relay) {
            pipe->relayEnded = true;
            relay.Lost(pipe->id, ShutdownReason::Ok, core->Now());
            core->ClosePeer(pipe, ShutdownReason::Ok);
        });
    }

private:
    std::weak_ptr<LocalRelay::Core> _core;
    std::shared_ptr<Pipe> _pipe;
};

class LocalTransport final : public Realtime::RelayTransport
{
public:
    LocalTransport(std::weak_ptr<LocalRelay::Core> core, Engine::Runtime& device)
        : _core(std::move(core)), _device(device)
    {
    }

    std::unique_ptr<Realtime::RelayLink> Dial(const QString& path, LinkEvents events) override
    {
        const auto core = _core.lock();
        if (!core)
            return nullptr;
        auto pipe = std::make_shared<Pipe>();
        // Counted up across relays, so no two links share an id, and 0 is not given out.
        pipe->id = ++core->nextConnection;
        pipe->device = &_device;
        pipe->path = path;
        pipe->events = std::move(events);
        pipe->relayGeneration = core->relayGeneration;
        core->pipes.emplace(pipe->id, pipe);
        // The caller gets a link in either case and hears of a refusal from a pump, not inside
        // Dial.
        if (!core->relay)
        {
            core->ClosePeer(pipe, ShutdownReason::Timeout); // nobody listens
        }
        else
        {
            core->ToRelay(pipe, [core = core.get(), pipe](Relay::Relay& relay) {
                pipe->relayKnows = true;
                relay.Opened(pipe->id, pipe->path, core->Now());
                core->ToPeer(pipe, [pipe] { pipe->events.opened(); });
            });
        }
        return std::make_unique<LocalLink>(_core, std::move(pipe));
    }

private:
    std::weak_ptr<LocalRelay::Core> _core;
    Engine::Runtime& _device;
};

} // namespace

LocalRelay::LocalRelay(const Engine::TimeSource& clock) : _core(std::make_shared<Core>(clock))
{
    Start();
}

LocalRelay::~LocalRelay() = default;

void LocalRelay::SetUser(const QString& token, const QString& userId)
{
    _core->users.insert(token, userId);
}

// Tokens that are not in the fixed table go to this backend from now on; without it they are
// refused.
void LocalRelay::AskBackend(AskMe askMe)
{
    _core->backend = std::make_unique<Relay::BackendTokenVerifier>(std::move(askMe));
}

void LocalRelay::SetBackendAvailable(bool available)
{
    _core->backendAvailable = available;
}

// The latency counts each way, so 0.1 makes a question and its answer take 0.2 seconds. Work
// already queued keeps its due time.
void LocalRelay::SetLatency(double seconds)
{
    _core->latency = std::max(0.0, seconds);
}

// The device's address is what its links and recordings are found by later, in Cut, Stall, Record
// and Forget.
void LocalRelay::Plug(Engine::Runtime& device)
{
    Realtime::SetRelayTransport(device, std::make_unique<LocalTransport>(_core, device));
}

void LocalRelay::Pump()
{
    Core& core = *_core;
    // Work that comes due while pumping (a frame without latency) passes in the same pump.
    for (int passes = 0; passes < 100000; ++passes)
    {
        const double now = core.Now();
        // A closed handler may dial again from here: inserting into the map leaves this iteration
        // valid, and pipes are erased only after the loop.
        for (const auto& [id, pipe] : core.pipes)
            if (pipe->closeDeadline >= 0 && now >= pipe->closeDeadline && !pipe->peerClosed && !pipe->peerGone)
            {
                pipe->peerClosed = true; // the close was never answered
                if (pipe->events.closed)
                    pipe->events.closed(ShutdownReason::Timeout);
            }
        if (core.relay && now >= core.nextRelayTick)
        {
            // Counted from now, not from the tick that was due: when the clock jumps from 10 to
            // 15, the relay ticks once and next at 15.5.
            core.nextRelayTick = now + RelayTickSeconds;
            core.relay->Tick(now);
        }
        if (core.queue.empty() || core.queue.begin()->first.first > now)
            break;
        auto work = std::move(core.queue.begin()->second);
        // Moved out and erased before it runs, because work may queue more work, even ahead of
        // what is waiting.
        core.queue.erase(core.queue.begin());
        work();
    }
    // A pipe goes when neither end needs it: the peer dropped its link, and the relay has heard
    // the end, never had it open, or can no longer be reached. Work still queued keeps its own
    // hold on the pipe.
    std::erase_if(core.pipes, [](const auto& entry) {
        const Pipe& pipe = *entry.second;
        return pipe.peerGone && (pipe.relayEnded || !pipe.relayKnows || pipe.cut);
    });
}

double LocalRelay::NextDueIn() const
{
    const Core& core = *_core;
    const double now = core.Now();
    double next = Engine::Scheduler::Never;
    if (!core.queue.empty())
        next = core.queue.begin()->first.first - now;
    // The tick counts only while someone is connected; an idle relay would otherwise wake the
    // world every half second without end.
    if (core.relay && core.relay->ConnectionCount() > 0)
        next = std::min(next, core.nextRelayTick - now);
    for (const auto& [id, pipe] : core.pipes)
        if (pipe->closeDeadline >= 0 && !pipe->peerClosed && !pipe->peerGone)
            next = std::min(next, pipe->closeDeadline - now);
    // Never passes through as it is; anything overdue becomes 0.
    return next == Engine::Scheduler::Never ? next : std::max(0.0, next);
}

// Strikes the links that exist now, with the frames already under way on them; a link dialled
// afterwards works.
void LocalRelay::Cut(Engine::Runtime& device)
{
    for (const auto& [id, pipe] : _core->pipes)
        if (pipe->device == &device)
            pipe->cut = true;
}

// Holds frames back without losing them: after a stall of 2 seconds at time 10, a frame sent at
// 10.5 without latency arrives at 12, in either direction. Frames already queued keep their time,
// and new links are not held.
void LocalRelay::Stall(Engine::Runtime& device, double seconds)
{
    const double until = _core->Now() + std::max(0.0, seconds);
    for (const auto& [id, pipe] : _core->pipes)
        if (pipe->device == &device)
        {
            pipe->dueToRelay = std::max(pipe->dueToRelay, until);
            pipe->dueToPeer = std::max(pipe->dueToPeer, until);
        }
}

void LocalRelay::Stop()
{
    Core& core = *_core;
    if (!core.relay)
        return;
    core.relay.reset();
    // An answer from the backend verifier that comes after this finds another generation and is
    // dropped, even if a new relay runs by then.
    ++core.relayGeneration;
    for (const auto& [id, pipe] : core.pipes)
    {
        pipe->relayEnded = true;
        // The peers hear the loss through the queue, after what the relay had sent them before;
        // those already closed, gone or cut hear nothing.
        core.ClosePeer(pipe, ShutdownReason::Timeout);
    }
}

// Links of the earlier relay are not revived; their devices have to dial again. Does nothing while
// a relay runs.
void LocalRelay::Start()
{
    Core& core = *_core;
    if (core.relay)
        return;
    ++core.relayGeneration;
    // The core is passed twice, once as the relay's output and once as its token verifier.
    core.relay = std::make_unique<Relay::Relay>(Relay::RelayOptions{.monitorToken = MonitorToken, .limits = {}}, core,
                                                core, core.log);
    core.nextRelayTick = core.Now();
}

bool LocalRelay::IsRunning() const
{
    return _core->relay != nullptr;
}

void LocalRelay::Record(const Engine::Runtime& device)
{
    // Frames sent before this call are not kept, and a second call leaves what was recorded in
    // place.
    _core->recorded.try_emplace(&device);
}

std::vector<QByteArray> LocalRelay::Recorded(const Engine::Runtime& device) const
{
    const auto found = _core->recorded.find(&device);
    return found != _core->recorded.end() ? found->second : std::vector<QByteArray>();
}

// Recordings and links go by address, so a device that goes has to be forgotten, or a new one at
// the same address would inherit them. Its links stay open, but Cut and Stall no longer find them.
void LocalRelay::Forget(const Engine::Runtime& device)
{
    _core->recorded.erase(&device);
    for (const auto& [id, pipe] : _core->pipes)
        if (pipe->device == &device)
            pipe->device = nullptr;
}

int LocalRelay::ConnectionCount() const
{
    return _core->relay ? _core->relay->ConnectionCount() : 0;
}

// The log belongs to the core, so it runs on through a Stop and Start.
Engine::Log& LocalRelay::RelayLog()
{
    return _core->log;
}

} // namespace Velkaro::Testing
