#pragma once
// A time as Qt's ISO form with milliseconds writes it ("2026-03-01T18:04:05.123Z"), built directly for
// the UTC times of the clock: the table monitor stamps every card played with one, and the general
// formatter cost more than the rest of the record.

#include <QDateTime>
#include <QString>

namespace Velkaro::Engine
{

// Any other time (not UTC, or outside the years 1 to 9999) is left to Qt, so the text is always Qt's.
QString IsoTextWithMs(const QDateTime& time);

} // namespace Velkaro::Engine
