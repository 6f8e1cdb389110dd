#include "relay/socket/BackendTokenVerifier.h"

#include "engine/json/Json.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace Velkaro::Relay
{
namespace
{

constexpr int TimeoutMilliseconds = 5000;

struct MeUser
{
    QString id;
    static void Fields(auto& self, auto& v) { v("id", self.id); }
};

struct MeReply
{
    MeUser user;
    static void Fields(auto& self, auto& v) { v("user", self.user); }
};

QUrl MeUrl(QUrl backend)
{
    QString path = backend.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    backend.setPath(path + QStringLiteral("/me"));
    return backend;
}

} // namespace

BackendTokenVerifier::BackendTokenVerifier(const QUrl& backend)
    : _network(std::make_unique<QNetworkAccessManager>()), _alive(std::make_unique<QObject>())
{
    _ask = [this, url = MeUrl(backend)](const QString& token, std::function<void(int, QByteArray)> answer) {
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setRawHeader("Accept", "application/json");
        request.setTransferTimeout(TimeoutMilliseconds);
        // A redirect would carry the token elsewhere; it counts as no answer.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = _network->get(request);
        QObject::connect(reply, &QNetworkReply::finished, _alive.get(), [reply, answer = std::move(answer)] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            answer(status, reply->readAll());
        });
    };
}

BackendTokenVerifier::BackendTokenVerifier(AskMe ask) : _ask(std::move(ask)), _alive(std::make_unique<QObject>()) {}

BackendTokenVerifier::~BackendTokenVerifier()
{
    _alive.reset();
    _network.reset();
}

void BackendTokenVerifier::Verify(const QString& accessToken, std::function<void(Identity)> answer)
{
    _ask(accessToken,
         [answer = std::move(answer)](int status, const QByteArray& body) { answer(IdentityOf(status, body)); });
}

Identity BackendTokenVerifier::IdentityOf(int status, QByteArrayView body)
{
    if (status == 401 || status == 403)
        return {.outcome = Identity::Outcome::Refused, .userId = {}};
    if (status != 200)
        return {};
    const std::optional<MeReply> me = Engine::ReadJson<MeReply>(body);
    if (!me || me->user.id.trimmed().isEmpty())
        return {};
    return {.outcome = Identity::Outcome::Verified, .userId = me->user.id};
}

} // namespace Velkaro::Relay
