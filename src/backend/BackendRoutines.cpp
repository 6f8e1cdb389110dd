#include "backend/BackendRoutines.h"

#include "engine/core/Runtime.h"
#include "engine/http/HttpRoutine.h"
#include "engine/text/Blank.h"

namespace Velkaro::Backend
{

namespace
{

bool LogsLines(const BackendRequest& request)
{
    return request.log != BackendLog::None;
}

void LogRequest(Engine::Runtime& runtime, const BackendRequest& request)
{
    if (!LogsLines(request))
        return;
    const Engine::HttpRequest& http = request.http;
    Engine::Log& log = runtime.GetLog();
    if (http.method == Engine::HttpMethod::Post && request.log == BackendLog::Whole)
        log.Info("[BackendClient] {0} {1} token={2} timeout={3} body={4}", http.method, http.url, request.hasToken,
                 http.timeoutSeconds, QString::fromUtf8(http.body));
    else
        log.Info("[BackendClient] {0} {1} token={2} timeout={3}", http.method, http.url, request.hasToken,
                 http.timeoutSeconds);
}

void LogResponse(Engine::Runtime& runtime, const BackendRequest& request, const Engine::HttpReply& reply)
{
    if (!LogsLines(request))
        return;
    const QString body = request.log == BackendLog::NoBodies
                             ? QString()
                             : BackendClient::ShortenForLog(reply.Text(), BackendClient::ReplyLogLength);
    runtime.GetLog().Info("[BackendClient] {0} result={1} code={2} error={3} url={4} body={5}", request.http.method,
                          reply.outcome, reply.status, reply.error.isEmpty() ? QStringLiteral("-") : reply.error,
                          request.http.url, body);
}

void Report(const OnError& onError, const QString& text)
{
    if (onError)
        onError(text);
}

QString InvalidResponse(const QString& message)
{
    return QStringLiteral("Invalid server response: ") + message;
}

} // namespace

QString BuildErrorMessage(const Engine::HttpReply& reply)
{
    QString text = reply.Text();
    if (!IsBlank(text))
        return text;
    return Engine::FormatText("Request failed: {0} {1}", reply.status, reply.error);
}

Engine::Routine RunJson(Engine::Runtime* runtime, BackendRequest request, ReplyReader reader, OnError onError)
{
    LogRequest(*runtime, request);
    const Engine::HttpReply reply = co_await Engine::SendHttp(*runtime, request.http);
    LogResponse(*runtime, request, reply);
    if (!reply.IsSuccess())
    {
        Report(onError, BuildErrorMessage(reply));
        co_return;
    }
    const ReplyRead read = reader(reply.body);
    if (read.kind == ReplyRead::Kind::NoRecord)
        Report(onError, InvalidResponse(QStringLiteral("empty or unparsable JSON. body=") +
                                        BackendClient::ShortenForLog(reply.Text(), BackendClient::ErrorBodyLength)));
    else if (read.kind == ReplyRead::Kind::Failed)
        Report(onError, InvalidResponse(read.message));
}

Engine::Routine RunRaw(Engine::Runtime* runtime, BackendRequest request, OnText onSuccess, OnError onError)
{
    LogRequest(*runtime, request);
    const Engine::HttpReply reply = co_await Engine::SendHttp(*runtime, request.http);
    LogResponse(*runtime, request, reply);
    if (!reply.IsSuccess())
        Report(onError, BuildErrorMessage(reply));
    else if (onSuccess)
        onSuccess(reply.Text());
}

Engine::Routine RunClaim(Engine::Runtime* runtime, BackendRequest request, ReplyReader reader, OnError onError)
{
    const Engine::HttpReply reply = co_await Engine::SendHttp(*runtime, request.http);
    const ReplyRead read = reader(reply.body);
    if (read.kind == ReplyRead::Kind::Delivered)
        co_return;
    if (read.kind == ReplyRead::Kind::Failed)
        Report(onError, InvalidResponse(read.message));
    else if (reply.IsSuccess())
        Report(onError, QStringLiteral("Empty server response."));
    else
        Report(onError, BuildErrorMessage(reply));
}

} // namespace Velkaro::Backend
