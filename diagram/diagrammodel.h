// The train diagram without windows: the lines and their stations, each train's path through
// time and distance, the running days, and the chart's geometry and hit test.
#pragma once

#include "mapdata/mapgeometry.h"
#include "timetable/labelsets.h"
#include "timetable/servicestyle.h"

#include <QColor>
#include <QDate>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace diagram {

// Minutes since midnight of the diagram's day; times after midnight run on past 1440.
using DayMinute = double;
// Distance along a line from its first station.
using Kilometres = double;

constexpr DayMinute kFirstMinute = 6 * 60; // the chart's time axis: 06:00 ...
constexpr DayMinute kLastMinute = 24 * 60; // ... to 24:00

struct LineStation {
    QString name;
    Kilometres km;
};

struct DiagramLine {
    timetable::LabelSet labelSet; // the line's train numbers and stop labels
    QString caption;              // as the line chooser shows it
    std::vector<LineStation> stations;
    Kilometres length() const { return stations.back().km; }
    // The kilometre of a station of the line by its name; none for another name.
    std::optional<Kilometres> kmOf(const QString& station) const;
};

// The five lines in the chooser's order: 東海道・山陽, 東北, 上越, 山形, 秋田.
const std::vector<DiagramLine>& diagramLines();

struct PathPoint {
    DayMinute minute;
    Kilometres km;
};

// One train on the chart: its points in the order it runs, two at a station where it stands.
struct TrainPath {
    int position = 0; // in the train index, which is also its stop-times record
    qint16 number = 0;
    QString name; // without the trailing blanks
    int service = 0;
    qint16 patternNumber = 0;
    std::vector<PathPoint> points;
};

// The services that colour the lines; a name that no row names is its own service in grey.
struct Service {
    QString name;
    QColor colour;
};
using timetable::serviceName;
// A service's colour in the shared service styles.
QColor serviceColour(const QString& service);

// The points of one train's stop times: every row with a time, in row order; passing marks and
// rows without a time are left out. A time earlier than the one before lies after midnight.
std::vector<PathPoint> pathOf(const DiagramLine& line, qint16 trainNumber,
                              const mapdata::StopTimesRecord& times);

// Running days, as the train window's calendar marks them. Day numbers count the season from 1.
using CalendarPatterns = std::vector<std::array<qint16, 50>>;
bool runsOnDay(const CalendarPatterns& patterns, qint16 patternNumber, int day);

// The timetable season that the calendar counts its days in.
QDate dateOfDay(int day);
int seasonDays();
// The chooser's text of a day, such as "7月1日(火)".
QString dayCaption(int day);
// The first weekday of the season: the day the chart opens with.
int defaultDay();

// Every train of the line in the index, with its path read from the stop-times file in one
// read. Trains without two points are left out. services receives the services in order of
// first appearance, and each train's service indexes it.
std::vector<TrainPath> loadLineTrains(const DiagramLine& line,
                                      const std::vector<mapdata::TrainIndexEntry>& index,
                                      const mapdata::DataFolder& folder,
                                      std::vector<Service>& services);

// The chart's mapping of time to x and distance to y, in pixels of the chart's surface.
struct ChartGeometry {
    QRectF plot;           // the part of the surface that the trains are drawn in
    DayMinute firstMinute; // at plot.left()
    double pixelsPerMinute;
    Kilometres firstKm; // at plot.top()
    double pixelsPerKm;

    double x(DayMinute m) const { return plot.left() + (m - firstMinute) * pixelsPerMinute; }
    double y(Kilometres km) const { return plot.top() + (km - firstKm) * pixelsPerKm; }
    DayMinute minuteAt(double px) const
    {
        return firstMinute + (px - plot.left()) / pixelsPerMinute;
    }
    Kilometres kmAt(double py) const { return firstKm + (py - plot.top()) / pixelsPerKm; }
    DayMinute lastMinute() const { return minuteAt(plot.right()); }

    // Keeps the view within 06:00–24:00 and the line's length, and the scales between the whole
    // and a close-up.
    void clamp(Kilometres lineLength);
    // Changes a scale by a factor, keeping the time or place under the pointer where it is.
    void zoomTime(double factor, double anchorX, Kilometres lineLength);
    void zoomDistance(double factor, double anchorY, Kilometres lineLength);
};

// The whole line from top to bottom, minutesShown of time from the first minute.
ChartGeometry defaultGeometry(const QRectF& plot, Kilometres lineLength, DayMinute minutesShown);

// The minute of a clock display "hh:mm" on the chart; none before 06:00.
std::optional<DayMinute> clockMinute(const QString& clockText);

struct Hit {
    int train;        // index into the trains given
    DayMinute minute; // on the train's line, under the pointer
};
// The train whose line passes nearest the point within the tolerance, in pixels. Every path has
// two points at least, as loadLineTrains keeps them.
std::optional<Hit> hitTest(const std::vector<TrainPath>& trains, const std::vector<int>& shown,
                           const ChartGeometry& g, QPointF point, double tolerance = 4);

// Places labels of the given height at the wanted places where they fit, moving them apart
// just enough that none overlaps another, and keeping them within top and bottom.
std::vector<double> spreadLabels(const std::vector<double>& wanted, double height, double top,
                                 double bottom);

} // namespace diagram
