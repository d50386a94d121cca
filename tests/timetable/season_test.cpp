// The program's date: the computer's date in the season, the day's text, the running-day rule,
// the trains of a day, and the dates and times a user types.
#include "timetable/daytrains.h"
#include "timetable/season.h"

#include <gtest/gtest.h>

using namespace timetable;

TEST(Season, TheComputersDateMapsIntoTheSeason)
{
    const struct {
        QDate today;
        QDate shown;
    } cases[] = {
        // The season's months: the same month and day of 1997.
        {QDate(2026, 8, 15), QDate(1997, 8, 15)},
        {QDate(2026, 7, 1), QDate(1997, 7, 1)},
        {QDate(2026, 9, 30), QDate(1997, 9, 30)},
        {QDate(1997, 7, 21), QDate(1997, 7, 21)},
        // Elsewhere: the same place in its quarter, moved to the same weekday.
        {QDate(2026, 12, 14), QDate(1997, 9, 15)}, // Monday, day 75 (a Saturday) + 2
        {QDate(2026, 10, 1), QDate(1997, 7, 3)},   // Thursday, day 1 (a Tuesday) + 2
        {QDate(2027, 3, 31), QDate(1997, 9, 24)},  // Wednesday: 10/1 lies past the end, so back
        {QDate(2028, 3, 31), QDate(1997, 9, 26)},  // a leap year's quarter of 91 days
        {QDate(2028, 1, 1), QDate(1997, 7, 5)},    // Saturday: day 1 (a Tuesday) - 3 is out
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateOfSeasonDay(seasonDayForComputerDate(c.today)), c.shown)
            << c.today.toString(Qt::ISODate).toStdString();
    }

    // Every date of three years gives a day of the season, outside its months with its weekday.
    for (QDate d(2026, 1, 1); d < QDate(2029, 1, 1); d = d.addDays(1)) {
        const int day = seasonDayForComputerDate(d);
        ASSERT_TRUE(isSeasonDay(day)) << d.toString(Qt::ISODate).toStdString();
        if (d.month() < 7 || d.month() > 9) {
            ASSERT_EQ(dateOfSeasonDay(day).dayOfWeek(), d.dayOfWeek())
                << d.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(Season, ADaysTextNamesItsWeekdayAndHoliday)
{
    const struct {
        QDate date;
        const char16_t* text;
        DayKind kind;
    } cases[] = {
        {QDate(1997, 8, 15), u"8/15(金)", DayKind::Weekday},
        {QDate(1997, 8, 16), u"8/16(土)", DayKind::Saturday},
        {QDate(1997, 8, 17), u"8/17(日)", DayKind::DayOff},
        {QDate(1997, 7, 21), u"7/21(月・祝)", DayKind::DayOff},
        {QDate(1997, 9, 15), u"9/15(月・祝)", DayKind::DayOff},
        {QDate(1997, 7, 1), u"7/1(火)", DayKind::Weekday},
    };
    for (const auto& c : cases) {
        const int day = *seasonDayOf(c.date);
        EXPECT_EQ(dayText(day), QString::fromUtf16(c.text));
        EXPECT_EQ(dayKind(day), c.kind) << dayText(day).toStdString();
    }
    EXPECT_EQ(holidayName(*seasonDayOf(QDate(1997, 9, 23))), QStringLiteral("秋分の日"));
    EXPECT_FALSE(seasonDayOf(QDate(1997, 6, 30)) || seasonDayOf(QDate(1997, 10, 1)));
}

namespace {
// Pattern 1 lists days 3 and 5; pattern 301 lists day 4 as the one it does not run; pattern 2
// lists every day of the season.
CalendarPatterns smallPatterns()
{
    CalendarPatterns p(formats::kCalendarPatterns);
    p[0][0] = 3;
    p[0][1] = 5;
    p[300][0] = 4;
    for (int d = 1; d <= lastSeasonDay() && d <= formats::kDaySlots; ++d)
        p[1][std::size_t(d - 1)] = qint16(d);
    return p;
}
} // namespace

TEST(Season, PatternsListRunningDaysOrDaysOff)
{
    const CalendarPatterns p = smallPatterns();
    const struct {
        qint16 pattern;
        int day;
        bool runs;
    } cases[] = {
        {0, 1, true},  {0, 92, true},   {1, 3, true},   {1, 4, false},   {1, 5, true},
        {1, 6, false}, {301, 4, false}, {301, 5, true}, {401, 1, false}, {-1, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runsOnDay(p, c.pattern, c.day), c.runs) << c.pattern << " day " << c.day;
    EXPECT_FALSE(runsOnSomeDaysOnly(p, 0));
    EXPECT_TRUE(runsOnSomeDaysOnly(p, 1));
    EXPECT_TRUE(runsOnSomeDaysOnly(p, 301));
    // 50 slots cannot list 92 days: a list that stops at day 50 leaves the rest out.
    EXPECT_TRUE(runsOnSomeDaysOnly(p, 2));
}

TEST(Season, DayTrainsFollowEachEntrysPattern)
{
    const CalendarPatterns p = smallPatterns();
    std::vector<mapdata::TrainIndexEntry> index(6);
    // A daily train, an extra one, and a number held by two entries (a through train's), of
    // which one runs on day 3 only.
    index[1].trainNumber = 101;
    index[2].trainNumber = 203;
    index[2].patternNumber = 1;
    index[3].trainNumber = 305;
    index[3].patternNumber = 1;
    index[4].trainNumber = 305;
    index[4].patternNumber = 301;
    const DayTrains day3(index, p, 3), day4(index, p, 4);
    EXPECT_TRUE(day3.runs(101) && day3.runs(203) && day3.runs(305));
    EXPECT_TRUE(day4.runs(101));
    EXPECT_FALSE(day4.runs(203) || day4.runs(305));
    // A number no entry holds is drawn: nothing says it does not run.
    EXPECT_TRUE(day4.runs(999) && day4.runs(150) && day4.runs(-3));
    EXPECT_TRUE(DayTrains().runs(203));
}

TEST(Season, TypedMomentsAreDatesTimesOrBoth)
{
    const struct {
        const char16_t* text;
        bool parses;
        QDate date;
        int minute; // -1: none typed
    } cases[] = {
        {u"8/15", true, QDate(1997, 8, 15), -1},
        {u"17:30", true, QDate(), 17 * 60 + 30},
        {u"8/15 17:30", true, QDate(1997, 8, 15), 17 * 60 + 30},
        {u"８／１５　１７：３０", true, QDate(1997, 8, 15), 17 * 60 + 30},
        {u"8月15日", true, QDate(1997, 8, 15), -1},
        {u"8/15(金)", true, QDate(1997, 8, 15), -1},
        {u"7:05", true, QDate(), 7 * 60 + 5},
        {u"10/1", true, QDate(1997, 10, 1), -1}, // a date, though not the season's
        {u"9/31", false, {}, -1},
        {u"24:00", false, {}, -1},
        {u"45", false, {}, -1},
        {u"こまち45号", false, {}, -1},
        {u"", false, {}, -1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const std::optional<TypedMoment> m = parseTypedMoment(text);
        ASSERT_EQ(m.has_value(), c.parses) << text.toStdString();
        if (!m)
            continue;
        EXPECT_EQ(m->date.value_or(QDate()), c.date) << text.toStdString();
        EXPECT_EQ(m->minuteOfDay.value_or(-1), c.minute) << text.toStdString();
    }
}
