// The train diagram window: every train of a line as a line through time and distance, with the
// clock's minute, for a chosen line and running day.
#pragma once

#include "diagram/chartpaint.h"
#include "ui/canvas.h"
#include "ui/combobox.h"
#include "ui/editbox.h"
#include "ui/textbox.h"
#include "ui/window.h"

#include "print/timetablepages.h"

#include <functional>

class QPainter;

namespace diagram {

// Time shown across the chart when a line is opened, and where the clock's minute stands.
constexpr DayMinute kMinutesShown = 240;
constexpr double kClockPlace = 0.25; // of the plot's width, from its left

// Where a window of the given width opens beside the diagram, not over its station axis: right
// of it where the screen has room, else left of it, else at the screen's right edge, clear of
// the axis as far as the screen allows. Twips throughout.
formats::Twips besideDiagram(formats::Twips diagramLeft, formats::Twips diagramWidth,
                             formats::Twips axisWidth, formats::Twips width,
                             formats::Twips screenWidth);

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
    ui::ComboBox directionChooser{window.platformRef(), &window};
    ui::ComboBox extrasChooser{window.platformRef(), &window};
    ui::TextBox rangeLabel{window.platformRef(), &window};
    ui::EditBox rangeBox{window.platformRef(), &window};
    ui::ComboBox paperChooser{window.platformRef(), &window};
    ui::Canvas chart{window.platformRef(), &window};

    static inline const QString kPrintCommand = QStringLiteral("印刷...");
    static inline const QString kPreviewCommand = QStringLiteral("印刷プレビュー...");
    static inline const QString kPdfCommand = QStringLiteral("PDF に書き出し...");
    static inline const QString kPngCommand = QStringLiteral("PNG に書き出し...");
    static inline const QString kSvgCommand = QStringLiteral("SVG に書き出し...");
    static inline const QString kNumbersCommand = QStringLiteral("列車番号");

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

    // The filters: a service shown or not (a click on its legend entry), the directions, and
    // the extra trains included, alone or left out.
    void showService(int service, bool shown);
    void chooseDirections(Directions directions);
    void chooseExtras(Extras extras);
    // A typed range "hh:mm-hh:mm" shows exactly those minutes and stops following the clock;
    // false (and a beep) for a text that is no range of the chart's day.
    bool chooseRange(const QString& text);
    void showTrainNumbers(bool on);
    const TrainFilter& filter() const { return filter_; }
    bool trainNumbers() const { return trainNumbers_; }
    // What print and the PDF show: the typed range, or else the minutes in view.
    MinuteRange printRange() const;
    // The printed diagram on the chosen paper.
    print::Document printDocument(QPageSize::PageSizeId paper) const;
    // The chart as the window shows it, for PNG and SVG.
    print::Document viewDocument() const;
    // Asks for a file and writes the document there; a failure names the file and why.
    void exportTo(const QString& caption, const QString& suggested, const QString& filter,
                  const std::function<print::Document()>& document);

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
    // The chart's picture as painted at the chart's present size.
    ChartPicture picture() const;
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
    TrainFilter filter_;
    bool trainNumbers_ = false;
    std::optional<MinuteRange> typedRange_;
    bool rangeShown_ = false; // the view shows the typed range, not a scroll or zoom of it
    QFont font_;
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
    void refilter();
    void fitPlot(const QRectF& plot);
    void paint(QPainter& painter, QSize size);
};

} // namespace diagram
