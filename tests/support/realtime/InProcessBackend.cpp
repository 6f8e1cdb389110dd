/*
 * Plays HTTP between devices and a local backend in one thread, without sockets. Send turns a
 * request into a Call and queues it under its due time; Pump takes the due calls in order, has the
 * backend handle them and gives each reply to the call's answer, which makes an HTTP reply or a
 * connection error of it. The exchange and the transport that sent a call can mark it cancelled,
 * and Pump then drops it. Transports hold the Core weakly, so they may outlive the backend.
 */
#include "support/realtime/InProcessBackend.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/log/Log.h"

#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <map>
#include <vector>

namespace Velkaro::Testing
{

namespace
{

// One request on its way to the backend.
struct Call
{
    LocalBackend::Request request;
    std::function<void(LocalBackend::Reply)> answer;
    bool toBackend = true; // false for an address that the backend does not serve: the answer is empty
    bool cancelled = false;
    bool answered = false;
};

} // namespace

struct InProcessBackend::Core
{
    Core(const Engine::TimeSource& source, const QDateTime& utcAtStart, const QString& monitorToken,
         LocalBackend::TableServerLauncher* tableServers, qint64 startingCoins)
        : time(source),
          utc(source, utcAtStart), options{.dataFolder = folder.path(),
                                           .startingCoins = startingCoins,
                                           .passwordCost = LocalBackend::PasswordCost::Least(),
                                           .monitorToken = monitorToken,
                                           .tables = LocalBackend::TableSettings{.launcher = tableServers}}
    {
        Restart();
    }

    void Restart()
    {
        // The old backend goes before the new one is made, so that two never share the folder. The
        // queue stays: a request sent before the restart is handled by the new backend.
        backend.reset();
        backend = std::make_unique<LocalBackend::Backend>(
            options, [this] { return utc.UtcNow(); }, random, log);
    }

    std::shared_ptr<Call> Queue(LocalBackend::Request request, std::function<void(LocalBackend::Reply)> answer,
                                bool toBackend = true)
    {
        auto call = std::make_shared<Call>(Call{std::move(request), std::move(answer), toBackend});
        // The latency counts as it is at sending. A request sent at 1.0 with a latency of 0.2 is
        // due at 1.2, and one sent at 1.1 after the latency fell to 0 overtakes it. The sequence
        // keeps the order of those due together.
        queue.emplace(std::pair(time.Now() + latency, ++sequence), call);
        return call;
    }

    const Engine::TimeSource& time;
    Engine::Clock utc;
    // Declared before the options, which take its path, and before the backend, which is therefore
    // destroyed before the folder is removed.
    QTemporaryDir folder;
    Engine::Random random{11};
    Engine::Log log;
    LocalBackend::Options options;
    std::unique_ptr<LocalBackend::Backend> backend;
    double latency = 0;
    bool available = true;
    std::function<bool(const LocalBackend::Request&)> loseReply;
    std::map<std::pair<double, std::uint64_t>, std::shared_ptr<Call>> queue;
    std::uint64_t sequence = 0;
};

namespace
{

Engine::HttpReply ConnectionError(const QString& why)
{
    Engine::HttpReply reply;
    reply.outcome = Engine::HttpOutcome::ConnectionError;
    reply.error = why;
    return reply;
}

// What a connection that closed before its reply carried back: status 0.
LocalBackend::Reply NoReply()
{
    LocalBackend::Reply reply;
    reply.status = 0;
    return reply;
}

// What a socket would have carried back: the status, the body and every header, the content type among them.
Engine::HttpReply HttpReplyOf(LocalBackend::Reply reply)
{
    Engine::HttpReply http;
    http.status = reply.status;
    // A status such as 404 gives a ProtocolError with the text "HTTP 404", and the body and
    // headers still go along, for a caller that reads the error's details.
    http.outcome = reply.status >= 400 ? Engine::HttpOutcome::ProtocolError : Engine::HttpOutcome::Success;
    if (reply.status >= 400)
        http.error = QStringLiteral("HTTP %1").arg(reply.status);
    http.body = std::move(reply.body);
    http.headers = std::move(reply.headers);
    if (reply.Header("Content-Type").isEmpty() && !reply.contentType.isEmpty())
        http.headers.emplace_back("Content-Type", reply.contentType);
    return http;
}

class Exchange final : public Engine::HttpExchange
{
public:
    explicit Exchange(std::shared_ptr<Call> call) : _call(std::move(call)) {}
    // Dropping the exchange is enough to silence a request. Once it was answered this changes
    // nothing, as the call has left the queue.
    ~Exchange() override { Cancel(); }
    void Cancel() override { _call->cancelled = true; }
    bool IsPending() const override { return !_call->cancelled && !_call->answered; }

private:
    std::shared_ptr<Call> _call;
};

class Transport final : public Engine::HttpTransport
{
public:
    explicit Transport(std::weak_ptr<InProcessBackend::Core> core) : _core(std::move(core)) {}

    // The queue keeps waiting calls alive after their transport, so they are marked here, or their
    // answers would still run.
    ~Transport() override
    {
        for (const auto& sent : _sent)
            if (const auto call = sent.lock())
                call->cancelled = true;
    }

    std::unique_ptr<Engine::HttpExchange> Send(Engine::HttpRequest request, Done done) override
    {
        const auto core = _core.lock();
        const QUrl url(request.url);
        const QUrl base(InProcessBackend::BaseUrl);
        LocalBackend::Request asked{.method = QByteArray(EnumName(request.method).data()),
                                    .target = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                                           QUrl::RemoveFragment | QUrl::FullyEncoded),
                                    .headers = std::move(request.headers),
                                    .body = std::move(request.body)};
        if (asked.target.isEmpty())
            asked.target = QStringLiteral("/");
        const bool reachable = url.scheme() == base.scheme() && url.host() == base.host();
        std::shared_ptr<Call> call;
        // A call made without a core is in no queue: done is never called, and the exchange stays
        // pending until it is cancelled.
        if (!core)
            call = std::make_shared<Call>(); // the backend has gone: nothing will answer
        else
            call = core->Queue(
                std::move(asked),
                [reachable, host = url.host(), done = std::move(done)](LocalBackend::Reply reply) {
                    // Tested before the status, because Pump gives such a call a default reply
                    // that no backend made.
                    if (!reachable)
                        done(ConnectionError(QStringLiteral("Host %1 not found").arg(host)));
                    else if (reply.status == 0) // no reply came back
                        done(ConnectionError(QStringLiteral("Connection closed")));
                    else
                        done(HttpReplyOf(std::move(reply)));
                },
                reachable);
        // A call expires once it has left the queue and its exchange is gone; without this the
        // list would grow with every request.
        std::erase_if(_sent, [](const std::weak_ptr<Call>& sent) { return sent.expired(); });
        _sent.push_back(call);
        return std::make_unique<Exchange>(std::move(call));
    }

private:
    std::weak_ptr<InProcessBackend::Core> _core;
    std::vector<std::weak_ptr<Call>> _sent;
};

} // namespace

InProcessBackend::InProcessBackend(const Engine::TimeSource& clock, const QDateTime& utcAtStart,
                                   const QString& monitorToken, LocalBackend::TableServerLauncher* tableServers,
                                   qint64 startingCoins)
    : _core(std::make_shared<Core>(clock, utcAtStart, monitorToken, tableServers, startingCoins))
{
}

InProcessBackend::~InProcessBackend() = default;

// The reference holds until the next Restart, which destroys this backend.
LocalBackend::Backend& InProcessBackend::Logic()
{
    return *_core->backend;
}

QDateTime InProcessBackend::UtcNow() const
{
    return _core->utc.UtcNow();
}

void InProcessBackend::SetLatency(double seconds)
{
    // A negative latency would make a request due in the past, ahead of those already waiting.
    _core->latency = std::max(0.0, seconds);
}

QString InProcessBackend::DataFolder() const
{
    return _core->folder.path();
}

void InProcessBackend::SetAvailable(bool available)
{
    _core->available = available;
}

void InProcessBackend::Restart()
{
    _core->Restart();
}

void InProcessBackend::LoseRepliesWhen(std::function<bool(const LocalBackend::Request&)> lose)
{
    _core->loseReply = std::move(lose);
}

std::unique_ptr<Engine::HttpTransport> InProcessBackend::MakeTransport()
{
    return std::make_unique<Transport>(_core);
}

void InProcessBackend::AskMe(const QString& accessToken, std::function<void(int status, QByteArray body)> answer)
{
    LocalBackend::Request request{.method = "GET", .target = QStringLiteral("/me"), .headers = {}, .body = {}};
    request.headers.emplace_back("Authorization", "Bearer " + accessToken.toUtf8());
    // No exchange holds this call, so nothing cancels it. The answer hears status 0 when the
    // backend is down or the reply is lost.
    _core->Queue(std::move(request), [answer = std::move(answer)](LocalBackend::Reply reply) {
        answer(reply.status, std::move(reply.body));
    });
}

void InProcessBackend::Pump()
{
    Core& core = *_core;
    // A request sent from an answer, and due at once, is answered in the same pump.
    for (int passes = 0; passes < 100000 && !core.queue.empty(); ++passes)
    {
        // The queue is sorted by due time: when its first call is not due, none is.
        if (core.queue.begin()->first.first > core.time.Now())
            return;
        const std::shared_ptr<Call> call = core.queue.begin()->second;
        // Taken out before the answer runs, since an answer may send again and so change the
        // queue.
        core.queue.erase(core.queue.begin());
        if (call->cancelled)
            continue;
        // Set first, so that inside the answer the exchange is no longer pending.
        call->answered = true;
        // Looked at when the call comes due, not when it was sent: a request sent while the
        // backend was up fails if it is down by then. Calls to other addresses pass on to their
        // own error.
        if (call->toBackend && !core.available)
        {
            call->answer(NoReply());
            continue;
        }
        LocalBackend::Reply reply = call->toBackend ? core.backend->Handle(call->request) : LocalBackend::Reply{};
        // The backend has already handled the request, so what it changed stays changed although
        // the device hears a closed connection.
        if (call->toBackend && core.loseReply && core.loseReply(call->request))
            reply = NoReply();
        call->answer(std::move(reply));
    }
}

double InProcessBackend::NextDueIn() const
{
    const Core& core = *_core;
    if (core.queue.empty())
        return Engine::Scheduler::Never;
    // An overdue call gives 0, not a negative time.
    return std::max(0.0, core.queue.begin()->first.first - core.time.Now());
}

} // namespace Velkaro::Testing
