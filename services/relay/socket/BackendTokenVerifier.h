#pragma once
// Who a player's access token belongs to, as the backend's "GET /me" says: 200 with a non-blank
// user.id is that user, 401 or 403 a refused token, and anything else (no answer within 5 s, another
// status, a reply without a user) an unavailable backend. The token goes only into the Authorization
// header; it is never logged.
//
// The question goes over HTTP to the backend's address, or, inside the local backend's program, to
// the backend in the same process.

#include "relay/logic/Relay.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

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

    // Over HTTP to the backend at this address ("http://127.0.0.1:3000").
    explicit BackendTokenVerifier(const QUrl& backend);
    explicit BackendTokenVerifier(AskMe ask);
    ~BackendTokenVerifier() override;

    void Verify(const QString& accessToken, std::function<void(Identity)> answer) override;

    // The identity that a "/me" reply gives; status 0 is no reply.
    static Identity IdentityOf(int status, QByteArrayView body);

private:
    AskMe _ask;
    std::unique_ptr<QNetworkAccessManager> _network;
    std::unique_ptr<QObject> _alive; // destroyed first: no reply answers after the verifier has gone
};

} // namespace Velkaro::Relay
