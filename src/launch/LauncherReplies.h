#pragma once
// What the launcher reads from the backend's table replies and error texts. Plain text rules.
//
// A join reply names its room in the first field that is not blank of roomName, tableKey, data.tableKey
// and table.tableKey, and its status likewise in status, data.status and table.status. A capacity
// refusal ("capacity_full", "server_capacity_full") is a reply to wait on and ask again; any other
// reply with ok false and an error text is a refusal, whatever room it names.
//
// A failed reconnect is judged on the backend's own reply text only: the client's texts for an exchange
// that got no reply ("Request failed: ...", "Invalid server response: ...") name no table state, even
// when a transport error says "closed".

#include <QString>

#include <optional>

namespace Velkaro::Backend
{
struct GameTableJoinResponseDto;
}

namespace Velkaro::OstrelTable
{

struct LauncherReplies
{
    static QString ResolveProductionRoomName(const Backend::GameTableJoinResponseDto* reply);
    static QString ResolveTableStatus(const Backend::GameTableJoinResponseDto* reply);
    static bool IsPlayingTableResponse(const Backend::GameTableJoinResponseDto* reply);
    static bool IsCapacityFullResponse(const Backend::GameTableJoinResponseDto* reply);
    static int ResolveCapacityRetrySeconds(const Backend::GameTableJoinResponseDto* reply);
    // The refusal text of a reply that is neither a table nor a capacity wait; none for a table.
    static std::optional<QString> RefusalOf(const Backend::GameTableJoinResponseDto& reply);

    // The text came from the backend itself, not from the client's account of a failed exchange.
    static bool IsBackendReplyText(const QString& error);
    static bool IsClosedTableReconnectError(const std::optional<QString>& error);
    static bool IsStaleSavedTableReconnectError(const std::optional<QString>& error);
};

} // namespace Velkaro::OstrelTable
