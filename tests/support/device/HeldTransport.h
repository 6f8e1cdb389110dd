/*
 * Sending a request completes nothing by itself: the request and its callback are stored in an
 * entry that the test and the returned exchange share. The test answers by calling the entry's
 * `done`, for instance with a reply from Ok, and reads `cancelled` to see whether the caller gave
 * up.
 */
#pragma once
// An HTTP transport that holds each exchange until the test answers it, and notes cancellations.

#include "engine/http/HttpTransport.h"

#include <memory>
#include <vector>

namespace Velkaro::Testing
{

class HeldTransport final : public Engine::HttpTransport
{
public:
    struct Held
    {
        Engine::HttpRequest request;
        Done done;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Held>> held;

    std::unique_ptr<Engine::HttpExchange> Send(Engine::HttpRequest request, Done done) override
    {
        auto entry = std::make_shared<Held>(Held{std::move(request), std::move(done)});
        held.push_back(entry);
        return std::make_unique<Exchange>(entry);
    }

    // A reply of status 200 with the body.
    static Engine::HttpReply Ok(QByteArray body)
    {
        Engine::HttpReply reply;
        reply.outcome = Engine::HttpOutcome::Success;
        reply.status = 200;
        reply.body = std::move(body);
        return reply;
    }

private:
    struct Exchange final : Engine::HttpExchange
    {
        std::shared_ptr<Held> entry;
        explicit Exchange(std::shared_ptr<Held> held) : entry(std::move(held)) {}
        // Dropping the exchange counts as cancelling it. The entry outlives it in `held`, so the
        // test can still inspect the request afterwards.
        ~Exchange() override { Cancel(); }
        void Cancel() override { entry->cancelled = true; }
        bool IsPending() const override { return !entry->cancelled; }
    };
};

} // namespace Velkaro::Testing
