#pragma once
// The two forms of every JSON reply: a record, and a refusal with its machine word; and the small
// checks and conversions that every part of the logic makes of a request. Included by the logic's
// sources only: it carries the JSON writer.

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

inline Reply BadJson()
{
    return Error(400, "invalid_json", QStringLiteral("The body must be a JSON object."));
}

// A text to bind to a statement: a null text would be stored as NULL, so it becomes the empty one.
inline QString Text(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Whether the text holds a control or format character, which no field of a request may.
inline bool HasControl(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    return false;
}

} // namespace Velkaro::LocalBackend
