#pragma once
// One HTTP request as the program forms it. Headers go out in the order given.

#include <QByteArray>
#include <QString>

#include <string_view>
#include <utility>
#include <vector>

namespace Velkaro::Engine
{

enum class HttpMethod
{
    Get,
    Post,
};

// "GET" or "POST".
std::string_view EnumName(HttpMethod method);

using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;

struct HttpRequest
{
    static constexpr int DefaultTimeoutSeconds = 20;

    HttpMethod method = HttpMethod::Get;
    QString url;
    HttpHeaders headers;
    QByteArray body;
    // The whole exchange, from sending to the last byte of the reply, on the wall clock; 0 or less
    // means the default.
    int timeoutSeconds = DefaultTimeoutSeconds;
};

} // namespace Velkaro::Engine
