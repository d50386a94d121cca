/*
 * Formats clock times as zero-padded hh:mm, wrapping any count of seconds or minutes into a single
 * day, and tests the quarter-hour boundaries.
 */
#include "formats/clocktext.h"

#include "formats/records.h"

#include <cmath>

namespace formats {

namespace {
QString hhmm(long long minuteOfDay)
{
    return QStringLiteral("%1:%2")
        .arg(minuteOfDay / 60, 2, 10, QLatin1Char('0'))
        .arg(minuteOfDay % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString clockText(double days)
{
    // A sum of minute steps often lies a hair below the minute; the second decides.
    const long long seconds = std::llround(days * 86400.0);
    // The double modulo wraps negative values: -60 seconds gives 86340, which is 23:59.
    const long long ofDay = ((seconds % 86400) + 86400) % 86400;
    return hhmm(ofDay / 60);
}

QString minuteText(int minutes)
{
    // -1 gives 1439 (23:59), and 1445 gives 5.
    const long long ofDay = ((minutes % 1440) + 1440) % 1440;
    return hhmm(ofDay);
}

QString minuteText(MinuteOfDay minute)
{
    return minuteText(int(minute.value()));
}

bool startsQuarterHour(int minute)
{
    return minute >= 0 && minute < 60 && minute % kSlotMinutes == 0;
}

bool endsQuarterHour(int minute)
{
    // With kSlotMinutes at 15, the quarters end at minutes 14, 29, 44 and 59.
    return minute >= 0 && minute < 60 && minute % kSlotMinutes == kSlotMinutes - 1;
}

} // namespace formats
