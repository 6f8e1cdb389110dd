/*
 * Writes a UTC time by overwriting the digits of a fixed template, and hands other times to Qt's
 * formatter.
 */
#include "engine/text/IsoTime.h"

#include <iterator>

namespace Velkaro::Engine
{

QString IsoTextWithMs(const QDateTime& time)
{
    const QDate date = time.date();
    // An invalid date has year 0, so it goes to Qt too.
    if (time.timeSpec() != Qt::UTC || date.year() < 1 || date.year() > 9999)
        return time.toString(Qt::ISODateWithMs);
    const QTime clock = time.time();
    char16_t text[] = u"0000-00-00T00:00:00.000Z";
    const auto put = [&text](int at, int digits, int value) {
        // Fills from the last digit backwards, which keeps leading zeros: put(20, 3, 45) writes 5,
        // 4, 0 and leaves "045".
        for (int index = at + digits - 1; index >= at; --index, value /= 10)
            text[index] = char16_t(u'0' + value % 10);
    };
    put(0, 4, date.year());
    put(5, 2, date.month());
    put(8, 2, date.day());
    put(11, 2, clock.hour());
    put(14, 2, clock.minute());
    put(17, 2, clock.second());
    put(20, 3, clock.msec());
    // Less one for the closing null, which leaves 24 characters.
    return QStringView(text, qsizetype(std::size(text) - 1)).toString();
}

} // namespace Velkaro::Engine
