// The edition: the season whose timetable the data is, its holidays and the title picture's
// text, from data/edition.tsv and data/holidays.tsv. The calendar picture and the running-day
// patterns count the season's days from 1.
#pragma once

#include "formats/calendargrid.h"

#include <QDate>
#include <QString>

#include <vector>

namespace datagen {

using formats::kCalendarHeight;
using formats::kCalendarWidth;
using formats::kCellPitch;
using formats::kCellsPerColumn;
using formats::kFirstCellCentreX;
using formats::kFirstCellCentreY;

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
