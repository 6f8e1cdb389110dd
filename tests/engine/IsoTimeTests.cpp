/*
 * Compares IsoTextWithMs with Qt's own ISO text with milliseconds, over ordinary times and edge
 * cases.
 */
#include "engine/text/IsoTime.h"

#include <gtest/gtest.h>

namespace Velkaro::Engine
{
namespace
{

TEST(IsoTextWithMs, WritesWhatQtWritesForEveryTime)
{
    // The times test the zero padding and the limits: 4 ms must give .004, 50 ms .050 and the year
    // 1 0001, beside a leap day and the last year of four digits.
    const QDateTime utc[] = {
        QDateTime(QDate(2026, 3, 1), QTime(18, 4, 5, 123), Qt::UTC),
        QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0, 0), Qt::UTC),
        QDateTime(QDate(1970, 1, 1), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(1, 1, 1), QTime(1, 2, 3, 4), Qt::UTC),
        QDateTime(QDate(9999, 12, 31), QTime(12, 30, 0, 50), Qt::UTC),
    };
    for (const QDateTime& time : utc)
        EXPECT_EQ(IsoTextWithMs(time), time.toString(Qt::ISODateWithMs)) << time.toString().toStdString();
    // The loop shows only that both sides agree; this pins the text itself.
    EXPECT_EQ(IsoTextWithMs(utc[0]), "2026-03-01T18:04:05.123Z");

    // Left to Qt: another zone, a year before 1, an invalid time.
    const QDateTime others[] = {
        QDateTime(QDate(2026, 3, 1), QTime(18, 4, 5, 123), Qt::OffsetFromUTC, 3 * 3600),
        QDateTime(QDate(-44, 3, 15), QTime(12, 0), Qt::UTC),
        QDateTime(),
    };
    for (const QDateTime& time : others)
        EXPECT_EQ(IsoTextWithMs(time), time.toString(Qt::ISODateWithMs)) << time.toString().toStdString();
}

} // namespace
} // namespace Velkaro::Engine
