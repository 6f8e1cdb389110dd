#include "support/process/LoopbackAccounts.h"

#include "support/process/ChildProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>

#include <memory>

namespace Velkaro::Testing
{

quint16 FreePortPair()
{
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        QTcpServer probe;
        QTcpServer next;
        if (probe.listen(QHostAddress::LocalHost, 0) && probe.serverPort() < 65535 &&
            next.listen(QHostAddress::LocalHost, probe.serverPort() + 1))
            return probe.serverPort();
    }
    return 0;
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
    return {answer[QStringLiteral("accessToken")].toString(),
            answer[QStringLiteral("user")].toObject()[QStringLiteral("id")].toString()};
}

} // namespace Velkaro::Testing
