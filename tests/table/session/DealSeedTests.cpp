/*
 * Checks the seed of a deal, which is a hash of the table id XORed with a hash of the UTC time,
 * against fixed values.
 */
#include "table/session/DealSeed.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

TEST(DealSeedTest, TheTextHashOfTheTableIdIsTheGivenOne)
{
    EXPECT_EQ(DealSeed::TableIdHash(u""), 371857150);
    EXPECT_EQ(DealSeed::TableIdHash(u"abc"), 1099313834);
    EXPECT_EQ(DealSeed::TableIdHash(u"ab\0cd"), DealSeed::TableIdHash(u"ab")) << "a unit 0 ends it";
}

TEST(DealSeedTest, ATableWithoutAnIdSeedsAsTheUnnamedTable)
{
    const QDateTime utc(QDate(2026, 3, 1), QTime(18, 0), Qt::UTC);
    // A null view takes the default table name, so both calls hash the same text at the same time.
    EXPECT_EQ(DealSeed::For(QStringView(), utc), DealSeed::For(u"ostrel-table", utc));
    EXPECT_EQ(DealSeed::For(u"", utc), 371857150 ^ DealSeed::ClockHash(utc));
}

TEST(DealSeedTest, TheClockHashFoldsTheTicksSinceYearOne)
{
    // 2026-03-01T18:00:00Z is 639079848000000000 ticks since 0001-01-01.
    const QDateTime utc(QDate(2026, 3, 1), QTime(18, 0), Qt::UTC);
    const std::uint64_t ticks = 639079848000000000ull;
    // The low 32 bits XOR the high 32 bits, read as a signed number.
    EXPECT_EQ(DealSeed::ClockHash(utc), std::int32_t(std::uint32_t(ticks) ^ std::uint32_t(ticks >> 32)));
    // A tick is 100 ns, so one millisecond adds 10,000 ticks.
    EXPECT_NE(DealSeed::ClockHash(utc), DealSeed::ClockHash(utc.addMSecs(1)));
}

} // namespace
} // namespace Velkaro::OstrelTable
