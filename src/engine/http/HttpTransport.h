#pragma once
// How the program sends HTTP requests. The desktop has QtHttpTransport; a test may script its own.
//
// The promises every transport keeps:
//   - done runs once, later, from the event loop: never inside Send;
//   - an exchange that is cancelled, or whose handle is destroyed, is aborted, and its done never runs
//     afterwards; the handle may outlive the transport, and then does nothing;
//   - destroying the transport aborts every exchange in flight without running done.

#include "engine/http/HttpReply.h"
#include "engine/http/HttpRequest.h"

#include <functional>
#include <memory>

namespace Velkaro::Engine
{

class HttpExchange
{
public:
    virtual ~HttpExchange() = default;
    virtual void Cancel() = 0;
    // Whether done is still to come.
    virtual bool IsPending() const = 0;
};

class HttpTransport
{
public:
    using Done = std::function<void(HttpReply reply)>;

    virtual ~HttpTransport() = default;

    // Keep the handle for as long as the reply is wanted: dropping it cancels the exchange.
    [[nodiscard]] virtual std::unique_ptr<HttpExchange> Send(HttpRequest request, Done done) = 0;
};

} // namespace Velkaro::Engine
