// CALENDER.BMP: each date in the cell the program rings, weekends and holidays marked.
#include "tests/pictures/drawnpictures.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>

namespace picturetest {
namespace {

// The season, July to September 1997, in columns of six days; day 1 centred at (11, 30).
const QDate kFirst(1997, 7, 1);
constexpr int kDays = 92;

QPoint centreOf(int day)
{
    return QPoint(11 + 15 * ((day - 1) / 6), 30 + 15 * ((day - 1) % 6));
}

const Picture& calendar()
{
    return picture("CALENDER.BMP");
}

const DrawnText* dateTextAt(int day)
{
    const QPointF centre = centreOf(day) + QPointF(0.5, 0.5); // middle of the centre pixel
    const DrawnText* found = nullptr;
    for (const DrawnText& t : calendar().texts)
        if (QLineF(t.bounds.center(), centre).length() <= 1.5) {
            EXPECT_EQ(found, nullptr) << "two texts at day " << day;
            found = &t;
        }
    return found;
}

TEST(Calendar, EachDateSitsInsideTheRingOfItsDay)
{
    for (int day = 1; day <= kDays; ++day) {
        SCOPED_TRACE(day);
        const DrawnText* text = dateTextAt(day);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, QString::number(kFirst.addDays(day - 1).day()));
        // The program rings a day with a one-pixel circle of radius 7 around the centre
        // pixel; the figures must stay clear inside it.
        const QImage ink = inkImage(*text, calendar().image.size());
        const QPoint centre = centreOf(day);
        double farthest = 0;
        for (int y = centre.y() - 9; y <= centre.y() + 9; ++y)
            for (int x = centre.x() - 9; x <= centre.x() + 9; ++x)
                if (qAlpha(ink.pixel(x, y)) > 40)
                    farthest = std::max(farthest, std::hypot(x - centre.x(), y - centre.y()));
        EXPECT_GT(farthest, 2.0);
        EXPECT_LE(farthest, 6.0);
        EXPECT_TRUE(QRect(centre - QPoint(9, 9), QSize(19, 19)).contains(inkOf(*text, ink.size())));
    }
}

bool isRestDay(const QDate& date)
{
    static const QDate holidays[] = {QDate(1997, 7, 20), QDate(1997, 7, 21), QDate(1997, 9, 15),
                                     QDate(1997, 9, 23)};
    if (date.dayOfWeek() >= 6)
        return true;
    return std::find(std::begin(holidays), std::end(holidays), date) != std::end(holidays);
}

TEST(Calendar, WeekendsAndHolidaysAreMarked)
{
    const QImage& image = calendar().image;
    for (int day = 1; day <= kDays; ++day) {
        const QDate date = kFirst.addDays(day - 1);
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        // A pixel of the cell away from the figures.
        const QRgb ground = image.pixel(centreOf(day) + QPoint(-5, -5));
        EXPECT_EQ(ground != qRgb(255, 255, 255), isRestDay(date));
    }
    // Sundays and holidays apart from Saturdays.
    EXPECT_NE(image.pixel(centreOf(5) + QPoint(-5, -5)),   // Saturday 5 July
              image.pixel(centreOf(6) + QPoint(-5, -5)));  // Sunday 6 July
    EXPECT_EQ(image.pixel(centreOf(6) + QPoint(-5, -5)),   // Sunday 6 July
              image.pixel(centreOf(21) + QPoint(-5, -5))); // 海の日, Monday 21 July
}

TEST(Calendar, MonthNamesStandOverTheirColumns)
{
    const std::pair<QString, int> months[] = {
        {QStringLiteral("7月"), 15}, {QStringLiteral("8月"), 46}, {QStringLiteral("9月"), 77}};
    for (const auto& [name, midDay] : months) {
        SCOPED_TRACE(name.toStdString());
        const DrawnText* label = nullptr;
        for (const DrawnText& t : calendar().texts)
            if (t.text == name)
                label = &t;
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->bounds.bottom(), centreOf(1).y() - 7);
        const int x = centreOf(midDay).x();
        EXPECT_LE(label->area.left(), x);
        EXPECT_GE(label->area.right(), x);
    }
}

} // namespace
} // namespace picturetest
