#pragma once
// The two forms of every JSON reply: a record, and a refusal with its machine word. Included by the
// logic's sources only: it carries the JSON writer.

#include "local_backend/logic/Exchange.h"
#include "local_backend/logic/Records.h"

namespace Velkaro::LocalBackend
{

template <class T>
Reply Json(const T& record, int status = 200)
{
    return Reply{.status = status, .body = Engine::WriteJson(record, Engine::NullText::AsEmpty)};
}

inline Reply Error(int status, const char* word, const QString& message)
{
    return Json(ErrorDto{.error = QString::fromLatin1(word), .message = message}, status);
}

} // namespace Velkaro::LocalBackend
