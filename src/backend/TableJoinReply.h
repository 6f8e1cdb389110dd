#pragma once
// The lenient reading of a table join or reconnect reply, which names the room that the launcher must
// join and may come in several shapes. A capacity refusal is handed back as a reply, so that the caller
// can wait and ask again; a reply with neither a room nor a table key is an error.

#include "backend/BackendClient.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace Velkaro::Backend
{

class TableJoinReply
{
public:
    static void HandleGameTableJoinResponse(const QString& raw, const OnSuccess<GameTableJoinResponseDto>& onSuccess,
                                            const OnError& onError);
    // The record, with its texts filled from the key scan where the reader left them blank; never fails.
    static GameTableJoinResponseDto ParseGameTableJoinResponse(const QString& raw);
    // A scan of the text, not a JSON reader: the text value of the first "fieldName" that stands as a
    // key (nothing but white space between it and its ":"), at any depth. Escapes are not decoded: a
    // backslash is dropped and the next character kept. The empty text when the key holds no text.
    static QString ExtractJsonString(QStringView json, QStringView fieldName);
    static QString FirstNonEmpty(std::initializer_list<QString> values);
    static bool IsCapacityWaitResponse(const QString& error);
};

} // namespace Velkaro::Backend
