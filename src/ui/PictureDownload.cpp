/*
 * Answers from the pictures already kept for the runtime, or else sends a GET, decodes the body
 * and keeps the result. Each path ends in one reply, with a null picture for a failure.
 */
#include "ui/PictureDownload.h"

#include "engine/http/HttpTransport.h"

#include <map>

namespace Velkaro::UI
{

namespace
{
struct DownloadedPictures
{
    std::map<QString, std::shared_ptr<const Picture>> byAddress;
};
} // namespace

Engine::Pending<std::shared_ptr<const Picture>> DownloadPicture(Engine::Runtime& runtime, QString url)
{
    using Result = std::shared_ptr<const Picture>;
    // The runtime is captured by reference and used again when the response comes, so it must
    // outlive the exchange.
    return Engine::Pending<Result>([&runtime, url](std::function<void(Result)> reply) -> std::shared_ptr<void> {
        auto& kept = runtime.Statics<DownloadedPictures>().byAddress;
        if (const auto found = kept.find(url); found != kept.end())
        {
            reply(found->second);
            return nullptr;
        }
        Engine::HttpTransport* transport = runtime.GetHttp();
        if (!transport)
        {
            reply(nullptr);
            return nullptr;
        }
        Engine::HttpRequest request{.method = Engine::HttpMethod::Get, .url = url};
        auto exchange =
            transport->Send(std::move(request), [&runtime, url, reply = std::move(reply)](Engine::HttpReply response) {
                Result picture = response.IsSuccess() ? Picture::FromBytes(url, response.body) : nullptr;
                // Only a decoded picture is kept; after a failure the next request for the address
                // goes to the network again.
                if (picture)
                    runtime.Statics<DownloadedPictures>().byAddress[url] = picture;
                reply(std::move(picture));
            });
        // Whoever started the request holds the exchange from here on.
        return std::shared_ptr<Engine::HttpExchange>(std::move(exchange));
    });
}

} // namespace Velkaro::UI
