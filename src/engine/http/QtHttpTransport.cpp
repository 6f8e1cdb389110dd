/*
 * Runs HTTP exchanges on one QNetworkAccessManager. Send lists a Call in _calls and Start opens
 * its network side; the signals of the reply or the timer then lead to Finish, which stores the
 * result and queues Deliver, where the call leaves the list and done runs. The list is the lasting
 * owner of a call, while handles and queued deliveries hold weak pointers, so erasing the entry is
 * what cancels an exchange.
 */
#include "engine/http/QtHttpTransport.h"

#include "engine/text/Format.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

#include <chrono>
#include <optional>

namespace Velkaro::Engine
{

// One exchange, from Send until its reply is delivered or it is dropped. While the network side
// runs, reply and deadline are set; the handlers connected to them use deadline as their context, so
// that releasing the call disconnects exactly those.
struct QtHttpTransport::Call : std::enable_shared_from_this<Call>
{
    // Outlives the call: the transport's destructor empties the list that owns its calls.
    QtHttpTransport* owner = nullptr;
    Done done;
    QNetworkReply* reply = nullptr;
    QTimer* deadline = nullptr; // a child of reply
    QByteArray body;
    std::optional<HttpReply> result; // finished, waiting for its turn in the event loop
};

class QtHttpTransport::Exchange final : public HttpExchange
{
public:
    explicit Exchange(std::weak_ptr<Call> call) : _call(std::move(call)) {}
    ~Exchange() override { Cancel(); }

    void Cancel() override
    {
        // An expired pointer means that the reply was delivered, the call dropped or the transport
        // destroyed, and owner must not be reached. The local shared_ptr keeps the call alive
        // while Drop erases it.
        if (const std::shared_ptr<Call> call = _call.lock())
            call->owner->Drop(*call);
        _call.reset();
    }
    // Still true between Finish and Deliver, when the result is stored but done has not run.
    bool IsPending() const override { return !_call.expired(); }

private:
    std::weak_ptr<Call> _call;
};

namespace
{

HttpReply Failure(HttpOutcome outcome, QString error, int status = 0)
{
    HttpReply reply;
    reply.outcome = outcome;
    reply.status = status;
    reply.error = std::move(error);
    return reply;
}

int StatusOf(const QNetworkReply& reply)
{
    // Without a status line the attribute is an invalid QVariant, which toInt turns into 0.
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Gives "HTTP 404 Not Found", or just "HTTP 404" when there is no reason phrase, as with HTTP/2.
QString StatusText(const QNetworkReply& reply)
{
    const QString reason =
        QString::fromLatin1(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    const QString status = QStringLiteral("HTTP %1").arg(StatusOf(reply));
    return reason.isEmpty() ? status : status + QLatin1Char(' ') + reason;
}

// The outcome of a finished reply that carried no error status.
HttpReply TransportFailure(const QNetworkReply& reply)
{
    switch (reply.error())
    {
    case QNetworkReply::InsecureRedirectError:
        return Failure(HttpOutcome::ConnectionError, QStringLiteral("Redirect to another origin refused"),
                       StatusOf(reply));
    case QNetworkReply::TooManyRedirectsError:
        return Failure(HttpOutcome::ConnectionError, QStringLiteral("Too many redirects"), StatusOf(reply));
    case QNetworkReply::ProtocolFailure:
        // With a status line read, the failure lies in the body (its framing or its compression).
        if (StatusOf(reply) > 0)
            return Failure(HttpOutcome::DataProcessingError, reply.errorString(), StatusOf(reply));
        break;
    default: break;
    }
    return Failure(HttpOutcome::ConnectionError, reply.errorString());
}

bool IsWebUrl(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}

} // namespace

QtHttpTransport::QtHttpTransport() : QtHttpTransport(Options{}) {}

QtHttpTransport::QtHttpTransport(Options options)
    : _options(options), _manager(std::make_unique<QNetworkAccessManager>())
{
}

QtHttpTransport::~QtHttpTransport()
{
    // Deliveries already posted die with the manager.
    for (const auto& call : _calls)
        Release(*call);
    // Expires the weak pointers of handles that outlive the transport, so their Cancel does
    // nothing.
    _calls.clear();
    _manager.reset();
}

std::unique_ptr<HttpExchange> QtHttpTransport::Send(HttpRequest request, Done done)
{
    auto call = std::make_shared<Call>();
    call->owner = this;
    call->done = std::move(done);
    // The list keeps the call alive once Send has returned; the handle gets only a weak pointer.
    _calls.push_back(call);
    Start(*call, request);
    return std::make_unique<Exchange>(call);
}

void QtHttpTransport::Start(Call& call, const HttpRequest& request)
{
    // Strict parsing refuses a URL with a blank in its path, which the default mode would repair.
    const QUrl url(request.url.trimmed(), QUrl::StrictMode);
    if (!IsWebUrl(url))
        return Finish(call, Failure(HttpOutcome::ConnectionError, QStringLiteral("Invalid URL")));

    QNetworkRequest network(url);
    network.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    network.setMaximumRedirectsAllowed(_options.maxRedirects);
    network.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    network.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
#if QT_CONFIG(ssl)
    QSslConfiguration tls = network.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    network.setSslConfiguration(tls);
#endif
    // setRawHeader replaces an earlier value of the same name, so the last of two duplicates wins.
    for (const auto& [name, value] : request.headers)
        network.setRawHeader(name, value);

    // The body goes out with a POST only; a GET ignores it.
    QNetworkReply* reply =
        request.method == HttpMethod::Post ? _manager->post(network, request.body) : _manager->get(network);
    call.reply = reply;
    // As a child of the reply the timer is deleted with it, and so are the connections that use it
    // as context.
    call.deadline = new QTimer(reply);
    call.deadline->setSingleShot(true);

    // A raw pointer is enough for the handlers, because Release disconnects them before the call
    // leaves the list.
    Call* const raw = &call;
    // Refuses a reply by its declared length before the body is taken. Without a Content-Length,
    // TakeBody counts the bytes as they come.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, call.deadline, [this, raw] {
        const QVariant length = raw->reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > _options.maxReplyBytes)
            Finish(*raw,
                   Failure(HttpOutcome::DataProcessingError,
                           FormatText("Reply larger than {0} bytes", _options.maxReplyBytes), StatusOf(*raw->reply)));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, call.deadline, [this, raw] { TakeBody(*raw); });
    QObject::connect(reply, &QNetworkReply::finished, call.deadline, [this, raw] { OnFinished(*raw); });
    const int seconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : HttpRequest::DefaultTimeoutSeconds;
    QObject::connect(call.deadline, &QTimer::timeout, call.deadline, [this, raw, seconds] {
        Finish(*raw, Failure(HttpOutcome::ConnectionError, FormatText("Request timed out after {0} s", seconds)));
    });
    // Not restarted when data arrives, so a reply that merely trickles in is cut off too.
    call.deadline->start(std::chrono::seconds(seconds));
    // A reply already finished may have emitted its signal before the handlers were connected.
    // Should the signal still come, Release has disconnected it by then.
    if (reply->isFinished())
        OnFinished(call);
}

void QtHttpTransport::TakeBody(Call& call)
{
    if (!call.reply)
        return;
    call.body += call.reply->readAll();
    // The cap itself is allowed: by default 16777216 bytes pass and one more ends the call. The
    // failure is built before Finish releases the reply, while its status can still be read.
    if (call.body.size() > _options.maxReplyBytes)
        Finish(call, Failure(HttpOutcome::DataProcessingError,
                             FormatText("Reply larger than {0} bytes", _options.maxReplyBytes), StatusOf(*call.reply)));
}

void QtHttpTransport::OnFinished(Call& call)
{
    // Collects bytes that readyRead has not handed over. If they cross the cap, TakeBody finishes
    // the call and call.reply is null afterwards.
    TakeBody(call);
    if (!call.reply)
        return;
    const QNetworkReply& network = *call.reply;
    const int status = StatusOf(network);
    HttpReply reply;
    // Tested before the network error, since Qt reports 4xx and 5xx as errors as well: a 404
    // becomes a ProtocolError that keeps its body and headers.
    if (status >= 400)
        reply = Failure(HttpOutcome::ProtocolError, StatusText(network), status);
    else if (network.error() != QNetworkReply::NoError)
        reply = TransportFailure(network);
    else
    {
        reply.outcome = HttpOutcome::Success;
        reply.status = status;
    }
    if (reply.outcome == HttpOutcome::Success || reply.outcome == HttpOutcome::ProtocolError)
    {
        // Has to come before Finish, whose Release clears the body.
        reply.body = std::move(call.body);
        for (const auto& [name, value] : network.rawHeaderPairs())
            reply.headers.emplace_back(name, value);
    }
    Finish(call, std::move(reply));
}

void QtHttpTransport::Release(Call& call)
{
    // Clearing the pointer first makes a repeated Release return at once, so Finish, Drop and the
    // destructor can each call it.
    QNetworkReply* network = std::exchange(call.reply, nullptr);
    if (!network)
        return;
    QTimer* deadline = std::exchange(call.deadline, nullptr);
    deadline->stop();
    // The handlers go before abort, which emits finished and would otherwise lead back into
    // OnFinished.
    QObject::disconnect(network, nullptr, deadline, nullptr);
    QObject::disconnect(deadline, nullptr, deadline, nullptr);
    if (network->isRunning())
        network->abort();
    // Deferred, because Release may be running inside a signal of this reply or of its timer.
    network->deleteLater();
    call.body.clear();
}

void QtHttpTransport::Finish(Call& call, HttpReply reply)
{
    // The first result stands, so a call posts one delivery at most.
    if (call.result)
        return;
    Release(call);
    call.result = std::move(reply);
    // Through the event loop, so that done never runs inside Send, nor inside a signal of the reply
    // (done may destroy this transport).
    QMetaObject::invokeMethod(
        _manager.get(), [this, weak = call.weak_from_this()] { Deliver(weak); }, Qt::QueuedConnection);
}

void QtHttpTransport::Deliver(const std::weak_ptr<Call>& weak)
{
    // Expired when the exchange was cancelled after Finish had posted this delivery.
    std::shared_ptr<Call> call = weak.lock();
    if (!call)
        return;
    // Callback and reply are moved out and the call is dropped before done runs, so the handle is
    // no longer pending inside done. No member may be touched after done, which can destroy the
    // transport.
    Done done = std::move(call->done);
    HttpReply reply = std::move(*call->result);
    Drop(*call);
    call.reset();
    if (done)
        done(std::move(reply));
}

void QtHttpTransport::Drop(Call& call)
{
    // Both callers hold a shared_ptr meanwhile, since erasing gives up the list's own reference.
    Release(call);
    std::erase_if(_calls, [&call](const std::shared_ptr<Call>& entry) { return entry.get() == &call; });
}

} // namespace Velkaro::Engine
