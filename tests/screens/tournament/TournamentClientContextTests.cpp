// The stage of a table: a key in the backend's tournament pattern carries its own stage; any other
// tournament key is known only as the one last recorded, exactly as recorded.

#include "screens/tournament/TournamentClientContext.h"
#include "support/device/TestDevice.h"

#include <gtest/gtest.h>

namespace Velkaro::Testing
{
namespace
{

using UI::TournamentClientContext;

// GoogleTest builds a new fixture for each test, so no match recorded in one test reaches the
// next.
class TournamentClientContextTest : public ::testing::Test
{
protected:
    // Folds both queries into one number: 1 preliminary, 2 final, 0 neither. The check comes first
    // because the return alone would hide a key that claims both stages, giving 1.
    int StageOf(const QString& key)
    {
        const bool preliminary = TournamentClientContext::IsPreliminary(runtime, key);
        const bool final = TournamentClientContext::IsFinal(runtime, key);
        EXPECT_FALSE(preliminary && final) << key.toStdString();
        return preliminary ? 1 : final ? 2 : 0;
    }

    // Must stay declared above the reference, whose initializer calls it; members are initialized
    // in declaration order.
    TestDevice device;
    Engine::Runtime& runtime = device.Runtime();
};

TEST_F(TournamentClientContextTest, AKeyInThePatternCarriesItsOwnStageWhateverWasRecorded)
{
    struct Case
    {
        const char* key;
        int stage;
    };
    // The stage is the third field from the end: 1 in "12-1-3-0a1b2c3d", 2 in "7-2-1-deadbeef",
    // even when the name itself holds a hyphen. Most rows giving 0 break a valid key in one place,
    // such as a leading zero, a seven-digit suffix or a trailing newline. They count as unknown
    // only while nothing is recorded.
    for (const Case& c : {Case{"tournament-weekly-12-1-3-0a1b2c3d", 1}, Case{"tournament-weekly-cup-7-2-1-deadbeef", 2},
                          Case{"TOURNAMENT-Weekly-7-2-4-DEADBEEF", 2}, Case{"tournament-weekly-012-1-3-0a1b2c3d", 0},
                          Case{"tournament-weekly-12-1-5-0a1b2c3d", 0}, Case{"tournament-weekly-12-1-3-0a1b2c3", 0},
                          Case{"tournament-weekly-12-3-3-0a1b2c3d", 0}, Case{"free-weekly-12-1-3-0a1b2c3d", 0},
                          Case{"tournament-weekly-12-1-3-0a1b2c3d\n", 0}, Case{"", 0}, Case{"   ", 0}})
        EXPECT_EQ(StageOf(QString::fromLatin1(c.key)), c.stage) << c.key;

    const QString final = QStringLiteral("tournament-weekly-7-2-1-deadbeef");
    // The recorded stage contradicts the key on purpose: the key's own 2 must win over the 1.
    TournamentClientContext::SetMatch(runtime, final, 1);
    EXPECT_EQ(StageOf(final), 2);
}

TEST_F(TournamentClientContextTest, AnOddlyShapedKeyIsKnownOnlyAsTheRecordedOneAndOnlyValidMatchesAreRecorded)
{
    const QString odd = QStringLiteral("TOURNAMENT-A");
    // These refusals run before the first valid record, so stage 0 and an empty key prove that
    // nothing was stored.
    for (const auto& [key, stage] : std::vector<std::pair<QString, int>>{
             {odd, 0}, {odd, 3}, {QString(), 1}, {QStringLiteral("  "), 2}, {QStringLiteral("free-a"), 1}})
    {
        TournamentClientContext::SetMatch(runtime, key, stage);
        EXPECT_EQ(TournamentClientContext::Stage(runtime), 0) << key.toStdString() << " " << stage;
        EXPECT_EQ(TournamentClientContext::TableKey(runtime), QString());
    }

    TournamentClientContext::SetMatch(runtime, odd, 1);
    EXPECT_EQ(TournamentClientContext::TableKey(runtime), odd);
    EXPECT_EQ(StageOf(odd), 1);
    EXPECT_EQ(StageOf(QStringLiteral("tournament-a")), 0); // a copy in another case is another table
    EXPECT_EQ(StageOf(QStringLiteral("tournament-weekly-12-1-5-0a1b2c3d")), 0);

    // There is one record, so this match replaces the odd key, which then drops back to 0.
    TournamentClientContext::SetMatch(runtime, QStringLiteral("tournament-weekly-12-1-5-0a1b2c3d"), 2);
    EXPECT_EQ(StageOf(QStringLiteral("tournament-weekly-12-1-5-0a1b2c3d")), 2);
    EXPECT_EQ(StageOf(odd), 0);

    TournamentClientContext::Clear(runtime);
    EXPECT_EQ(TournamentClientContext::Stage(runtime), 0);
    EXPECT_EQ(TournamentClientContext::TableKey(runtime), QString());
}

TEST_F(TournamentClientContextTest, TheRecordBelongsToOneDevice)
{
    TestDevice other;
    // Recorded on one device only; a record shared across the process would show up on the other.
    TournamentClientContext::SetMatch(runtime, QStringLiteral("tournament-x"), 2);
    EXPECT_TRUE(TournamentClientContext::IsFinal(runtime, QStringLiteral("tournament-x")));
    EXPECT_FALSE(TournamentClientContext::IsFinal(other.Runtime(), QStringLiteral("tournament-x")));
}

} // namespace
} // namespace Velkaro::Testing
