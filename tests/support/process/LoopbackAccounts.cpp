/*
 * Finds two neighbouring free ports, starts the local backend on them and talks to it over HTTP.
 * StartLocalBackend draws the port from FreePortPair, starts the program and reads what it prints
 * to tell readiness from a port lost to another process. CallBackend and RegisterAccount then send
 * it JSON and turn the event loop until the reply is finished. A failed start shows as port 0; the
 * HTTP status is not handed on, only the JSON of the reply.
 */
#include "support/process/LoopbackAccounts.h"

#include "support/process/ChildProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTcpServer>

#include <memory>

namespace Velkaro::Testing
{

quint16 FreePortPair()
{
    // Below 32768, where Linux starts handing out ports for outgoing connections.
    constexpr quint32 First = 20'000;
    constexpr quint32 Last = 32'000;
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        // The upper bound is exclusive: the port is at most 31999 and its neighbour at most 32000.
        const auto port = quint16(QRandomGenerator::global()->bounded(First, Last));
        QTcpServer probe;
        QTcpServer next;
        // Both sockets listen at the same time, which proves the pair; they close when the scope
        // ends, so that the program can bind the ports.
        if (probe.listen(QHostAddress::LocalHost, port) && next.listen(QHostAddress::LocalHost, port + 1))
            return port;
    }
    return 0;
}

quint16 StartLocalBackend(ChildProcess& program, const QStringList& arguments, ChildOptions options)
{
    static const QRegularExpression ready(QStringLiteral(R"(\[Relay\] Listening|Cannot listen)"));
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const quint16 port = FreePortPair();
        if (port == 0)
            return 0;
        if (!program.Start(ProgramPath(QStringLiteral("quenzal-local")),
                           QStringList{QStringLiteral("--port"), QString::number(port)} + arguments, options))
            return 0;
        const auto line = program.AwaitOutput(ready, 20'000);
        // Of the two texts that the pattern finds, only the one for success begins with a bracket.
        if (line && line->captured(0).startsWith(u'['))
            return port;
        program.Stop();
        // The message may have come after the last search, so the end of the output is looked
        // through once more.
        if (!line && !program.Output().contains(QStringLiteral("Cannot listen")))
            return 0; // it failed for another reason: trying again would not help
    }
    return 0;
}

QJsonObject CallBackend(const QString& baseUrl, const QByteArray& method, const QString& path, const QString& token,
                        const QByteArray& body)
{
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(baseUrl + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
    // Declared after the manager, so it goes first: the manager deletes the replies that it still
    // owns.
    std::unique_ptr<QNetworkReply> reply(http.sendCustomRequest(request, method, body));
    PumpUntil([&] { return reply->isFinished(); }, 30'000);
    return QJsonDocument::fromJson(reply->readAll()).object();
}

RegisteredAccount RegisterAccount(const QString& baseUrl, const QString& name)
{
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/auth/register")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body{{QStringLiteral("username"), name},
                           {QStringLiteral("displayName"), name},
                           {QStringLiteral("password"), QStringLiteral("pass-word-1")},
                           {QStringLiteral("pvnToken"), QString()},
                           {QStringLiteral("platform"), QStringLiteral("Linux")},
                           {QStringLiteral("appVersion"), QStringLiteral("1.0")},
                           {QStringLiteral("deviceId"), QStringLiteral("device-") + name}};
    std::unique_ptr<QNetworkReply> reply(http.post(request, QJsonDocument(body).toJson()));
    PumpUntil([&] { return reply->isFinished(); }, 30'000);
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    // A missing key reads as an empty string and a missing user as an empty object, so an error's
    // body needs no branch of its own.
    return {answer[QStringLiteral("accessToken")].toString(),
            answer[QStringLiteral("user")].toObject()[QStringLiteral("id")].toString()};
}

} // namespace Velkaro::Testing
