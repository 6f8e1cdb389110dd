/*
 * Turns the signals of a QWebSocket into the link events a session listens to. Dial joins the base
 * address and the room's path and hands back a link that starts connecting in its constructor.
 * Incoming messages pass through Raise, while every way a connection can end leads to Finish,
 * which reports it once and silences whatever comes later. Three flags (opened, closing, closed)
 * decide what may be sent and which reason is reported.
 */
#include "realtime/WebSocketTransport.h"

#include "engine/core/Runtime.h"

#include <QTimer>
#include <QUrl>
#include <QWebSocket>

namespace Velkaro::Realtime
{

namespace
{

class WebSocketLink final : public RelayLink
{
public:
    WebSocketLink(Engine::Runtime& runtime, const QUrl& url, LinkEvents events)
        : _runtime(runtime), _events(std::move(events)), _socket(new QWebSocket()), _context(new QObject())
    {
        // _context is the receiver of every connection and of the deadline timer, so deleting that
        // one object cuts off all callbacks that capture this.
        QObject::connect(_socket, &QWebSocket::connected, _context, [this] {
            _opened = true;
            Raise(_events.opened);
        });
        QObject::connect(_socket, &QWebSocket::textMessageReceived, _context,
                         [this](const QString& text) { Raise(_events.text, text.toUtf8()); });
        QObject::connect(_socket, &QWebSocket::binaryMessageReceived, _context,
                         [this](const QByteArray& frame) { Raise(_events.binary, frame); });
        QObject::connect(_socket, &QWebSocket::disconnected, _context, [this] { Ended(); });
        QObject::connect(_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), _context,
                         [this](QAbstractSocket::SocketError) {
                             // A failed dial may report only an error, so that can end the link
                             // too, but not while the socket is still in another state. If
                             // disconnected arrives as well, Finish ignores the second call.
                             if (_socket->state() == QAbstractSocket::UnconnectedState)
                                 Ended();
                         });
        _socket->open(url);
    }

    ~WebSocketLink() override
    {
        delete _context; // no signal reaches this link any more
        _socket->abort();
        // Deferred, because the link may be destroyed from inside a handler of one of this
        // socket's own signals.
        _socket->deleteLater();
    }

    void SendText(const QByteArray& json) override
    {
        // Anything sent before the socket has connected or after the link has ended is dropped
        // without notice, so senders must wait for the opened event.
        if (_opened && !_closed)
        {
            _socket->sendTextMessage(QString::fromUtf8(json));
            _socket->flush();
        }
    }

    void SendBinary(const QByteArray& frame) override
    {
        if (_opened && !_closed)
        {
            // Written now rather than on the event loop's next pass: what answers a delivery leaves
            // while it is handled, without one more wake-up to send it.
            _socket->sendBinaryMessage(frame);
            _socket->flush();
        }
    }

    void Close(double deadlineSeconds) override
    {
        if (_closed || _closing)
            return;
        _closing = true;
        // Armed before the close begins, so the link ends even if the relay never answers; 1 s
        // becomes 1000 ms. A second Close returns above and cannot move this deadline.
        QTimer::singleShot(int(deadlineSeconds * 1000), _context, [this] {
            if (_closed)
                return;
            _socket->abort();
            Finish(ShutdownReason::Timeout);
        });
        if (_opened)
            _socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("Ok"));
        else
            _socket->abort();
    }

private:
    // remove_cvref_t keeps the second parameter out of template deduction, so Args comes from the
    // event's signature alone: for text it is const QByteArray&, and the temporary from toUtf8
    // binds to it.
    template <class... Args>
    void Raise(const std::function<void(Args...)>& event, const std::remove_cvref_t<Args>&... args)
    {
        if (_closed || !event)
            return;
        event(args...);
        _runtime.Wake();
    }

    // The socket has gone: a relay never reached is Unreachable; its close frame names the relay's
    // reason; an answered close of our own is Ok; anything else is a broken link.
    void Ended()
    {
        const QString name = _socket->closeReason();
        ShutdownReason reason = _opened ? ShutdownReason::Timeout : ShutdownReason::Unreachable;
        // Malformed also stands for a name that is not recognised, so it counts only when the
        // relay literally sent that word; other unknown text falls through to the checks below.
        if (!name.isEmpty() && (ShutdownReasonFromName(name) != ShutdownReason::Malformed || name == u"Malformed"))
            reason = ShutdownReasonFromName(name);
        else if (_closing && _socket->closeCode() == QWebSocketProtocol::CloseCodeNormal)
            reason = ShutdownReason::Ok;
        Finish(reason);
    }

    void Finish(ShutdownReason reason)
    {
        // Set before the callback runs, so a signal raised during it cannot report the end twice.
        if (std::exchange(_closed, true))
            return;
        if (_events.closed)
            _events.closed(reason);
        _runtime.Wake();
    }

    Engine::Runtime& _runtime;
    LinkEvents _events;
    QWebSocket* _socket;
    QObject* _context;
    // Never reset: it separates a broken link (Timeout) from a relay that was not reached
    // (Unreachable).
    bool _opened = false;
    bool _closing = false;
    bool _closed = false;
};

} // namespace

WebSocketTransport::WebSocketTransport(Engine::Runtime& runtime)
    : WebSocketTransport(runtime, runtime.GetEnvironment()
                                      .Variable(QStringLiteral("VKR_RELAY_URL"))
                                      .value_or(QString::fromLatin1(DefaultRelayUrl)))
{
}

WebSocketTransport::WebSocketTransport(Engine::Runtime& runtime, QString baseUrl)
    : _runtime(runtime), _baseUrl(std::move(baseUrl))
{
    // Paths begin with a slash, so a base ending in ":3001/" would otherwise give
    // ":3001//server/r1".
    while (_baseUrl.endsWith(QLatin1Char('/')))
        _baseUrl.chop(1);
    // Tested after the trimming, so a variable that is set but blank, or holds only slashes, also
    // falls back to the default.
    if (_baseUrl.trimmed().isEmpty())
        _baseUrl = QString::fromLatin1(DefaultRelayUrl);
}

std::unique_ptr<RelayLink> WebSocketTransport::Dial(const QString& path, LinkEvents events)
{
    // The path is already percent-encoded; QUrl must keep it as it is.
    const QUrl url(_baseUrl + path, QUrl::StrictMode);
    return std::make_unique<WebSocketLink>(_runtime, url, std::move(events));
}

} // namespace Velkaro::Realtime
