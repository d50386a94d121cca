/*
 * Numbers the season's days from 1 to formats::seasonDays and converts between a day and its date
 * through formats. On that it builds the day's text and kind, the mapping of the computer's date
 * into the season, the running-day test of calendar patterns and the parsing of typed dates and
 * times.
 */
#include "timetable/season.h"

#include "formats/season.h"

#include <QRegularExpression>

#include <cstdlib>

namespace timetable {

int firstSeasonDay()
{
    return 1;
}

int lastSeasonDay()
{
    return formats::seasonDays();
}

bool isSeasonDay(int day)
{
    return day >= firstSeasonDay() && day <= lastSeasonDay();
}

QDate dateOfSeasonDay(int day)
{
    return formats::dateOfSeasonDay(day);
}

std::optional<int> seasonDayOf(QDate date)
{
    if (!date.isValid())
        return std::nullopt;
    // daysTo counts from the season's first date, and the +1 makes that date day 1; an earlier
    // date gives 0 or less, which isSeasonDay rejects.
    const int day = int(formats::seasonFirst().daysTo(date)) + 1;
    return isSeasonDay(day) ? std::optional<int>(day) : std::nullopt;
}

int seasonDayForComputerDate(QDate today)
{
    const QDate first = formats::seasonFirst();
    // A date that does not exist in the season's year, such as 29 February in a common year, is
    // invalid, so seasonDayOf gives none and the quarter mapping is used.
    if (const std::optional<int> same =
            seasonDayOf(QDate(first.year(), today.month(), today.day())))
        return *same;
    // December gives (12 - 1) / 3 * 3 + 1 = 10, so the quarter starts 1 October; 14 December is
    // then place 31 + 30 + 13 + 1 = 75.
    const QDate quarterStart(today.year(), (today.month() - 1) / 3 * 3 + 1, 1);
    const int place = std::min(int(quarterStart.daysTo(today)) + 1, lastSeasonDay());
    // The same weekday lies at most three days away one way, four the other.
    const int ahead = (today.dayOfWeek() - dateOfSeasonDay(place).dayOfWeek() + 7) % 7;
    // With ahead 0 to 3, near moves forward; with 4 to 6 it moves back 7 - ahead days. Place 2
    // with ahead 5 gives near 0, outside the season, so far, day 7, is taken.
    const int near = ahead <= 3 ? place + ahead : place + ahead - 7;
    const int far = ahead <= 3 ? place + ahead - 7 : place + ahead;
    return isSeasonDay(near) ? near : far;
}

DayKind dayKind(int day)
{
    const QDate d = dateOfSeasonDay(day);
    // The holiday test comes before the Saturday one, so a Saturday holiday counts as a day off.
    if (d.dayOfWeek() == Qt::Sunday || formats::holidayName(d))
        return DayKind::DayOff;
    return d.dayOfWeek() == Qt::Saturday ? DayKind::Saturday : DayKind::Weekday;
}

QString dayText(int day)
{
    static const char16_t* const kWeekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    const QDate d = dateOfSeasonDay(day);
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the -1.
    QString weekday = QString::fromUtf16(kWeekdays[d.dayOfWeek() - 1]);
    if (formats::holidayName(d))
        weekday += QStringLiteral("・祝");
    return QStringLiteral("%1/%2(%3)").arg(d.month()).arg(d.day()).arg(weekday);
}

QString holidayName(int day)
{
    const char16_t* name = formats::holidayName(dateOfSeasonDay(day));
    return name ? QString::fromUtf16(name) : QString();
}

bool runsOnDay(const CalendarPatterns& patterns, qint16 patternNumber, int day)
{
    if (patternNumber == 0)
        return true;
    // Negative numbers and numbers past the last row never run.
    if (patternNumber < 1 || std::size_t(patternNumber) > patterns.size())
        return false;
    const bool listsRunningDays = patternNumber <= kLastRunningDayPattern;
    bool listed = false;
    for (qint16 d : patterns[std::size_t(patternNumber - 1)]) {
        // Entries after the first 0 are never read.
        if (d == 0)
            break;
        if (d == day) {
            listed = true;
            break;
        }
    }
    // One comparison serves both kinds: pattern 301 listing day 5 gives listed true against
    // listsRunningDays false, so the train does not run that day.
    return listed == listsRunningDays;
}

bool runsOnSomeDaysOnly(const CalendarPatterns& patterns, qint16 patternNumber)
{
    // Stops at the first day without a run; a pattern that names no row returns true at once.
    for (int day = firstSeasonDay(); day <= lastSeasonDay(); ++day)
        if (!runsOnDay(patterns, patternNumber, day))
            return true;
    return false;
}

std::optional<TypedMoment> parseTypedMoment(QStringView text)
{
    QString folded;
    // Full-width digits, slash, colon, brackets and the ideographic blank become their ASCII
    // forms, so one pattern reads both.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            folded += QChar(u'0' + (u - u'０'));
        else if (u == u'／')
            folded += QLatin1Char('/');
        else if (u == u'：')
            folded += QLatin1Char(':');
        else if (u == u'（' || u == u'）')
            folded += QLatin1Char(u == u'（' ? '(' : ')');
        else if (u == u'　')
            folded += QLatin1Char(' ');
        else
            folded += c;
    }
    // Captures 1 and 2 are month and day, 3 and 4 hours and minutes; both parts are optional, so
    // the check after the match rejects a text that has neither.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:(\\d{1,2})(?:/"
                       "|月)(\\d{1,2})日?(?:\\([^)]*\\))?)?\\s*(?:(\\d{1,2}):(\\d{2}))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(folded);
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(3) == 0))
        return std::nullopt;
    TypedMoment moment;
    if (m.capturedLength(1) > 0) {
        // The year is the season's; an impossible day such as 2/30 makes the date invalid and the
        // text no moment.
        const QDate date(formats::seasonFirst().year(), m.captured(1).toInt(),
                         m.captured(2).toInt());
        if (!date.isValid())
            return std::nullopt;
        moment.date = date;
    }
    if (m.capturedLength(3) > 0) {
        const int hours = m.captured(3).toInt(), minutes = m.captured(4).toInt();
        // The pattern accepts up to 99 for each, so "24:00" and "8:75" are rejected here.
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // "17:30" gives 1050.
        moment.minuteOfDay = hours * 60 + minutes;
    }
    return moment;
}

} // namespace timetable
