#include "rules/PaidTableEconomy.h"

#include <array>
#include <utility>

namespace Velkaro::OstrelTable
{

namespace
{
constexpr int Players = 4;
constexpr std::array<std::pair<int, int>, 5> PrizeByFee = {{{2, 6}, {3, 10}, {6, 20}, {10, 30}, {20, 70}}};
} // namespace

std::optional<int> PaidTableEconomy::TryGetPrize(int entryFee)
{
    for (const auto& [fee, prize] : PrizeByFee)
        if (fee == entryFee)
            return prize;
    return std::nullopt;
}

int PaidTableEconomy::GetPrizeOrDefault(int entryFee)
{
    return TryGetPrize(entryFee).value_or(0);
}

int PaidTableEconomy::GetSystemAmount(int entryFee)
{
    if (const auto prize = TryGetPrize(entryFee))
        return Players * entryFee - *prize;
    // Large fees would overflow; the house amount of an unlisted fee only matters for reports.
    const long long total = static_cast<long long>(Players) * entryFee;
    return total <= 0 ? 0 : (total > 2147483647 ? 2147483647 : int(total));
}

} // namespace Velkaro::OstrelTable
