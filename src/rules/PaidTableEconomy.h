#pragma once
// What a paid table pays. Each of the four players pays the entry fee; the winner takes the prize and
// the rest stays with the house. Only these fees are paid-table fees:
//
//   fee  prize  house
//     2      6      2
//     3     10      2
//     6     20      4
//    10     30     10
//    20     70     10

#include <optional>

namespace Velkaro::OstrelTable
{

struct PaidTableEconomy
{
    static std::optional<int> TryGetPrize(int entryFee);
    static int GetPrizeOrDefault(int entryFee);
    // Four fees less the prize; for a fee that is not listed, four fees (never below 0).
    static int GetSystemAmount(int entryFee);
};

} // namespace Velkaro::OstrelTable
