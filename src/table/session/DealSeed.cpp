/*
 * Turns a table id and a UTC time into one 32-bit number by XORing a string hash with a folded
 * tick count, so equal inputs give equal seeds.
 */
#include "table/session/DealSeed.h"

namespace Velkaro::OstrelTable::DealSeed
{

std::int32_t TableIdHash(QStringView tableId)
{
    std::uint32_t a = 5381;
    std::uint32_t b = 5381;
    for (qsizetype i = 0; i < tableId.size(); ++i)
    {
        const std::uint32_t unit = tableId[i].unicode();
        if (unit == 0)
            break;
        // For "abc", a takes 'a' and 'c', and b takes 'b'.
        std::uint32_t& accumulator = i % 2 == 0 ? a : b;
        accumulator = (accumulator * 33u) ^ unit;
    }
    return std::int32_t(a + b * 1566083941u);
}

std::int32_t ClockHash(const QDateTime& utc)
{
    constexpr std::int64_t TicksPerMillisecond = 10'000;
    constexpr std::int64_t TicksBeforeUnixEpoch = 621'355'968'000'000'000;
    // Two times within the same millisecond give the same ticks and so the same hash.
    const std::uint64_t ticks = std::uint64_t(utc.toMSecsSinceEpoch() * TicksPerMillisecond + TicksBeforeUnixEpoch);
    return std::int32_t(std::uint32_t(ticks) ^ std::uint32_t(ticks >> 32));
}

std::int32_t For(QStringView tableId, const QDateTime& utc)
{
    return TableIdHash(tableId.isNull() ? QStringView(u"ostrel-table") : tableId) ^ ClockHash(utc);
}

} // namespace Velkaro::OstrelTable::DealSeed
