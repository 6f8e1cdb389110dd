/*
 * Turns a Qt HTTP request into the backend's own Request, waits for Handle to return and writes
 * the Reply to the socket before giving control back to the server. Listen must succeed before
 * requests can arrive; after that the server calls handleRequest, which claims each request by
 * returning true.
 */
#include "local_backend/http/HttpAdapter.h"

#include "local_backend/logic/LocalBackend.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLocale>
#include <QMetaEnum>

namespace Velkaro::LocalBackend
{

namespace
{

QByteArray MethodName(QHttpServerRequest::Method method)
{
    // valueToKey gives null for a value that matches no enum key, hence the fallback; a key such
    // as "Get" becomes "GET".
    const char* name = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return name ? QByteArray(name).toUpper() : QByteArray("UNKNOWN");
}

// The HTTP date form: "Tue, 29 Dec 2026 06:41:05 GMT".
QByteArray HttpDate(const QDateTime& time)
{
    // The C locale keeps day and month names English whatever the system's language, and toUTC
    // makes the literal GMT true.
    return QLocale::c().toString(time.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

} // namespace

quint16 HttpAdapter::Listen(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

bool HttpAdapter::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    Request in{.method = MethodName(request.method()), .target = {}, .headers = {}, .body = request.body()};
    const QUrl url = request.url();
    // Path and query stay percent-encoded, so an escape such as %2F reaches the logic as an escape
    // and not as a separator.
    in.target = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        in.target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    for (const auto& [name, value] : request.headers())
        in.headers.emplace_back(name, value);

    const Reply out = _backend.Handle(in);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(out.status));
    responder.writeHeader("Content-Type", out.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(out.body.size()));
    for (const auto& [name, value] : out.headers)
        responder.writeHeader(name, value);
    // The client reads the server's time from it (the inbox compares each notice's time with it).
    if (out.Header("Date").isEmpty())
        responder.writeHeader("Date", HttpDate(QDateTime::currentDateTimeUtc()));
    responder.writeBody(out.body);
    return true;
}

void HttpAdapter::missingHandler(const QHttpServerRequest&, QTcpSocket*)
{
    // Never reached: handleRequest answers every request.
}

} // namespace Velkaro::LocalBackend
