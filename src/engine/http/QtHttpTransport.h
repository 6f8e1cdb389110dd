#pragma once
// The HTTP transport of a desktop process, on Qt's network access. TLS peers are always verified
// (TLS 1.2 or later); redirects are followed only within the same scheme, host and port; a reply
// larger than the cap is refused; each exchange has one time-out for the whole of it, on the wall
// clock.

#include "engine/http/HttpTransport.h"

#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace Velkaro::Engine
{

class QtHttpTransport final : public HttpTransport
{
public:
    struct Options
    {
        qint64 maxReplyBytes = qint64{16} * 1024 * 1024;
        int maxRedirects = 5;
    };

    QtHttpTransport();
    explicit QtHttpTransport(Options options);
    ~QtHttpTransport() override;
    QtHttpTransport(const QtHttpTransport&) = delete;
    QtHttpTransport& operator=(const QtHttpTransport&) = delete;

    [[nodiscard]] std::unique_ptr<HttpExchange> Send(HttpRequest request, Done done) override;

    // Exchanges whose done is still to come.
    std::size_t PendingCount() const { return _calls.size(); }

private:
    struct Call;
    class Exchange;

    void Start(Call& call, const HttpRequest& request);
    void TakeBody(Call& call);
    void OnFinished(Call& call);
    // Stops the network side of the call, when it still runs, without a word to its handlers.
    void Release(Call& call);
    // Releases the call and posts its reply to the event loop.
    void Finish(Call& call, HttpReply reply);
    void Deliver(const std::weak_ptr<Call>& weak);
    void Drop(Call& call);

    Options _options;
    std::unique_ptr<QNetworkAccessManager> _manager;
    std::vector<std::shared_ptr<Call>> _calls;
};

} // namespace Velkaro::Engine
