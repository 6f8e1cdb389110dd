#pragma once
// Who a player's access token belongs to, as the backend's "GET /me" says: 200 with a non-blank
// user.id is that user, 401 or 403 a refused token, and anything else (no answer within the relay's
// wait, another status, a reply without a user) an unavailable backend. The token goes only into the
// Authorization header; it is never logged.
//
// The question goes over HTTP to the backend's address, or, inside the local backend's program, to
// the backend in the same process. Over HTTP a burst of players waits its turn: at most
// MaxQuestionsInFlight questions are out at once, the rest wait in order, and each question has what
// is left of its wait to be answered in; one whose wait (all but a tenth of it) ran out in the queue
// is answered as unavailable without asking, since its player will not be there to be let in.

#include "relay/logic/Relay.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

namespace Velkaro::Relay
{

class BackendTokenVerifier final : public TokenVerifier
{
public:
    // Answers the status and body of "GET /me" for the token, now or later.
    using AskMe =
        std::function<void(const QString& accessToken, std::function<void(int status, QByteArray body)> answer)>;

    static constexpr int MaxQuestionsInFlight = 6;

    // Over HTTP to the backend at this address ("http://127.0.0.1:3000"); a question waits at most
    // waitSeconds from its Verify, in the queue and on the backend together.
    explicit BackendTokenVerifier(const QUrl& backend, double waitSeconds = VerifySeconds);
    explicit BackendTokenVerifier(AskMe ask);
    ~BackendTokenVerifier() override;

    void Verify(const QString& accessToken, std::function<void(Identity)> answer) override;

    // The identity that a "/me" reply gives; status 0 is no reply.
    static Identity IdentityOf(int status, QByteArrayView body);

private:
    struct Question
    {
        QString token;
        std::function<void(int status, QByteArray body)> answer;
        QDeadlineTimer deadline;
    };

    void AskNext();

    AskMe _ask;
    std::unique_ptr<QNetworkAccessManager> _network;
    QUrl _meUrl;
    double _waitSeconds = VerifySeconds;
    std::deque<Question> _queue;
    int _inFlight = 0;
    std::unique_ptr<QObject> _alive; // destroyed first: no reply answers after the verifier has gone
};

} // namespace Velkaro::Relay
