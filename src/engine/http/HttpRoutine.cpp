/*
 * Wraps one transport exchange in a Pending. Its function starts the send and returns the exchange
 * as a shared pointer, which keeps the request alive: dropping it cancels. Without a transport,
 * reply runs at once with a ConnectionError.
 */
#include "engine/http/HttpRoutine.h"

namespace Velkaro::Engine
{

Pending<HttpReply> SendHttp(Runtime& runtime, HttpRequest request)
{
    return Pending<HttpReply>(
        [&runtime, request = std::move(request)](std::function<void(HttpReply)> reply) -> std::shared_ptr<void> {
            HttpTransport* transport = runtime.GetHttp();
            if (!transport)
            {
                HttpReply none;
                none.outcome = HttpOutcome::ConnectionError;
                none.error = QStringLiteral("No network transport");
                reply(std::move(none));
                return nullptr;
            }
            return std::shared_ptr<HttpExchange>(transport->Send(request, std::move(reply)));
        });
}

} // namespace Velkaro::Engine
