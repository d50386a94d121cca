// The edition: the season whose timetable the data is, its holidays and the title picture's
// text, from data/edition.tsv and data/holidays.tsv. The calendar picture and the running-day
// patterns count the season's days from 1.
#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace datagen {

// The picture lays the days out in columns of 6 cells, counted down each column, columns left
// to right.
constexpr int kCellsPerColumn = 6;
constexpr int kCellPitch = 15;        // pixels, both ways
constexpr int kFirstCellCentreX = 11; // centre of day 1 in the picture
constexpr int kFirstCellCentreY = 30;
constexpr int kCalendarWidth = 324;
constexpr int kCalendarHeight = 118;

struct Holiday {
    QDate date;
    QString name; // 海の日
};

struct Edition {
    QDate first; // day 1
    QDate last;
    QString title;                 // 1997年7月版
    std::vector<Holiday> holidays; // within the season, in date order

    int seasonDays() const { return int(first.daysTo(last)) + 1; }
    QDate dateOfDay(int day) const { return first.addDays(day - 1); }
    int dayOfDate(const QDate& date) const { return int(first.daysTo(date)) + 1; }
    bool isHoliday(const QDate& date) const;
    // Sundays and holidays: the days the calendar marks red and the extra trains of the
    // weekend run on.
    bool isDayOff(const QDate& date) const
    {
        return date.dayOfWeek() == Qt::Sunday || isHoliday(date);
    }
};

// Throws std::runtime_error naming the file and line of a fault: not one edition row, the last
// day before the first, a holiday outside the season or listed twice.
Edition readEdition(const QString& dataDir);

} // namespace datagen
