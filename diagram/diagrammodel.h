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
    bool down() const { return points.back().km > points.front().km; }
    // Runs only on the days its calendar lists: an extra train, drawn dashed.
    bool extra = false; // runs on some days of the season only: drawn dashed (markExtras)
};

// The services that colour the lines; a name that no row names is its own service in grey.
struct Service {
    QString name;
    QColor colour;
    double width = 1; // times the plain line width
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

// Which of a line's trains the chart shows, besides their running day.
enum class Directions { Both, Down, Up };
enum class Extras { Included, Only, Excluded };
struct TrainFilter {
    std::vector<bool> hiddenServices; // by service index; a service past its end is shown
    Directions directions = Directions::Both;
    Extras extras = Extras::Included;
    bool shows(const TrainPath& train) const;
};
// Marks the trains whose calendar leaves out some day of the season as extras.
void markExtras(std::vector<TrainPath>& trains, const CalendarPatterns& patterns);
// The trains that run on the day and pass the filter, in the order given.
std::vector<int> shownTrains(const std::vector<TrainPath>& trains, const CalendarPatterns& patterns,
                             int day, const TrainFilter& filter);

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

// The whole line from top to bottom and exactly the minutes from first to last across.
ChartGeometry rangeGeometry(const QRectF& plot, Kilometres lineLength, DayMinute first,
                            DayMinute last);

// A time range typed as "hh:mm-hh:mm" (or with 〜, ～ or a blank between), within the chart's
// day, the first before the last; none for anything else.
struct MinuteRange {
    DayMinute first;
    DayMinute last;
};
std::optional<MinuteRange> parseMinuteRange(const QString& text);

// The pages a range is printed on: equal parts of at most maxMinutes each, in order.
std::vector<MinuteRange> pageRanges(MinuteRange range, DayMinute maxMinutes);

// The time axis's labels: a grid line every gridStep minutes, a label at every labelStep, each
// label's box centred on its minute and kept within the plot. No two boxes overlap at any
// zoom; a label that would touch the one before is left out.
struct TimeLabel {
    DayMinute minute;
    double left; // of the label's box; every box has the width given
};
struct TimeAxis {
    int gridStep;
    std::vector<DayMinute> gridLines;
    std::vector<TimeLabel> labels;
};
TimeAxis timeAxis(const ChartGeometry& g, double labelWidth, double gap);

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
