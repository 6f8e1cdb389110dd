/*
 * Reduces a join reply or an error text to the answers the launcher acts on: the room, the status,
 * whether to wait for capacity, and whether a reconnect failed for good. Room and status are
 * looked up in the reply itself before its nested records, and the later questions build on these
 * lookups and on the test of where a text came from. No state is kept, and the functions that take
 * a reply by pointer accept null.
 */
#include "launch/LauncherReplies.h"

#include "backend/TableJoinReply.h"
#include "backend/records/TableRecords.h"
#include "launch/OstrelTableLauncher.h"

#include <initializer_list>

namespace Velkaro::OstrelTable
{

namespace
{

using Backend::GameTableJoinResponseDto;
using Backend::TableJoinReply;

QString TableKeyOf(const std::optional<Backend::GameTableDto>& record)
{
    return record ? record->tableKey : QString();
}

QString StatusOf(const std::optional<Backend::GameTableDto>& record)
{
    return record ? record->status : QString();
}

// Finds the words inside longer text too, ignoring case: "closed" matches "Table is Closed".
bool ContainsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QString LauncherReplies::ResolveProductionRoomName(const GameTableJoinResponseDto* reply)
{
    if (!reply)
        return {};
    return TableJoinReply::FirstNonEmpty(
        {reply->roomName, reply->tableKey, TableKeyOf(reply->data), TableKeyOf(reply->table)});
}

QString LauncherReplies::ResolveTableStatus(const GameTableJoinResponseDto* reply)
{
    if (!reply)
        return {};
    return TableJoinReply::FirstNonEmpty({reply->status, StatusOf(reply->data), StatusOf(reply->table)});
}

bool LauncherReplies::IsPlayingTableResponse(const GameTableJoinResponseDto* reply)
{
    // A null reply resolves to an empty status, which does not equal "playing".
    return ResolveTableStatus(reply).compare(u"playing", Qt::CaseInsensitive) == 0;
}

bool LauncherReplies::IsCapacityFullResponse(const GameTableJoinResponseDto* reply)
{
    return reply && !reply->ok && TableJoinReply::IsCapacityWaitResponse(reply->error);
}

int LauncherReplies::ResolveCapacityRetrySeconds(const GameTableJoinResponseDto* reply)
{
    // A wait of zero or less counts as not given: a null reply, 0 and -5 all lead to the default,
    // while 7 gives 7.
    return reply && reply->retryAfterSeconds > 0 ? reply->retryAfterSeconds
                                                 : OstrelTableLauncher::TableCapacityRetrySeconds;
}

std::optional<QString> LauncherReplies::RefusalOf(const GameTableJoinResponseDto& reply)
{
    // None does not prove that a table was given: a reply with ok false and a blank error ends
    // here as well.
    if (reply.ok || reply.error.trimmed().isEmpty() || IsCapacityFullResponse(&reply))
        return std::nullopt;
    return reply.error;
}

bool LauncherReplies::IsBackendReplyText(const QString& error)
{
    const QString text = error.trimmed();
    // Trimming comes before the prefix tests, so leading spaces cannot hide a client text. The
    // prefixes themselves are matched with case.
    return !text.isEmpty() && !text.startsWith(u"Request failed:") && !text.startsWith(u"Invalid server response:");
}

bool LauncherReplies::IsClosedTableReconnectError(const std::optional<QString>& error)
{
    // The source is tested before the words: "Request failed: connection closed" contains "closed"
    // but gives false, while "Table closed" gives true.
    return error && IsBackendReplyText(*error) &&
           ContainsAny(*error,
                       {"Cannot reconnect to a closed table", "table_not_active", "closed", "cancelled", "finished"});
}

bool LauncherReplies::IsStaleSavedTableReconnectError(const std::optional<QString>& error)
{
    return error && IsBackendReplyText(*error) &&
           ContainsAny(*error, {"Player is not in this table", "not in this table"});
}

} // namespace Velkaro::OstrelTable
