/*
 * Turns day fractions and minute counts into five-character "hh:mm" text and reads that text back,
 * wrapping every time into one day first so the hour always has exactly two digits. clockText
 * rounds to whole seconds before dividing down to minutes, and it and both minuteText overloads
 * end in hhmm. parseMinuteText accepts only the shape hhmm writes. The quarter-hour tests check a
 * minute of the hour against formats::kSlotMinutes.
 */
#include "timetable/clocktext.h"

#include "formats/records.h"

#include <cmath>

namespace timetable {

namespace {
// Written digit by digit: a station's timetable writes some thousand of them when it opens.
QString hhmm(long long minuteOfDay)
{
    // Needs minuteOfDay in 0..1439, so h is 0..23 and every digit is one character; each caller
    // wraps first.
    const int h = int(minuteOfDay / 60);
    const int m = int(minuteOfDay % 60);
    const QChar text[] = {QChar(u'0' + h / 10), QChar(u'0' + h % 10), QChar(u':'),
                          QChar(u'0' + m / 10), QChar(u'0' + m % 10)};
    return QString(text, 5);
}
} // namespace

QString clockText(double days)
{
    // A sum of minute steps often lies a hair below the minute; the second decides.
    const long long seconds = std::llround(days * 86400.0);
    // C++ % keeps the dividend's sign, so the second add-and-modulo moves negatives into the day:
    // -60 seconds gives -60, then 86340, minute 1439, "23:59".
    const long long ofDay = ((seconds % 86400) + 86400) % 86400;
    return hhmm(ofDay / 60);
}

QString minuteText(int minutes)
{
    // The same wrap in minutes: -5 gives 1435 ("23:55"), 1445 gives 5 ("00:05").
    const long long ofDay = ((minutes % 1440) + 1440) % 1440;
    return hhmm(ofDay);
}

QString minuteText(formats::MinuteOfDay minute)
{
    return minuteText(int(minute.value()));
}

std::optional<int> parseMinuteText(QStringView text)
{
    const auto digit = [&text](int i) {
        const char16_t c = text[i].unicode();
        return c >= u'0' && c <= u'9' ? std::optional<int>(c - u'0') : std::nullopt;
    };
    // Checking the length first keeps digit() from indexing past the end.
    if (text.size() != 5 || text[2] != u':')
        return std::nullopt;
    const auto h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
    if (!h1 || !h2 || !m1 || !m2)
        return std::nullopt;
    const int hours = *h1 * 10 + *h2, minutes = *m1 * 10 + *m2;
    // "24:00" and "12:60" are refused here.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

bool startsQuarterHour(int minute)
{
    // Minutes outside 0..59 are false rather than wrapped into the hour.
    return minute >= 0 && minute < 60 && minute % formats::kSlotMinutes == 0;
}

bool endsQuarterHour(int minute)
{
    // The minute just before the next multiple of kSlotMinutes.
    return minute >= 0 && minute < 60 &&
           minute % formats::kSlotMinutes == formats::kSlotMinutes - 1;
}

} // namespace timetable
