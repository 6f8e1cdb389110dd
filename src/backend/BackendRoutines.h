#pragma once
// The request routines behind every call of BackendClient, and the typed forms of them. Included by
// the client's own sources and by parts that reach the backend with a record of their own; it brings
// the JSON reader, so keep it out of other headers.

#include "backend/BackendClient.h"
#include "engine/json/Json.h"
#include "engine/text/Blank.h"

#include <exception>
#include <optional>
#include <utility>

namespace Velkaro::Engine
{
struct HttpReply;
}

namespace Velkaro::Backend
{

using Engine::IsBlank;

// "Request failed: {status} {transport error}" for a blank reply text, else the reply text unchanged.
QString BuildErrorMessage(const Engine::HttpReply& reply);

// What came of reading a successful reply and handing it to the success callback.
struct ReplyRead
{
    enum class Kind
    {
        Delivered,
        NoRecord, // a blank reply
        Failed,   // the reader or the success callback failed, with a message
    };
    Kind kind = Kind::Delivered;
    QString message;
};
using ReplyReader = std::function<ReplyRead(const QByteArray& body)>;

// Reads the reply as a T and hands it on; a blank reply is no record, or a T at its defaults when
// emptyGivesDefault. A failure inside onSuccess is reported like one of the reader.
template <class T>
ReplyReader ReadInto(OnSuccess<T> onSuccess, bool emptyGivesDefault = false)
{
    return [onSuccess = std::move(onSuccess), emptyGivesDefault](const QByteArray& body) -> ReplyRead {
        std::optional<T> record;
        if (!IsBlank(QString::fromUtf8(body)))
        {
            QString error;
            record = Engine::ReadJson<T>(body, &error);
            if (!record)
                return {ReplyRead::Kind::Failed, error};
        }
        if (!record && !emptyGivesDefault)
            return {ReplyRead::Kind::NoRecord, {}};
        if (!record)
            record.emplace();
        try
        {
            if (onSuccess)
                onSuccess(std::move(*record));
        }
        catch (const std::exception& failure)
        {
            return {ReplyRead::Kind::Failed, QString::fromUtf8(failure.what())};
        }
        return {};
    };
}

// The reply must still be a T; the callback hears only that it was.
template <class T>
ReplyReader ReadThenNotify(OnDone onSuccess)
{
    return ReadInto<T>([onSuccess = std::move(onSuccess)](T) {
        if (onSuccess)
            onSuccess();
    });
}

// Every field is written; a text never set goes out as "".
template <class T>
QByteArray WriteBody(const T& record)
{
    return Engine::WriteJson(record, Engine::NullText::AsEmpty);
}

// A JSON call: the reader gets a successful reply; a blank one is "empty or unparsable".
Engine::Routine RunJson(Engine::Runtime* runtime, BackendRequest request, ReplyReader reader, OnError onError);
// A raw call: a successful reply's text goes to onSuccess unread and unguarded.
Engine::Routine RunRaw(Engine::Runtime* runtime, BackendRequest request, OnText onSuccess, OnError onError);
// A chest claim: a reply text that is not blank is read whatever the status, so a refusal arrives as a
// record; a successful blank reply is "Empty server response.".
Engine::Routine RunClaim(Engine::Runtime* runtime, BackendRequest request, ReplyReader reader, OnError onError);

template <class T>
Engine::Routine GetJson(BackendClient& client, QStringView path, const QString& accessToken, OnSuccess<T> onSuccess,
                        OnError onError, int timeoutSeconds = 0)
{
    return RunJson(&client.GetRuntime(), client.FormGet(path, accessToken, timeoutSeconds),
                   ReadInto<T>(std::move(onSuccess)), std::move(onError));
}

template <class T>
Engine::Routine PostJson(BackendClient& client, QStringView path, QByteArray body, const QString& accessToken,
                         OnSuccess<T> onSuccess, OnError onError, BackendLog log = BackendLog::Whole)
{
    return RunJson(&client.GetRuntime(), client.FormPost(path, std::move(body), accessToken, log),
                   ReadInto<T>(std::move(onSuccess)), std::move(onError));
}

// A POST of raw bytes; writes no log lines, and a blank successful reply reads as a T at its defaults.
template <class T>
Engine::Routine PostBytes(BackendClient& client, QStringView path, QByteArray bytes, QByteArray contentType,
                          const QString& accessToken, OnSuccess<T> onSuccess, OnError onError)
{
    return RunJson(&client.GetRuntime(),
                   client.FormPost(path, std::move(bytes), accessToken, BackendLog::None, std::move(contentType)),
                   ReadInto<T>(std::move(onSuccess), true), std::move(onError));
}

} // namespace Velkaro::Backend
