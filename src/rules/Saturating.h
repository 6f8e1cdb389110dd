#pragma once
// Totals that a peer's text may have set to anything must not overflow when the rules add to them:
// such sums stop at the ends of the 32-bit range.

#include <cstdint>
#include <limits>

namespace Velkaro::OstrelTable
{

constexpr int SaturatingAdd(int a, int b)
{
    const std::int64_t sum = std::int64_t(a) + b;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(sum);
}

constexpr int SaturatingMultiply(int a, int b)
{
    const std::int64_t product = std::int64_t(a) * b;
    if (product > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (product < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(product);
}

} // namespace Velkaro::OstrelTable
