/*
 * Checks the prize and the house share of a table fee, for listed fees and for fees without a
 * prize.
 */
#include "rules/PaidTableEconomy.h"

#include <gtest/gtest.h>

#include <optional>

namespace Velkaro::OstrelTable
{
namespace
{

TEST(PaidTableEconomy, ListedFeesPayTheirPrizeAndTheHouseKeepsTheRest)
{
    struct Case
    {
        int fee;
        std::optional<int> prize;
        int house;
    };
    // The house keeps four fees less the prize: 3 gives 12 - 10 = 2. Without a prize it keeps all
    // four, so 5 gives 20. Fees below zero give 0, and four times 2000000000 stops at the largest
    // int.
    for (const Case c :
         {Case{2, 6, 2}, Case{3, 10, 2}, Case{6, 20, 4}, Case{10, 30, 10}, Case{20, 70, 10}, Case{5, std::nullopt, 20},
          Case{0, std::nullopt, 0}, Case{-4, std::nullopt, 0}, Case{2000000000, std::nullopt, 2147483647}})
    {
        EXPECT_EQ(PaidTableEconomy::TryGetPrize(c.fee), c.prize) << "fee " << c.fee;
        EXPECT_EQ(PaidTableEconomy::GetPrizeOrDefault(c.fee), c.prize.value_or(0)) << "fee " << c.fee;
        EXPECT_EQ(PaidTableEconomy::GetSystemAmount(c.fee), c.house) << "fee " << c.fee;
    }
}

} // namespace
} // namespace Velkaro::OstrelTable
