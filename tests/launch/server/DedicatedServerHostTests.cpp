// What the table server's host reads from the backend and writes to its log, without a table: the
// seats of a free-roster reply, the deal gate's line, and the quiet period before a reset.

#include "backend/records/TableRecords.h"
#include "launch/server/DedicatedTrixComplexServerBootstrap.h"
#include "launch/server/QuietPeriod.h"
#include "support/device/TestDevice.h"

#include <gtest/gtest.h>

namespace Velkaro::Testing
{
namespace
{

using Host = OstrelTable::DedicatedTrixComplexServerBootstrap;
using Backend::TableMonitorPlayerDto;
using namespace Qt::StringLiterals;

// A human player of a free-roster reply.
TableMonitorPlayerDto Human(int seat, const QString& userId, const QString& displayName = {})
{
    // isBot and username keep their defaults here; a test that needs a bot, a house seat or a
    // username sets those fields on its own copy.
    return {.userId = userId, .displayName = displayName, .seatIndex = seat, .isHuman = true};
}

QString Read(const std::vector<TableMonitorPlayerDto>& players)
{
    // The text covers both steps: a wrong seat, user or name from the reader shows as a changed
    // "seat:user:name" piece, the pieces joined by "|". A roster left without seats reads as "".
    return Host::DescribeRosterSeats(Host::ReadOfficialRosterPlayers(players));
}

TEST(FreeOfficialRosterTest, TheFirstPlayerOnASeatAndTheFirstWithAUserIdWin)
{
    struct Case
    {
        const char* rule;
        std::vector<TableMonitorPlayerDto> players;
        const char* seats;
    };
    // The bot keeps isHuman true and the house seat leaves isBot alone, so each flag has to
    // exclude its seat without help from the other.
    TableMonitorPlayerDto bot = Human(3, u"b"_s, u"Bot"_s);
    bot.isBot = true;
    TableMonitorPlayerDto house = Human(3, u"h"_s, u"House"_s);
    house.isHuman = false;
    TableMonitorPlayerDto named = Human(1, u"u1"_s);
    named.username = u"samir"_s;
    // The third case fixes the order of the checks: user a holds seat 0, the second entry takes
    // seat 2 before it is dropped as a repeated user, and c then finds seat 2 taken, which leaves
    // "0:a:Ann". Checking the user before the seat would let c sit down.
    const Case cases[] = {
        {"four players, in seat order", {Human(2, u"c"_s, u"Cid"_s), Human(0, u"a"_s, u"Ann"_s)}, "0:a:Ann|2:c:Cid"},
        {"two on seat 1 keep the first", {Human(1, u"a"_s, u"Ann"_s), Human(1, u"b"_s, u"Bea"_s)}, "1:a:Ann"},
        {"a repeated user on a new seat claims the seat for nobody",
         {Human(0, u"a"_s, u"Ann"_s), Human(2, u"a"_s, u"Again"_s), Human(2, u"c"_s, u"Cid"_s)},
         "0:a:Ann"},
        {"bots, house seats, blank ids and seats off the table are left out",
         {bot, house, Human(0, u"  "_s), Human(4, u"x"_s), Human(-1, u"y"_s)},
         ""},
        {"the user id is trimmed", {Human(0, u" a "_s, u"Ann"_s)}, "0:a:Ann"},
        {"the name falls back to the username, then to the user id",
         {named, Human(2, u"u2"_s)},
         "1:u1:samir|2:u2:Player u2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.players), QString::fromLatin1(c.seats)) << c.rule;
}

TEST(FreeOfficialRosterTest, ARosterSeatIsAWaitingHumanWhomTheRefereeMayNotPlayFor)
{
    // The id and the name look like those of a house seat, but isHuman is set: the flag decides,
    // not the text, so the seat stays in the roster.
    TableMonitorPlayerDto house = Human(2, u"house-2"_s, u"house-3"_s);
    house.avatarKey = u"camel"_s;
    const QList<Table::TableSeatState> seats = Host::ReadOfficialRosterPlayers({house});
    ASSERT_EQ(seats.size(), 1);
    // A seat whose player never arrives to announce a portrait shows the backend's.
    EXPECT_EQ(seats[0].avatarKey, u"camel"_s);
    EXPECT_EQ(seats[0].occupantType, Table::TableSeatOccupantType::Human);
    EXPECT_EQ(seats[0].playerRefId, -1);
    // Seats of the paid roster option are marked auto-controlled; an official seat has to stay
    // unmarked.
    EXPECT_FALSE(seats[0].isAutoControlled);
    EXPECT_FALSE(seats[0].isLocalPlayer);
}

class DealGateLogTest : public ::testing::Test
{
protected:
    // The host is created by its member initializer before this body runs, so anything logged
    // during its creation misses the sink and the tests can count lines from 0.
    DealGateLogTest()
    {
        device.Runtime().GetLog().SetFilter(Engine::LogLevel::Info);
        device.Runtime().GetLog().AddSink([this](const Engine::LogLine& line) { lines.push_back(line); });
    }

    // Declared before host, whose initializer already uses this device's runtime.
    TestDevice device;
    std::vector<Engine::LogLine> lines;
    // A host that was never started: its first frame has not come.
    Host& host = device.Runtime().CreatePersistentObject(u"Host"_s).AddComponent<Host>();
};

TEST_F(DealGateLogTest, EachStateOfTheGateIsWrittenOnceAsItChanges)
{
    const QString incomplete = u"rejected_incomplete_or_duplicate_official_roster"_s;
    host.LogFreeDealGate(3, 3, false, 0, incomplete);
    host.LogFreeDealGate(3, 3, false, 0, incomplete); // every half second while nothing changes
    host.LogFreeDealGate(3, 3, false, 1, incomplete); // a player connected
    host.LogFreeDealGate(4, 4, true, 1, u"allowed_four_unique_official_reservations_locked"_s);
    // Four calls give three lines: the second repeats the first exactly, while the third differs
    // only in its player count, 1 instead of 0, and that is enough for a new line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "[FreeDealGate] Room=, officialRosterCount=3, uniqueUserIds=3, rosterLocked=False, "
                             "activePlayersCount=0, reason=rejected_incomplete_or_duplicate_official_roster");
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(lines[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(lines[2].level, Engine::LogLevel::Info);
}

TEST_F(DealGateLogTest, AnAllowedReasonWithoutTheLockIsStillAWarning)
{
    // Info needs both the lock and an allowed reason. This call has the reason without the lock,
    // the next one the lock with a rejected reason, and each stays a warning.
    host.LogFreeDealGate(4, 4, false, 0, u"allowed_four_unique_official_reservations_locked"_s);
    host.LogFreeDealGate(4, 4, true, 0, u"rejected_authority_roster_lock_failed"_s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, Engine::LogLevel::Warning);
    EXPECT_EQ(lines[1].level, Engine::LogLevel::Warning);
}

TEST(QuietPeriodTest, TheTableIsResetAtTheFirstPassTwoSecondsAfterItWasLeftToBots)
{
    OstrelTable::QuietPeriod quiet(Host::QuietPeriodSeconds);
    std::vector<double> resetAt;
    // Traced in half-second passes: the wait starts at 10 and elapses at 12, the pass at 12.5
    // starts the next one, and that elapses at 14.5. Halves are exact in binary, so the times can
    // be compared for equality.
    for (double now = 10; now <= 15; now += Host::ServerLoopSeconds)
        if (quiet.Elapse(now))
        {
            resetAt.push_back(now);
            quiet.End(); // the reset ends it
        }
    // The pass after a reset that finds bots alone again starts the next wait.
    EXPECT_EQ(resetAt, (std::vector<double>{12, 14.5}));
}

TEST(QuietPeriodTest, AHumanWhoComesBackStartsTheWaitAfresh)
{
    OstrelTable::QuietPeriod quiet(Host::QuietPeriodSeconds);
    EXPECT_FALSE(quiet.Elapse(0));
    EXPECT_FALSE(quiet.Elapse(1.5));
    quiet.End(); // a human seat again
    EXPECT_FALSE(quiet.IsRunning());
    EXPECT_FALSE(quiet.Elapse(2));
    // This is 3.5 seconds after the first wait began but only 1.5 after the second, so a start
    // time that survived End would fail here. At 4 exactly two seconds have passed, and the limit
    // itself counts as elapsed.
    EXPECT_FALSE(quiet.Elapse(3.5));
    EXPECT_TRUE(quiet.Elapse(4));
}

} // namespace
} // namespace Velkaro::Testing
