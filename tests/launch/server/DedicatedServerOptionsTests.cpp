// Whether a process is a table server, and the options it is configured with: their defaults, clamps
// and second sources, the roster texts and the monitor token's order and redaction.

#include "engine/system/Environment.h"
#include "launch/server/DedicatedServerOptions.h"

#include <gtest/gtest.h>

namespace Velkaro::Testing
{
namespace
{

using Bootstrap = OstrelTable::DedicatedServerOptions;
using OstrelTable::TarneebGameMode;
using Table::TableSeatOccupantType;
using Table::TableSeatState;
using enum OstrelTable::TarneebGameMode;
using namespace Qt::StringLiterals;

// A process started with these arguments after its own path, and these variables.
Engine::Environment Process(QStringList arguments, QHash<QString, QString> variables = {})
{
    // Cases list only the options; the program path goes in front as in a real argument list. The
    // parameters are taken by value, so the case tables stay unchanged.
    arguments.prepend(u"quenzal"_s);
    return Engine::Environment(std::move(arguments), std::move(variables), true);
}

TEST(DedicatedServerOptionsTest, OnlyTheFlagWithARoomThatIsNotBlankMakesTheServer)
{
    struct Case
    {
        QStringList arguments;
        bool server;
        const char* room;
    };
    // An empty value is passed over for a later -vkrRoom, and otherwise the first one wins, as
    // "free-a" does over "free-b". Blanks only decide whether there is a name: " " reads as no
    // room, while " free-a " is returned with its blanks.
    const Case cases[] = {
        {{"-vkrDedicatedServer", "-vkrRoom", "free-trix-complex-7"}, true, "free-trix-complex-7"},
        {{"-VKRDEDICATEDSERVER", "-VkrRoom", "Free-Trix-Complex-7"}, true, "Free-Trix-Complex-7"},
        {{"-vkrRoom", "free-41-1"}, false, "free-41-1"},
        {{"-vkrDedicatedServer"}, false, ""},
        {{"-vkrDedicatedServer", "-vkrRoom"}, false, ""},
        {{"-vkrDedicatedServer", "-vkrRoom", " "}, false, ""},
        {{"-vkrDedicatedServer", "-vkrRoom", "", "-vkrRoom", "free-a"}, true, "free-a"},
        {{"-vkrDedicatedServer", "-vkrRoom", "free-a", "-vkrRoom", "free-b"}, true, "free-a"},
        {{"-vkrDedicatedServer", "-vkrRoom", " free-a "}, true, " free-a "},
        {{"-vkrDedicatedServer", "-vkrRoom", "-vkrGameMode", "Trix"}, true, "-vkrGameMode"},
        {{"-vkrDedicatedServerX", "-vkrRoom", "free-a"}, false, "free-a"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Engine::Environment environment = Process(c.arguments);
        // The two answers are checked apart because they can differ: a room without the flag is
        // still resolved, yet the process is not a server.
        EXPECT_EQ(Bootstrap::IsDedicatedServerProcess(environment), c.server);
        EXPECT_EQ(Bootstrap::ResolveRoomName(environment), QString::fromLatin1(c.room));
    }
    // Each option is looked up on its own, so one argument can serve twice: "-vkrGameMode" is the
    // value of -vkrRoom here and still the option that yields Trix.
    EXPECT_EQ(Bootstrap::ResolveGameMode(Process({"-vkrRoom", "-vkrGameMode", "Trix"})), Trix);
}

TEST(DedicatedServerOptionsTest, GameModeAndEntryFeeFallBackWhenAbsentOrUnreadable)
{
    // A mode is given by name in any letter case or by its number. An unknown name such as
    // "Tarneeb" and numbers outside the enum, 9 or -1, give TrixComplex instead of an invalid enum
    // value.
    const std::pair<QStringList, TarneebGameMode> modes[] = {
        {{}, TrixComplex},
        {{"-vkrGameMode", "trix"}, Trix},
        {{"-VKRGAMEMODE", "FortyOne"}, FortyOne},
        {{"-vkrGameMode", "Tarneeb"}, TrixComplex},
        {{"-vkrGameMode", "3"}, Concan},
        {{"-vkrGameMode", "9"}, TrixComplex},
        {{"-vkrGameMode", "-1"}, TrixComplex},
        {{"-vkrGameMode"}, TrixComplex},
    };
    for (const auto& [arguments, mode] : modes)
        EXPECT_EQ(Bootstrap::ResolveGameMode(Process(arguments)), mode) << arguments.join(u' ').toStdString();

    // The text must be a whole number once outer blanks are gone, so "6.5" gives 0 and not 6.
    // 99999999999 does not fit an int and also gives 0, not a wrapped fee, and a negative fee
    // counts as free.
    const std::pair<QStringList, int> fees[] = {
        {{}, 0},
        {{"-vkrEntryFee", "6"}, 6},
        {{"-vkrEntryFee", " 10 "}, 10},
        {{"-vkrEntryFee", "-5"}, 0},
        {{"-vkrEntryFee", "ten"}, 0},
        {{"-vkrEntryFee", "6.5"}, 0},
        {{"-vkrEntryFee", "99999999999"}, 0},
    };
    for (const auto& [arguments, fee] : fees)
        EXPECT_EQ(Bootstrap::ResolveEntryFee(Process(arguments)), fee) << arguments.join(u' ').toStdString();
}

TEST(DedicatedServerOptionsTest, TheLobbyIsTheGivenOneElseTheModesFreeLobbyWhateverTheFee)
{
    // The last entry casts a number that names no mode, to show that the lobby has a fallback of
    // its own, the same one as for TrixComplex.
    const std::pair<TarneebGameMode, const char*> defaults[] = {
        {FortyOne, "tarneeb-free-41"},
        {Classic, "tarneeb-free-classic"},
        {Trix, "trix-free-trix"},
        {Concan, "concan-free-concan"},
        {TrixComplex, "trix-free-trix-complex"},
        {TarneebGameMode(9), "trix-free-trix-complex"},
    };
    const Engine::Environment paid = Process({"-vkrEntryFee", "6"});
    for (const auto& [mode, lobby] : defaults)
        EXPECT_EQ(Bootstrap::ResolveLobbyName(paid, mode), QString::fromLatin1(lobby)) << lobby;

    // The given lobby is returned although it belongs to another mode than the one passed: the
    // option is not checked against the mode.
    const Engine::Environment given = Process({"-vkrLobby", " trix-paid-trix-complex-6"});
    EXPECT_EQ(Bootstrap::ResolveLobbyName(given, Trix), u" trix-paid-trix-complex-6"_s) << "kept untrimmed";
}

TEST(DedicatedServerOptionsTest, TheBotFillDelayIsClampedAndFallsBackToTheVariable)
{
    struct Case
    {
        QStringList arguments;
        const char* variable; // VKR_FREE_BOT_FILL_SECONDS, or none
        double seconds;
    };
    // A readable number is clamped to 1 to 600 seconds, while an unreadable one passes the choice
    // on to the variable and then to 120. So "-3e1" is -30 and becomes 1, but "inf" counts as
    // unreadable: it yields the variable's 30 and not the upper limit of 600. "4,5" is unreadable
    // too, since only a point separates decimals.
    const Case cases[] = {
        {{}, nullptr, 120},
        {{"-vkrFreeBotFillDelay", "0.2"}, nullptr, 1},
        {{"-vkrFreeBotFillDelay", "900"}, nullptr, 600},
        {{"-vkrFreeBotFillDelay", " 45.5 "}, nullptr, 45.5},
        {{"-vkrFreeBotFillDelay", "-3e1"}, nullptr, 1},
        {{"-vkrFreeBotFillDelay", "abc"}, "30", 30},
        {{"-vkrFreeBotFillDelay", "40"}, "30", 40},
        {{}, " 1e2 ", 100},
        {{}, "soon", 120},
        {{"-vkrFreeBotFillDelay", "nan"}, nullptr, 120},
        {{"-vkrFreeBotFillDelay", "inf"}, "30", 30},
        {{"-vkrFreeBotFillDelay", "4,5"}, nullptr, 120},
    };
    for (const Case& c : cases)
    {
        QHash<QString, QString> variables;
        // A null variable is left out of the environment altogether, which is a different case
        // from one set to unreadable text such as "soon".
        if (c.variable)
            variables.insert(QString::fromLatin1(Bootstrap::FreeBotFillDelayEnv), QString::fromLatin1(c.variable));
        EXPECT_DOUBLE_EQ(Bootstrap::ResolveFreeBotFillDelaySeconds(Process(c.arguments, variables)), c.seconds)
            << c.arguments.join(u' ').toStdString() << " / " << (c.variable ? c.variable : "-");
    }
}

// Seats as "seat:user:name" for short comparisons.
QStringList Brief(const QList<TableSeatState>& seats)
{
    // Avatar, player reference, occupant type and the two flags are dropped here, so a comparison
    // of brief texts says nothing about them.
    QStringList brief;
    for (const TableSeatState& seat : seats)
        brief.append(QString::number(seat.seatIndex) + u':' + seat.userId + u':' + seat.displayName);
    return brief;
}

TEST(DedicatedServerOptionsTest, ALaterRosterEntryReplacesOneOnTheSameSeatOrForTheSameUser)
{
    // In the first case c replaces b on seat 2, then user a moves from seat 0 to seat 1, and the
    // result comes out in seat order. The free-roster reply follows the opposite rule, where the
    // first entry wins. Escapes are decoded after the split, so "A%2CB" is one name with a comma,
    // and an id of "%20" is blank and drops its entry. Fields after the third are ignored.
    const std::pair<const char*, QStringList> cases[] = {
        {"2,b,Bea|0,a,Ann|2,c,Cid|1,a,Al%20B", {"1:a:Al B", "2:c:Cid"}},
        {"3,d,Dee|0,a,Ann|2,c,Cid|1,b,Bo", {"0:a:Ann", "1:b:Bo", "2:c:Cid", "3:d:Dee"}},
        {"1,u1,A%2CB", {"1:u1:A,B"}},
        {"1,u1,Ann,x,y", {"1:u1:Ann"}},
        {"1,u1,", {"1:u1:Player u1"}},
        {"1,u1,%20", {"1:u1:Player u1"}},
        {"1,%C3%A9l%C3%A9,N", {u"1:\u00e9l\u00e9:N"_s}},
        {"1,u%2,N", {"1:u%2:N"}}, // a broken escape is kept as written
        {" +2 ,u2,N", {"2:u2:N"}},
        {"0,A,x|1,a,y", {"0:A:x", "1:a:y"}}, // user ids compare case-sensitively
        {"4,x,Z|-1,x,Z|1,,Z|1,%20,Z|1,x|one,x,Z|", {}},
        {"||0,x,Z||", {"0:x:Z"}},
        {"", {}},
        {"  ", {}},
    };
    for (const auto& [text, seats] : cases)
        EXPECT_EQ(Brief(Bootstrap::ParseRosterSeats(QString::fromUtf8(text), false)), seats) << text;
}

TEST(DedicatedServerOptionsTest, AWrittenRosterReadsBackSeatForSeat)
{
    auto seat = [](int index, const QString& userId, const QString& name) {
        return TableSeatState{.seatIndex = index, .displayName = name, .userId = userId};
    };
    // Names and ids holding the separators, the escape sign, blanks and letters beyond ASCII; a seat
    // without a user id (a house seat) is left out.
    const QList<TableSeatState> seats = {seat(0, u"7"_s, u"Ann, the first | of %20 them"_s),
                                         seat(1, u""_s, u"house-2"_s), seat(2, u"u|2,x"_s, u"\u00e9l\u00e9"_s),
                                         seat(3, u"9"_s, u" Bo "_s)};
    const QString text = Bootstrap::FormatRosterText(seats);
    // Three seats have a user id, so there are two separators. The "|" inside a name and inside an
    // id must have been escaped, or the count would be higher.
    EXPECT_EQ(text.count(u'|'), 2) << text.toStdString();
    EXPECT_EQ(Brief(Bootstrap::ParseRosterSeats(text, true)),
              (QStringList{u"0:7:Ann, the first | of %20 them"_s, u"2:u|2,x:\u00e9l\u00e9"_s, u"3:9: Bo "_s}));
    EXPECT_EQ(Bootstrap::FormatRosterText({}), u""_s);
}

TEST(DedicatedServerOptionsTest, ARosterSeatIsAHumanWithNoPlayerYet)
{
    const QList<TableSeatState> seats = Bootstrap::ParseRosterSeats(u"2,u-7,Nour"_s, true);
    // Compared as a whole, so a change to any field that takes part in the equality shows up here.
    // isAutoControlled is true because the second argument of ParseRosterSeats asks for it.
    const TableSeatState expected{.seatIndex = 2,
                                  .displayName = u"Nour"_s,
                                  .userId = u"u-7"_s,
                                  .avatarKey = u""_s,
                                  .playerRefId = -1,
                                  .occupantType = TableSeatOccupantType::Human,
                                  .isLocalPlayer = false,
                                  .isAutoControlled = true};
    ASSERT_EQ(seats.size(), 1);
    EXPECT_EQ(seats[0], expected);
    // Needs its own check, because a null QString compares equal to an empty one and the
    // comparison above would accept either.
    EXPECT_FALSE(seats[0].avatarKey.isNull());
}

TEST(DedicatedServerOptionsTest, RostersComeFromTheOptionElseTheVariable)
{
    // The two variables name different seats, 0 and 1, so a roster read from the wrong one would
    // be noticed.
    const QHash<QString, QString> variables = {{"VKR_PAID_ROSTER", "0,env,E"}, {"VKR_OFFICIAL_ROSTER", "1,env,E"}};

    const Engine::Environment fromVariables = Process({}, variables);
    EXPECT_EQ(Brief(Bootstrap::ResolvePaidRosterSeats(fromVariables)), QStringList{"0:env:E"});
    EXPECT_EQ(Brief(Bootstrap::ResolveOfficialRosterSeats(fromVariables)), QStringList{"1:env:E"});

    const Engine::Environment fromOptions =
        Process({"-vkrPaidRoster", "2,arg,A", "-vkrOfficialRoster", "3,arg,A"}, variables);
    const QList<TableSeatState> paid = Bootstrap::ResolvePaidRosterSeats(fromOptions);
    const QList<TableSeatState> official = Bootstrap::ResolveOfficialRosterSeats(fromOptions);
    EXPECT_EQ(Brief(paid), QStringList{"2:arg:A"});
    EXPECT_EQ(Brief(official), QStringList{"3:arg:A"});
    // Both rosters share one text format; what sets them apart is this flag, true for paid seats
    // and false for official ones.
    EXPECT_TRUE(paid[0].isAutoControlled);
    EXPECT_FALSE(official[0].isAutoControlled);

    EXPECT_TRUE(Bootstrap::ResolvePaidRosterSeats(Process({})).isEmpty());
    EXPECT_TRUE(Bootstrap::ResolveOfficialRosterSeats(Process({"-vkrOfficialRoster", " "})).isEmpty());
}

TEST(DedicatedServerOptionsTest, TheMonitorTokenComesFromTheVariablesBeforeTheOption)
{
    struct Case
    {
        QHash<QString, QString> variables;
        QStringList arguments;
        const char* token;
    };
    // Sources are tried in order: VKR_TABLE_MONITOR_TOKEN, TABLE_MONITOR_TOKEN, then the option. A
    // blank value counts as absent, so "  " in the first lets " env-2" through, and the result is
    // trimmed. An option without a value gives an empty token.
    const Case cases[] = {
        {{{"VKR_TABLE_MONITOR_TOKEN", " env-1 "}, {"TABLE_MONITOR_TOKEN", "env-2"}},
         {"-vkrMonitorToken", "arg"},
         "env-1"},
        {{{"VKR_TABLE_MONITOR_TOKEN", "  "}, {"TABLE_MONITOR_TOKEN", " env-2"}}, {"-vkrMonitorToken", "arg"}, "env-2"},
        {{{"TABLE_MONITOR_TOKEN", ""}}, {"-VKRMONITORTOKEN", " arg "}, "arg"},
        {{}, {"-vkrMonitorToken"}, ""},
        {{}, {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bootstrap::ResolveTableMonitorToken(Process(c.arguments, c.variables)), QString::fromLatin1(c.token))
            << c.token;
}

TEST(DedicatedServerOptionsTest, LoggedArgumentsHideEveryMonitorTokenValue)
{
    // In the second case the middle argument is both the value of the first option and an option
    // itself. It is hidden, and so is "s3cret" after it, so the test for a preceding option has to
    // look at the original arguments; looking at the redacted ones would print the token. An
    // option at the end gets no placeholder, and values of other options stay readable.
    const std::pair<QStringList, QStringList> cases[] = {
        {{"quenzal", "-vkrRoom", "r", "-vkrMonitorToken", "s3cret"},
         {"quenzal", "-vkrRoom", "r", "-vkrMonitorToken", "<redacted>"}},
        {{"-VKRMONITORTOKEN", "-vkrMonitorToken", "s3cret"}, {"-VKRMONITORTOKEN", "<redacted>", "<redacted>"}},
        {{"-vkrMonitorToken"}, {"-vkrMonitorToken"}},
        {{"-vkrRoom", "s3cret"}, {"-vkrRoom", "s3cret"}},
    };
    for (const auto& [arguments, shown] : cases)
        EXPECT_EQ(Bootstrap::RedactedArguments(arguments), shown) << arguments.join(u' ').toStdString();
}

} // namespace
} // namespace Velkaro::Testing
