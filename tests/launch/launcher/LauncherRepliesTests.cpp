// What the launcher reads from the backend's table replies and error texts.

#include "launch/LauncherReplies.h"

#include "backend/TableJoinReply.h"
#include "backend/records/TableRecords.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

using Backend::GameTableJoinResponseDto;

// Runs the text through the backend's own parser, so the cases below judge replies in the form
// that parsing gives them, absent fields included.
GameTableJoinResponseDto Reply(const char* json)
{
    return Backend::TableJoinReply::ParseGameTableJoinResponse(QString::fromUtf8(json));
}

TEST(LauncherReplies, TheRoomAndStatusComeFromTheFirstFieldThatIsNotBlank)
{
    GameTableJoinResponseDto reply;
    // Both nested tables are filled with different values, so each result tells which one was
    // read: data goes before table.
    reply.data = Backend::GameTableDto{.tableKey = QStringLiteral("from-data"), .status = QStringLiteral("waiting")};
    reply.table = Backend::GameTableDto{.tableKey = QStringLiteral("from-table"), .status = QStringLiteral("playing")};
    EXPECT_EQ(LauncherReplies::ResolveProductionRoomName(&reply), u"from-data");
    EXPECT_EQ(LauncherReplies::ResolveTableStatus(&reply), u"waiting");
    reply.data.reset();
    EXPECT_EQ(LauncherReplies::ResolveProductionRoomName(&reply), u"from-table");
    EXPECT_TRUE(LauncherReplies::IsPlayingTableResponse(&reply));
    // A key of two spaces counts as blank and is passed over. The room name at the top level then
    // wins over the nested table, whose key is still "from-table".
    reply.tableKey = QStringLiteral("  ");
    reply.roomName = QStringLiteral("room");
    EXPECT_EQ(LauncherReplies::ResolveProductionRoomName(&reply), u"room");
    EXPECT_EQ(LauncherReplies::ResolveProductionRoomName(nullptr), u"");
}

TEST(LauncherReplies, ACapacityRefusalWaitsItsRetryTimeOr120Seconds)
{
    // The code is in capitals here and must be recognised all the same.
    const GameTableJoinResponseDto refusal =
        Reply(R"({"ok":false,"error":"SERVER_CAPACITY_FULL","retryAfterSeconds":1})");
    EXPECT_TRUE(LauncherReplies::IsCapacityFullResponse(&refusal));
    EXPECT_EQ(LauncherReplies::ResolveCapacityRetrySeconds(&refusal), 1);
    EXPECT_EQ(LauncherReplies::ResolveCapacityRetrySeconds(nullptr), 120);
    EXPECT_FALSE(LauncherReplies::RefusalOf(refusal).has_value()) << "a capacity wait is no refusal";
    // Without a time in the reply the wait is 120 s, the same as for no reply at all.
    const GameTableJoinResponseDto withoutTime = Reply(R"({"ok":false,"error":"capacity_full"})");
    EXPECT_EQ(LauncherReplies::ResolveCapacityRetrySeconds(&withoutTime), 120);
    EXPECT_FALSE(LauncherReplies::IsCapacityFullResponse(nullptr));
}

TEST(LauncherReplies, AReplyWithOkFalseAndAnErrorIsARefusalWhateverTableItNames)
{
    // The reply names a table, yet the error decides; going by the key alone would send the player
    // to a room that was refused.
    EXPECT_EQ(LauncherReplies::RefusalOf(Reply(R"({"ok":false,"error":"wallet_locked","tableKey":"paid-41-2-abc"})")),
              u"wallet_locked");
    EXPECT_FALSE(LauncherReplies::RefusalOf(Reply(R"({"ok":true,"error":"ignored","tableKey":"free-41-abc"})")));
    // A blank error gives no refusal even with ok false, so both parts are needed.
    EXPECT_FALSE(LauncherReplies::RefusalOf(Reply(R"({"ok":false,"error":" ","tableKey":"free-41-abc"})")));
}

// A closed table and a stale seat are separate verdicts, and a text may earn neither. Both
// functions run on each row, so a text meant for one must not also set off the other.
TEST(LauncherReplies, AReconnectErrorIsJudgedOnTheBackendsOwnReplyOnly)
{
    struct Case
    {
        const char* error;
        bool closed;
        bool stale;
    };
    // JSON replies and bare words can both give a verdict, and case does not matter, as with
    // CANCELLED. Texts that begin with "Request failed" or "Invalid server response" are the
    // client's own: they give none even when they contain "closed" or "not in this table", or else
    // a dropped connection would pass for a closed table. A table_not_found reply gives no verdict
    // either.
    const Case cases[] = {
        {R"({"error":"table_not_active","message":"Cannot reconnect to a closed table."})", true, false},
        {R"({"error":"not_seated","message":"Player is not in this table."})", false, true},
        {"The table was CANCELLED", true, false},
        {"finished", true, false},
        {"Request failed: 0 Connection closed", false, false},
        {"Request failed: 404 not in this table", false, false},
        {"Invalid server response: closed", false, false},
        {R"({"error":"table_not_found"})", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        const std::optional<QString> error = QString::fromUtf8(c.error);
        EXPECT_EQ(LauncherReplies::IsClosedTableReconnectError(error), c.closed) << c.error;
        EXPECT_EQ(LauncherReplies::IsStaleSavedTableReconnectError(error), c.stale) << c.error;
    }
    // An absent error is a different input from the empty text in the last row, and it too means
    // not closed.
    EXPECT_FALSE(LauncherReplies::IsClosedTableReconnectError(std::nullopt));
}

} // namespace
} // namespace Velkaro::OstrelTable
