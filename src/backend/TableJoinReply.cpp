/*
 * Turns the raw text of a join reply into at most one callback, run before the handler returns.
 * HandleGameTableJoinResponse has ParseGameTableJoinResponse read the record and fill blank texts
 * from a scan of the raw text, then sorts the result into a capacity refusal, a nameless reply or
 * a usable table. The scan works on views of the text, and no state is kept between calls.
 */
#include "backend/TableJoinReply.h"

#include "backend/BackendRoutines.h"

namespace Velkaro::Backend
{

namespace
{

// Returns the size of the text when only white space is left, so callers check the result against
// the size before they index with it.
qsizetype SkipSpace(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// The position just after the ":" of the first occurrence of the quoted key that stands as a key.
std::optional<qsizetype> FindKey(QStringView json, QStringView fieldName)
{
    const QString quoted = u'"' + fieldName.toString() + u'"';
    // A match that is a value is passed over. In {"a":"status","status":"x"} a comma follows the
    // first "status", so the search goes on to the second.
    for (qsizetype at = json.indexOf(quoted); at >= 0; at = json.indexOf(quoted, at + 1))
    {
        const qsizetype after = SkipSpace(json, at + quoted.size());
        if (after < json.size() && json[after] == u':')
            return after + 1;
    }
    return std::nullopt;
}

QString KeyOf(const std::optional<GameTableDto>& record)
{
    return record ? record->tableKey : QString();
}

} // namespace

QString TableJoinReply::ExtractJsonString(QStringView json, QStringView fieldName)
{
    if (json.isEmpty() || fieldName.isEmpty())
        return {};
    const std::optional<qsizetype> colon = FindKey(json, fieldName);
    if (!colon)
        return {};
    qsizetype at = SkipSpace(json, *colon);
    // A number, null or object ends the scan with the empty text; later keys of the same name are
    // not tried.
    if (at >= json.size() || json[at] != u'"')
        return {};
    QString value;
    for (++at; at < json.size(); ++at)
    {
        const QChar c = json[at];
        if (c == u'"')
            return value;
        // Stepping over the backslash before the next character is added keeps an escaped quote
        // from ending the value.
        if (c == u'\\')
        {
            if (++at >= json.size())
                break;
        }
        value += json[at];
    }
    return {}; // no closing quote
}

QString TableJoinReply::FirstNonEmpty(std::initializer_list<QString> values)
{
    for (const QString& value : values)
        if (!IsBlank(value))
            return value;
    return QStringLiteral("");
}

bool TableJoinReply::IsCapacityWaitResponse(const QString& error)
{
    return error.compare(u"capacity_full", Qt::CaseInsensitive) == 0 ||
           error.compare(u"server_capacity_full", Qt::CaseInsensitive) == 0;
}

GameTableJoinResponseDto TableJoinReply::ParseGameTableJoinResponse(const QString& raw)
{
    // Text that does not read as the record gives a default one, which leaves the scan to supply
    // the fields.
    GameTableJoinResponseDto reply =
        Engine::ReadJson<GameTableJoinResponseDto>(raw.toUtf8()).value_or(GameTableJoinResponseDto{});
    // The lists below are built in full before FirstNonEmpty looks at them, so each scan runs even
    // when the reader has filled the field.
    const auto scanned = [&raw](QStringView key) { return ExtractJsonString(raw, key); };
    reply.tableKey = FirstNonEmpty({reply.tableKey, scanned(u"tableKey")});
    // Must come after tableKey is filled, because the room name falls back to it.
    reply.roomName = FirstNonEmpty({reply.roomName, scanned(u"roomName"), reply.tableKey});
    reply.gameMode = FirstNonEmpty({reply.gameMode, scanned(u"gameMode")});
    reply.status = FirstNonEmpty({reply.status, scanned(u"status")});
    reply.ostrelMode = FirstNonEmpty({reply.ostrelMode, scanned(u"ostrelMode")});
    reply.lobbyName = FirstNonEmpty({reply.lobbyName, scanned(u"lobbyName")});
    if (!reply.data && !IsBlank(reply.tableKey))
        reply.data = GameTableDto{.tableKey = reply.tableKey, .gameMode = reply.gameMode, .status = reply.status};
    return reply;
}

void TableJoinReply::HandleGameTableJoinResponse(const QString& raw,
                                                 const OnSuccess<GameTableJoinResponseDto>& onSuccess,
                                                 const OnError& onError)
{
    GameTableJoinResponseDto reply = ParseGameTableJoinResponse(raw);
    // Tested before the name check, as a refusal need not name a table and would otherwise end as
    // an error.
    if (!reply.ok && IsCapacityWaitResponse(reply.error))
    {
        if (onSuccess)
            onSuccess(std::move(reply));
        return;
    }
    const QString name = FirstNonEmpty({reply.roomName, reply.tableKey, KeyOf(reply.data), KeyOf(reply.table)});
    if (IsBlank(name))
    {
        if (onError)
            onError(QStringLiteral("Backend table response missing roomName/tableKey. body=") +
                    BackendClient::ShortenForLog(raw, BackendClient::ErrorBodyLength));
        return;
    }
    reply.roomName = name;
    // With only a roomName "r1", the table key becomes "r1" too.
    reply.tableKey = FirstNonEmpty({reply.tableKey, name});
    if (onSuccess)
        onSuccess(std::move(reply));
}

} // namespace Velkaro::Backend
