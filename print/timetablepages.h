// The timetables as printed documents: a station's departures both ways, a train's stops with
// its picture, guide and running days, an airport pair's flights, and a line's diagram; and the
// widget-free readers of what they show.
#pragma once

#include "diagram/chartpaint.h"
#include "mapdata/mapgeometry.h"
#include "print/printdoc.h"

#include <QImage>

#include <optional>
#include <vector>

namespace print {

// What every page names besides its title: the day (a day of the season) and the edition.
struct PageDay {
    int seasonDay = 1;
    QString text() const; // 1997年7月1日(火)
};

// ---- A station ----
struct StationSheet {
    QString name; // 東京
    QString downCaption, upCaption;
    std::vector<mapdata::TimeRow> down, up; // the rows that name a train, in file order
};
// Station numbers 1 to 74, as the station frames number them.
StationSheet readStationSheet(const mapdata::DataFolder& folder, int stationNumber,
                              const QString& name);
// The station's rows on pages of a table each way, as many pages as the longer way needs.
Document stationDocument(const StationSheet& station, PageDay day);
// Rows of a station table that one page holds.
int stationRowsPerPage(const Document& document);

// ---- A train ----
struct TrainSheet {
    QString name;
    struct Stop {
        QString label; // 東京発
        QString time;  // 06:00, ﾚ for a station passed, empty for none
    };
    std::vector<Stop> stops;
    QImage picture;
    QString guide;
    qint16 patternNumber = 0;
    std::vector<int> listedDays; // the calendar's circles: running days, or for a train that
                                 // runs on most days the days it does not
};
// The train at a position of the index (1 to 1600).
TrainSheet readTrainSheet(const mapdata::DataFolder& folder, int position);
Document trainDocument(const TrainSheet& train, PageDay day);

// ---- Flights of an airport pair ----
struct FlightSheet {
    QString from, to; // the airports' names
    std::vector<mapdata::TimeRow> outbound, inbound;
};
// The flights of a route number of the airport table, between the airports named.
FlightSheet readFlightSheet(const mapdata::DataFolder& folder, int routeNumber, const QString& from,
                            const QString& to);
Document flightDocument(const FlightSheet& flights, PageDay day);

// ---- A line's diagram ----
struct DiagramSheet {
    const diagram::DiagramLine& line;
    const std::vector<diagram::TrainPath>& trains;
    const std::vector<int>& shown;
    const std::vector<diagram::Service>& services;
    std::vector<bool> hiddenServices;
    bool trainNumbers = false;
    diagram::MinuteRange range{diagram::kFirstMinute, diagram::kLastMinute};
};
// Landscape, the range split over pages of equal length so that each shows at most the minutes
// its paper holds legibly.
Document diagramDocument(const DiagramSheet& sheet, QPageSize::PageSizeId paper, PageDay day);
diagram::DayMinute minutesPerPage(QPageSize::PageSizeId paper);

// The chart as shown in a window of the size given, as one picture.
Document chartDocument(const diagram::ChartPicture& chart, QSizeF size);

} // namespace print
