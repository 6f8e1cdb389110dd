/*
 * Checks how a reply to a table join is read and when it counts as an error.
 * ParseGameTableJoinResponse fills the record, HandleGameTableJoinResponse picks the callback, and
 * ExtractJsonString scans raw text for a key, which still finds a room in a reply that is not
 * valid JSON. The last test goes through the client, to show that an error status is dealt with
 * before any of this.
 */
#include "BackendFixture.h"

#include "backend/TableJoinReply.h"

namespace Velkaro::Backend
{
namespace
{

struct ScanCase
{
    const char* json;
    const char* key;
    const char* expected;
};

// A match must be the exact key, capitals included, followed by a colon and a closed text value;
// blanks around the colon are allowed and escapes are undone. A number, an unclosed text or a
// missing key gives an empty text.
TEST(TableJoinReply, TheKeyScanFindsTextValuesOfKeysOnly)
{
    const ScanCase cases[] = {
        {R"({"roomName": "R1"})", "roomName", "R1"},
        {R"({"data":{"roomName" :"R2"}})", "roomName", "R2"},
        {R"({"roomName":"a\"b\\c"})", "roomName", R"(a"b\c)"},
        {R"({"roomName":42})", "roomName", ""},
        {R"({"roomName":"open)", "roomName", ""},
        {R"({"RoomName":"R1"})", "roomName", ""},
        // A player named like the key is a value, not the key.
        {R"({"players":[{"displayName":"roomName","username":"evil"}],"roomName":"R3"})", "roomName", "R3"},
        {R"({"players":[{"displayName":"roomName","username":"evil"}]})", "roomName", ""},
        {R"({"players":[{"displayName":"roomName" , "username":"evil"}]})", "roomName", ""},
        {"", "roomName", ""},
    };
    for (const ScanCase& scan : cases)
        EXPECT_EQ(TableJoinReply::ExtractJsonString(QString::fromUtf8(scan.json), QString::fromUtf8(scan.key)),
                  QString::fromUtf8(scan.expected))
            << scan.json;
}

// Nothing here has a key roomName, so the room falls back to the table key T1. A scan that took
// the player's name for the key would run on to the next value and give "evil".
TEST(TableJoinReply, APlayerNamedRoomNameDoesNotBecomeTheRoom)
{
    const QString raw = R"({"ok":true,"tableKey":"T1","data":{"players":[{"displayName":"roomName",)"
                        R"("username":"evil"}]}})";
    std::optional<GameTableJoinResponseDto> reply;
    TableJoinReply::HandleGameTableJoinResponse(raw, [&](GameTableJoinResponseDto r) { reply = r; }, {});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->roomName, "T1");
}

struct JoinCase
{
    const char* situation;
    const char* raw;
    const char* roomName; // none: the error callback runs
    const char* tableKey;
};

// A capacity refusal reaches the success callback with an empty room, whatever its capitals, so
// that the caller can wait. Where only one of room and table key is known, it fills both: T9 in
// the second case, R5 in the third. Any other reply without either is an error that quotes the
// whole body.
TEST(TableJoinReply, AJoinReplyNamesItsRoomOrIsAnError)
{
    const JoinCase cases[] = {
        {"a capacity refusal waits", R"({"ok":false,"error":"Capacity_Full","retryAfterSeconds":9})", "", ""},
        {"a key inside data only", R"({"ok":true,"data":{"tableKey":"T9"}})", "T9", "T9"},
        {"not JSON, but a quoted room", R"(oops "roomName":"R5" ...)", "R5", "R5"},
        {"a refusal without a room", R"({"ok":false,"error":"insufficient_balance"})", nullptr, nullptr},
    };
    for (const JoinCase& join : cases)
    {
        SCOPED_TRACE(join.situation);
        std::optional<GameTableJoinResponseDto> reply;
        std::optional<QString> error;
        TableJoinReply::HandleGameTableJoinResponse(
            QString::fromUtf8(join.raw), [&](GameTableJoinResponseDto r) { reply = r; }, [&](QString e) { error = e; });
        if (!join.roomName)
        {
            ASSERT_TRUE(error);
            EXPECT_EQ(*error, QStringLiteral("Backend table response missing roomName/tableKey. body=") + join.raw);
            continue;
        }
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->roomName, join.roomName);
        EXPECT_EQ(reply->tableKey, join.tableKey);
    }
}

// Callers can read data even when the server put the fields at the top level, as they are copied
// into a new record. The table record is not made up in the same way.
TEST(TableJoinReply, AReplyWithAKeyButNoDataGetsADataRecord)
{
    const auto reply =
        TableJoinReply::ParseGameTableJoinResponse(R"({"tableKey":"T2","gameMode":"Trix","status":"waiting"})");
    ASSERT_TRUE(reply.data);
    EXPECT_EQ(reply.data->tableKey, "T2");
    EXPECT_EQ(reply.data->gameMode, "Trix");
    EXPECT_EQ(reply.data->status, "waiting");
    EXPECT_FALSE(reply.table);
}

class TableJoins : public BackendFixture
{
};

// The same kind of refusal counts as waiting when it is read directly, but with status 503 the
// body goes to the error callback as plain text.
TEST_F(TableJoins, ACapacityRefusalWithAnErrorStatusIsAnError)
{
    std::optional<GameTableJoinResponseDto> reply;
    const QByteArray body = R"({"ok":false,"error":"capacity_full"})";
    Start(client->JoinFreeTable(PlayerToken, "Classic", Keep(reply), KeepError()));
    Answer(Status(503, body));
    EXPECT_FALSE(reply);
    EXPECT_EQ(error, QString::fromUtf8(body));
}

} // namespace
} // namespace Velkaro::Backend
