/*
 * Tests reading and writing JSON for plain structs that name their members in a static Fields
 * function. One Fields serves both directions, as it calls the visitor it is given with each key
 * and member. Reading replaces only the members whose key holds a fitting value and leaves the
 * others at their defaults. A text that isn't JSON, or whose root is of the wrong kind, gives no
 * record but an error message.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <limits>

namespace Velkaro::Engine
{
namespace
{

struct Player
{
    QString name;
    // A default other than 0 tells a missing seat from seat 0.
    int seat = -1;

    // With auto& for self, the same function takes a const record for writing and a mutable one
    // for reading.
    static void Fields(auto& self, auto& v)
    {
        v("name", self.name);
        v("seat", self.seat);
    }
    bool operator==(const Player&) const = default;
};

struct Reply
{
    bool ok = false;
    // These defaults are neither zero nor empty, so the tests can tell a member left alone from
    // one overwritten with zero.
    int count = 7;
    qint64 balance = -5;
    double rate = 0.5;
    QString text = QStringLiteral("default");
    std::optional<int> limit;
    std::optional<Player> host;
    std::vector<int> ids;
    std::vector<Player> players;

    // The order of these calls is the order of the keys in the written text.
    static void Fields(auto& self, auto& v)
    {
        v("ok", self.ok);
        v("count", self.count);
        v("balance", self.balance);
        v("rate", self.rate);
        v("text", self.text);
        v("limit", self.limit);
        v("host", self.host);
        v("ids", self.ids);
        v("players", self.players);
    }
    bool operator==(const Reply&) const = default;
};

Reply Read(const char* json)
{
    QString error;
    const auto reply = ReadJson<Reply>(QByteArrayView(json), &error);
    EXPECT_TRUE(reply) << error.toStdString();
    // After a failed read the caller still gets a default record, so its other checks can run.
    return reply.value_or(Reply{});
}

TEST(Json, ARecordIsWrittenWithItsKeysInDeclarationOrder)
{
    // 9007199254740993 is 2^53 + 1, which a double can't hold, so a detour through double would
    // change it. The limit is left unset and the player's name is a null QString; both must be
    // written as null.
    const Reply reply{.ok = true,
                      .count = -3,
                      .balance = 9007199254740993,
                      .rate = 0.25,
                      .text = QStringLiteral("مرحبا \"x\""),
                      .host = Player{.name = QString(), .seat = 2},
                      .ids = {1, 2},
                      .players = {}};
    EXPECT_EQ(WriteJson(reply).toStdString(),
              R"({"ok":true,"count":-3,"balance":9007199254740993,"rate":0.25,"text":"مرحبا \"x\"","limit":null,)"
              R"("host":{"name":null,"seat":2},"ids":[1,2],"players":[]})");
}

TEST(Json, NullTextsCanBeWrittenAsEmptyTextsAtEveryDepth)
{
    Reply reply;
    // Qt tells a null QString from an empty one, and only a null one is affected by the option.
    reply.text = QString();
    reply.players = {Player{QString(), 1}};
    const QByteArray asEmpty = WriteJson(reply, NullText::AsEmpty);
    EXPECT_TRUE(asEmpty.contains(R"("text":"")")) << asEmpty.toStdString();
    EXPECT_TRUE(asEmpty.contains(R"({"name":"","seat":1})")) << asEmpty.toStdString();
    EXPECT_TRUE(WriteJson(reply).contains(R"("text":null)"));
}

TEST(Json, AWrittenRecordReadsBackEqual)
{
    // The values sit at the edges: the smallest int, the largest qint64, a fraction that needs a
    // double's full precision, a character outside the basic plane, and an optional holding 0,
    // which must not come back empty.
    const Reply reply{.ok = true,
                      .count = std::numeric_limits<int>::min(),
                      .balance = std::numeric_limits<qint64>::max(),
                      .rate = 1.0 / 3.0,
                      .text = QStringLiteral("\U0001F0A1 ♠"),
                      .limit = 0,
                      .host = Player{.name = QStringLiteral("Sami"), .seat = 0},
                      .ids = {5, -6},
                      .players = {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 3}}};
    // The written array is a temporary that lives until this whole expression ends, so the pointer
    // stays valid during Read.
    EXPECT_EQ(Read(WriteJson(reply).constData()), reply);
}

TEST(Json, AbsentNullAndWrongTypesKeepTheDefaults)
{
    EXPECT_EQ(Read("{}"), Reply{});
    EXPECT_EQ(Read(R"({"ok":null,"count":null,"balance":null,"rate":null,"text":null,"limit":null,"host":null,)"
                   R"("ids":null,"players":null,"unknown":[1,{"a":2}]})"),
              Reply{});
    // Nothing is converted here: 1 does not become true, nor does a quoted 12 become the number
    // 12.
    EXPECT_EQ(Read(R"({"ok":1,"count":"12","balance":{},"rate":"0.1","text":false,"limit":"3","host":[],"ids":{},)"
                   R"("players":"none"})"),
              Reply{});
}

TEST(Json, IntegersReadOnlyWhenTheyFitTheirField)
{
    struct Case
    {
        const char* json;
        int count;
        qint64 balance;
    };
    // An expected 7 and -5 are the defaults of Reply and mean that the number was refused. A
    // fraction or exponent form is taken when its value is whole: 3.0 gives 3 and -4e3 gives
    // -4000. In that form 9007199254740992.0, which is 2^53, still passes, while
    // 9007199254740994.0 is refused although a qint64 could hold it. true and false read as 1 and
    // 0.
    const Case cases[] = {
        {R"({"count":2147483647,"balance":-9223372036854775808})", 2147483647, std::numeric_limits<qint64>::min()},
        {R"({"count":-2147483648,"balance":9223372036854775807})", -2147483647 - 1, std::numeric_limits<qint64>::max()},
        {R"({"count":2147483648,"balance":9223372036854775808})", 7, -5},
        {R"({"count":-2147483649,"balance":-9223372036854775809})", 7, -5},
        {R"({"count":4294967303,"balance":18446744073709551615})", 7, -5}, // would wrap to 7 and -1
        {R"({"count":1e30,"balance":1e300})", 7, -5},
        {R"({"count":3.0,"balance":-4e3})", 3, -4000},
        {R"({"count":-2147483648.0,"balance":9007199254740992.0})", -2147483647 - 1, 9007199254740992},
        {R"({"count":2147483648.0,"balance":9007199254740994.0})", 7, -5},
        {R"({"count":3.5,"balance":0.1})", 7, -5},
        {R"({"count":true,"balance":false})", 1, 0},
    };
    for (const auto& [json, count, balance] : cases)
    {
        const Reply reply = Read(json);
        EXPECT_EQ(reply.count, count) << json;
        EXPECT_EQ(reply.balance, balance) << json;
    }
}

TEST(Json, ANumberReadsIntoATextField)
{
    // This works in one direction only: a quoted number does not read into a number field.
    EXPECT_EQ(Read(R"({"text":42})").text, u"42");
    EXPECT_EQ(Read(R"({"text":-7.5})").text, u"-7.5");
    EXPECT_EQ(Read(R"({"rate":3})").rate, 3.0);
}

TEST(Json, OptionalsHoldAValueOnlyWhenTheirKeyHoldsOne)
{
    // The host has no name here but still counts as present; the missing key keeps Player's
    // default.
    const Reply present = Read(R"({"limit":4,"host":{"seat":1}})");
    EXPECT_EQ(present.limit, 4);
    EXPECT_EQ(present.host, (Player{.name = QString(), .seat = 1}));
    // A value of the wrong type leaves the optional empty, not holding a default.
    const Reply absent = Read(R"({"limit":"4","host":7})");
    EXPECT_FALSE(absent.limit);
    EXPECT_FALSE(absent.host);
}

TEST(Json, ArrayElementsThatAreNullOrOfAnotherTypeAreLeftOut)
{
    // Only 1 and 4 are whole numbers, so the result is shorter than the array and positions shift.
    // The empty object is still an object and gives a Player with its defaults.
    const Reply reply = Read(R"({"ids":[1,null,"2",3.5,4],"players":[null,{"name":"A","seat":2},5,{}]})");
    EXPECT_EQ(reply.ids, (std::vector<int>{1, 4}));
    EXPECT_EQ(reply.players, (std::vector<Player>{{QStringLiteral("A"), 2}, {QString(), -1}}));
}

TEST(Json, AnArrayRootReadsIntoAVector)
{
    const auto players = ReadJson<std::vector<Player>>(R"([{"name":"A"},{"seat":3}])");
    ASSERT_TRUE(players);
    EXPECT_EQ(players->size(), 2u);
    EXPECT_FALSE(ReadJson<std::vector<Player>>("{}"));
}

TEST(Json, TextThatIsNotJsonIsAnErrorThatNeverQuotesTheText)
{
    // All but the empty text contain the word searched for below, near different faults: a stray
    // comma, a missing end, a bare word, bad UTF-8, a number too large for a double, and text
    // after a complete value.
    const char* notJson[] = {
        "",
        "{\"token\":\"sk-secret-991\",,}",
        "{\"token\":\"sk-secret-991\"",
        "sk-secret-991",
        "{\"token\":\"sk-secret-\xff\xfe\"}", // bad UTF-8 inside a string
        "{\"token\":\"sk-secret-991\",\"n\":1e400}",
        "{\"a\":1} sk-secret-991",
    };
    for (const char* text : notJson)
    {
        QString error;
        EXPECT_FALSE(ReadJson<Reply>(QByteArrayView(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
        EXPECT_FALSE(error.contains(u"secret")) << error.toStdString();
    }
}

TEST(Json, AValidTextOfAnotherKindIsAnError)
{
    // These are valid JSON, so the error concerns the root, which must be an object for a record.
    for (const char* text : {"[]", "null", "3", "\"text\""})
    {
        QString error;
        EXPECT_FALSE(ReadJson<Reply>(QByteArrayView(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
}

TEST(Json, DeeplyNestedTextNeitherCrashesNorOverflowsTheStack)
{
    // A parser that calls itself for each level without a limit would need 50000 nested calls
    // here.
    const QByteArray deep = QByteArray(50000, '[') + QByteArray(50000, ']');
    EXPECT_FALSE(ReadJson<Reply>(deep));
    const QByteArray deepMember = "{\"host\":" + QByteArray(50000, '[') + QByteArray(50000, ']') + "}";
    // Inside a member the deep array is merely a value of the wrong type: host stays empty and the
    // read still succeeds.
    EXPECT_EQ(ReadJson<Reply>(deepMember), Reply{});
}

} // namespace
} // namespace Velkaro::Engine
