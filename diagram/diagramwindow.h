// The train diagram window: every train of a line as a line through time and distance, with the
// clock's minute, for a chosen line and running day.
#pragma once

#include "diagram/diagrammodel.h"
#include "ui/canvas.h"
#include "ui/combobox.h"
#include "ui/textbox.h"
#include "ui/window.h"

#include <functional>

class QPainter;

namespace diagram {

// Everything one paint of the chart shows.
struct ChartPicture {
    const DiagramLine& line;
    const std::vector<TrainPath>& trains;
    const std::vector<int>& shown; // indexes into trains, in drawing order
    const std::vector<Service>& services;
    const ChartGeometry& geometry;
    std::optional<DayMinute> clock;
    int selected = -1; // index into trains, drawn last and wide
    std::optional<Hit> hover;
    QPointF hoverPoint;
};

// The plot of a chart surface of this size: the rest holds the legend, hours and stations.
QRectF plotArea(QSize size);
void paintChart(QPainter& painter, QSize size, const ChartPicture& chart);

// Time shown across the chart when a line is opened, and where the clock's minute stands.
constexpr DayMinute kMinutesShown = 240;
constexpr double kClockPlace = 0.25; // of the plot's width, from its left
// The width of a train's line, in pixels; the chosen train's is wider.
constexpr double kTrainLine = 1;

class DiagramWindow {
  public:
    // openTrain opens a train's timetable, as a click on its box on the map does.
    DiagramWindow(ui::Platform& platform, const mapdata::DataFolder& folder,
                  const ui::TextBox& clockDisplay,
                  const std::vector<mapdata::TrainIndexEntry>& index,
                  const CalendarPatterns& patterns, std::function<void(qint16)> openTrain);

    ui::Window window;
    ui::TextBox lineLabel{window.platformRef(), &window};
    ui::ComboBox lineChooser{window.platformRef(), &window};
    ui::TextBox dayLabel{window.platformRef(), &window};
    ui::ComboBox dayChooser{window.platformRef(), &window};
    ui::Canvas chart{window.platformRef(), &window};

    // The program's date: the window opens on it, and the day chooser sets it.
    std::function<int()> programDay;
    std::function<void(int day)> setProgramDay;

    // Shows the window on the program's date; the first time, with the first line.
    void open();
    void chooseLine(int line);
    void chooseDay(int day);
    // The clock display changed: the minute line moves, and the view with it while it follows.
    void clockChanged();
    // Brings the clock's minute back into view and follows it again.
    void followClock();

    void press(QPointF point, int button);
    void moveTo(QPointF point, int button);
    void release(QPointF point, int button);
    void wheel(QPointF point, double notches, bool ctrl);

    const DiagramLine& line() const { return diagramLines()[std::size_t(line_)]; }
    int day() const { return day_; }
    const std::vector<TrainPath>& trains() const { return trains_; }
    const std::vector<int>& shown() const { return shown_; }
    const ChartGeometry& geometry() const { return geometry_; }
    bool following() const { return following_; }
    int selected() const { return selected_; }
    const std::optional<Hit>& hover() const { return hover_; }
    // The hover text: the train's name and the time under the pointer.
    QString hoverText() const;
    std::optional<DayMinute> clock() const;
    // Why the chosen line's trains could not be read, as the chart shows it; empty when they were.
    const QString& problem() const { return problem_; }

  private:
    ui::Platform& platform_;
    const mapdata::DataFolder& folder_;
    const ui::TextBox& clockDisplay_;
    const std::vector<mapdata::TrainIndexEntry>& index_;
    const CalendarPatterns& patterns_;
    std::function<void(qint16)> openTrain_;

    int line_ = -1;
    int day_ = 0;
    std::vector<TrainPath> trains_;
    std::vector<Service> services_;
    QString problem_;
    std::vector<int> shown_;
    ChartGeometry geometry_{};
    bool following_ = true;
    int selected_ = -1;
    std::optional<Hit> hover_;
    QPointF hoverPoint_;
    std::optional<QPointF> pressPoint_;
    ChartGeometry pressGeometry_{};
    bool dragging_ = false;

    void layout();
    void place();
    void paint(QPainter& painter, QSize size);
};

} // namespace diagram
