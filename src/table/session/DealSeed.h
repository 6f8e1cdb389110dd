#pragma once
// The seed of a deal: a hash of the table id mixed with the UTC clock. The seed is the
// deal's public number; the table's secret key, not the seed, keeps the hands hidden.

#include <QDateTime>
#include <QStringView>

#include <cstdint>

namespace Velkaro::OstrelTable::DealSeed
{

// Two accumulators from 5381 take the odd and the even UTF-16 units (x 33 XOR unit) up to the end or
// a unit 0; the hash is a + b x 1566083941, all modulo 2^32. "" gives 371857150, "abc" 1099313834.
std::int32_t TableIdHash(QStringView tableId);
// The UTC time in 100-nanosecond ticks since 1 January of year 1, its low and high halves XORed.
std::int32_t ClockHash(const QDateTime& utc);
// A table without an id (a null one) hashes as "ostrel-table"; an empty id hashes as it is.
std::int32_t For(QStringView tableId, const QDateTime& utc);

} // namespace Velkaro::OstrelTable::DealSeed
