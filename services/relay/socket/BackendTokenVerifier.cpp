/*
 * Turns an access token into an identity by one GET request and a reading of its status and body.
 * Verify hands the token to _ask, which is either the caller's own function or one that puts the
 * question in a queue for AskNext. A finished reply frees its place and calls AskNext again, so
 * the queue moves on without a timer.
 */
#include "relay/socket/BackendTokenVerifier.h"

#include "engine/json/Json.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace Velkaro::Relay
{
namespace
{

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
    // Trailing slashes go first: a backend path of "/api/" gives "/api/me", and an empty path
    // gives "/me".
    QString path = backend.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    backend.setPath(path + QStringLiteral("/me"));
    return backend;
}

} // namespace

BackendTokenVerifier::BackendTokenVerifier(const QUrl& backend, double waitSeconds)
    : _network(std::make_unique<QNetworkAccessManager>()), _meUrl(MeUrl(backend)), _waitSeconds(waitSeconds),
      _alive(std::make_unique<QObject>())
{
    _ask = [this](const QString& token, std::function<void(int, QByteArray)> answer) {
        // The deadline starts here, so time spent in the queue counts against the same wait.
        _queue.push_back({token, std::move(answer), QDeadlineTimer(qint64(_waitSeconds * 1000))});
        AskNext();
    };
}

void BackendTokenVerifier::AskNext()
{
    while (_inFlight < MaxQuestionsInFlight && !_queue.empty())
    {
        // The question leaves the queue before its answer runs, since an answer may lead to
        // another Verify and so back into this method.
        Question question = std::move(_queue.front());
        _queue.pop_front();
        // With under a tenth of its wait left, the backend would hardly answer in time.
        const qint64 left = question.deadline.remainingTime();
        // With a wait of 10 seconds the bound is 1000 ms: a question with 800 ms left is answered
        // with status 0.
        if (left < qint64(_waitSeconds * 100))
        {
            question.answer(0, {});
            continue;
        }
        QNetworkRequest request(_meUrl);
        request.setRawHeader("Authorization", "Bearer " + question.token.toUtf8());
        request.setRawHeader("Accept", "application/json");
        request.setTransferTimeout(int(left));
        // A redirect would carry the token elsewhere; it counts as no answer.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = _network->get(request);
        ++_inFlight;
        QObject::connect(reply, &QNetworkReply::finished, _alive.get(),
                         [this, reply, answer = std::move(question.answer)] {
                             reply->deleteLater();
                             // The place is freed before the answer runs, so a question asked from
                             // within it can use the place.
                             --_inFlight;
                             // Without an HTTP answer the attribute is empty and the status reads
                             // as 0, which IdentityOf takes for unavailable.
                             const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                             answer(status, reply->readAll());
                             AskNext();
                         });
    }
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
