// The "hh:mm" texts of clock times and minute counts, and the time of day of the timetables.
#include "timetable/clocktext.h"

#include <gtest/gtest.h>

#include <type_traits>

using formats::MinuteOfDay;
using formats::Minutes;
using timetable::clockText;
using timetable::minuteText;

// A time of day is made from 16 bits on purpose only: not from a count of minutes, a real number
// or a plain number passed by itself, and it is no plain number either.
static_assert(!std::is_convertible_v<int, MinuteOfDay> && !std::is_convertible_v<MinuteOfDay, int>);
static_assert(!std::is_constructible_v<MinuteOfDay, Minutes>);
static_assert(!std::is_constructible_v<MinuteOfDay, double>);
template <typename T>
concept ShownAsTimeOfDay = requires(T t)
{
    minuteText(t);
};
static_assert(ShownAsTimeOfDay<MinuteOfDay> && !ShownAsTimeOfDay<Minutes>);
template <typename A, typename B>
concept Addable = requires(A a, B b)
{
    a + b;
};
// Two times of day differ by minutes; only minutes move a time of day on.
static_assert(!Addable<MinuteOfDay, MinuteOfDay> && !Addable<MinuteOfDay, int>);
static_assert(MinuteOfDay(1445) - MinuteOfDay(1400) == Minutes(45));
static_assert(MinuteOfDay(1400) + Minutes(45) == MinuteOfDay(1445));

TEST(ClockText, RoundsToTheSecondAndWrapsTheDay)
{
    const double step = 1.0 / 1440.0;
    double nineSteps = 0.25;
    for (int i = 0; i < 9; ++i)
        nineSteps += step;
    ASSERT_LT(nineSteps, 0.25 + 9.0 / 1440.0 + 1e-9);
    const struct {
        double days;
        const char* text;
    } cases[] = {
        {0.25, "06:00"},
        {nineSteps, "06:09"},
        {1.0, "00:00"},
        {-step, "23:59"},
        {0.0, "00:00"},
        {float(601) / float(1440), "10:01"},
        {float(1440) / float(1440), "00:00"},
        {2.5, "12:00"},
        {0.25 + 29.4 / 86400, "06:00"},
        {0.25 + 30.0 / 86400, "06:00"},
        {0.25 + 59.6 / 86400, "06:01"},
        {-1.5, "12:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clockText(c.days), QString::fromLatin1(c.text)) << c.days;
}

TEST(MinuteText, MinutesOfTheDayModuloADay)
{
    EXPECT_EQ(minuteText(65), QStringLiteral("01:05"));
    EXPECT_EQ(minuteText(1445), QStringLiteral("00:05"));
    EXPECT_EQ(minuteText(615), QStringLiteral("10:15"));
    EXPECT_EQ(minuteText(1439), QStringLiteral("23:59"));
    // A flight's landing after midnight, as its row holds it.
    EXPECT_EQ(minuteText(MinuteOfDay(1445)), QStringLiteral("00:05"));
}

TEST(QuarterHour, FirstAndLastMinutesOfEachQuarter)
{
    const struct {
        int minute;
        bool starts, ends;
    } cases[] = {
        {0, true, false},   {14, false, true},  {15, true, false},   {29, false, true},
        {30, true, false},  {44, false, true},  {45, true, false},   {59, false, true},
        {1, false, false},  {16, false, false}, {58, false, false},  {60, false, false},
        {74, false, false}, {-1, false, false}, {-15, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timetable::startsQuarterHour(c.minute), c.starts) << c.minute;
        EXPECT_EQ(timetable::endsQuarterHour(c.minute), c.ends) << c.minute;
    }
}

TEST(ParseMinuteText, ExactlyHhMmWithinTheDay)
{
    const struct {
        const char* text;
        int minutes; // -1: not a time
    } cases[] = {
        {"00:00", 0},  {"07:05", 425},    {"23:59", 1439},  {"12:00", 720}, {"24:00", -1},
        {"25:99", -1}, {"07:60", -1},     {"7:05", -1},     {"07:5", -1},   {"07:05 ", -1},
        {" 7:05", -1}, {"07-05", -1},     {"0    ", -1},    {"ﾚ    ", -1},  {"", -1},
        {"0a:05", -1}, {"０７:０５", -1}, {"07:05:00", -1}, {"-1:00", -1},  {"+7:05", -1},
    };
    for (const auto& c : cases) {
        const std::optional<int> m = timetable::parseMinuteText(QString::fromUtf8(c.text));
        EXPECT_EQ(m.value_or(-1), c.minutes) << c.text;
    }
    // What the formatter writes, the parser reads back, every minute of the day.
    for (int m = 0; m < 1440; ++m)
        EXPECT_EQ(timetable::parseMinuteText(minuteText(m)), m);
}
