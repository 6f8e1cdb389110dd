/*
 * Checks the seed of the first deal against fixed values: the hash of the table id and the hash of
 * the UTC time are tested apart, then joined by XOR.
 */
#include "table/session/InitialDealSeed.h"

#include <gtest/gtest.h>

namespace Velkaro::OstrelTable
{
namespace
{

TEST(InitialDealSeedTest, TheTextHashOfTheTableIdIsTheGivenOne)
{
    EXPECT_EQ(InitialDealSeed::TableIdHash(u""), 371857150);
    EXPECT_EQ(InitialDealSeed::TableIdHash(u"abc"), 1099313834);
    EXPECT_EQ(InitialDealSeed::TableIdHash(u"ab\0cd"), InitialDealSeed::TableIdHash(u"ab")) << "a unit 0 ends it";
}

TEST(InitialDealSeedTest, ATableWithoutAnIdSeedsAsTheUnnamedTable)
{
    const QDateTime utc(QDate(2026, 3, 1), QTime(18, 0), Qt::UTC);
    // A null view stands for the default table name, so the two seeds agree when the time is the
    // same.
    EXPECT_EQ(InitialDealSeed::For(QStringView(), utc), InitialDealSeed::For(u"ostrel-table", utc));
    EXPECT_EQ(InitialDealSeed::For(u"", utc), 371857150 ^ InitialDealSeed::ClockHash(utc));
}

TEST(InitialDealSeedTest, TheClockHashFoldsTheTicksSinceYearOne)
{
    // 2026-03-01T18:00:00Z is 639079848000000000 ticks since 0001-01-01.
    const QDateTime utc(QDate(2026, 3, 1), QTime(18, 0), Qt::UTC);
    const std::uint64_t ticks = 639079848000000000ull;
    // Both halves of the 64-bit count are folded by XOR into one signed 32-bit value.
    EXPECT_EQ(InitialDealSeed::ClockHash(utc), std::int32_t(std::uint32_t(ticks) ^ std::uint32_t(ticks >> 32)));
    // One millisecond is 10,000 ticks of 100 ns, enough to change the hash.
    EXPECT_NE(InitialDealSeed::ClockHash(utc), InitialDealSeed::ClockHash(utc.addMSecs(1)));
}

} // namespace
} // namespace Velkaro::OstrelTable
