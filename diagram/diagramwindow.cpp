/*
 * Runs the diagram window: it builds the row of choosers above a chart canvas, reads the chosen
 * line's trains, and filters them by day, direction, extras and hidden services into shown_, which
 * holds indices into trains_. A ChartGeometry maps minutes and kilometres to chart pixels.
 * Choosing a line reads its trains and then chooses the day, and that refilters. place() then
 * slides the view so the clock's minute stays in sight while following_ is set. Pointer handlers
 * pan, select and zoom that geometry. Painting, printing and export all build their output from
 * the same state.
 */
#include "diagram/diagramwindow.h"

#include "timetable/clocktext.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>

#include <memory>

#include <algorithm>

#include <cmath>

namespace diagram {

using formats::Twips;

namespace {

// Used for the control labels and, resolved into font_, for the chart text.
const ui::NamedFont kChartFont{QStringLiteral("ＭＳ ゴシック"), 9, false};
constexpr int kControlsHeight = 32;
constexpr double kDragThreshold = 3; // pixels the pointer moves before a press becomes a drag

} // namespace

formats::Twips besideDiagram(Twips diagramLeft, Twips diagramWidth, Twips axisWidth, Twips width,
                             Twips screenWidth)
{
    // The first two cases keep the window off the diagram. For example, with diagramLeft 500,
    // diagramWidth 6000, width 3000 and screenWidth 10000, right is 6500, and 9500 fits, so the
    // window opens at 6500.
    const Twips right = diagramLeft + diagramWidth;
    if (right + width <= screenWidth)
        return right;
    if (diagramLeft - width >= Twips(0))
        return diagramLeft - width;
    // Over the chart's right part; the axis stays clear unless the screen is too narrow.
    const Twips edge = screenWidth - width;
    const Twips clear = diagramLeft + axisWidth;
    // The result is floored at zero, so a window wider than the screen starts at its left edge.
    return std::max(Twips(0), std::max(edge, std::min(clear, edge)));
}

DiagramWindow::DiagramWindow(ui::Platform& platform, const mapdata::DataFolder& folder,
                             const ui::TextBox& clockDisplay,
                             const std::vector<mapdata::TrainIndexEntry>& index,
                             const CalendarPatterns& patterns,
                             std::function<void(qint16)> openTrain)
    : window(platform, QStringLiteral("ダイヤグラム")), platform_(platform), folder_(folder),
      clockDisplay_(clockDisplay), index_(index), patterns_(patterns),
      openTrain_(std::move(openTrain))
{
    // Sizes below are in pixels, turned into twips by multiplying by twips per pixel. The window
    // is at most 1400 by 880 pixels, and smaller on small screens: a 1280-pixel-wide screen gives
    // 1240.
    const int tx = platform.twipsPerPixelX();
    const int ty = platform.twipsPerPixelY();
    const int width = std::min(1400, platform.screenWidthPixels() - 40);
    const int height = std::min(880, platform.screenHeightPixels() - 60);
    window.setPlace(Twips(20.0 * tx), Twips(30.0 * ty), Twips(double(width) * tx),
                    Twips(double(height) * ty));
    window.setResizable(true);
    font_ = ui::resolveFont(kChartFont);
    window.addMenuCommand(QStringLiteral("現在時刻へ"), [this] { followClock(); });
    window.addMenuCommand(kNumbersCommand, [this] { showTrainNumbers(!trainNumbers_); });
    window.addMenuCommand(kPrintCommand, [this] {
        platform_.print(window.caption(), ui::Platform::PrintMode::Dialog,
                        [this](QPagedPaintDevice& d) {
                            print::paintDocument(printDocument(print::paperOf(d)), d);
                        });
    });
    window.addMenuCommand(kPreviewCommand, [this] {
        platform_.print(window.caption(), ui::Platform::PrintMode::Preview,
                        [this](QPagedPaintDevice& d) {
                            print::paintDocument(printDocument(print::paperOf(d)), d);
                        });
    });
    window.addMenuCommand(kPdfCommand, [this] {
        exportTo(kPdfCommand, QStringLiteral("diagram.pdf"), QStringLiteral("PDF (*.pdf)"), [this] {
            // Only paper index 1 gives A3; any other index, including -1 when nothing is chosen,
            // gives A4.
            return printDocument(paperChooser.currentIndex() == 1 ? QPageSize::A3 : QPageSize::A4);
        });
    });
    window.addMenuCommand(kPngCommand, [this] {
        exportTo(kPngCommand, QStringLiteral("diagram.png"), QStringLiteral("PNG (*.png)"),
                 [this] { return viewDocument(); });
    });
    window.addMenuCommand(kSvgCommand, [this] {
        exportTo(kSvgCommand, QStringLiteral("diagram.svg"), QStringLiteral("SVG (*.svg)"),
                 [this] { return viewDocument(); });
    });
    window.addMenuCommand(QStringLiteral("閉じる"), [this] { window.hide(); });
    window.hideOnEscapeOrClose();
    window.onResize = [this] { layout(); };

    for (ui::TextBox* label : {&lineLabel, &dayLabel, &rangeLabel}) {
        label->setBorder(false);
        label->setColours(Qt::black, QColor(240, 240, 240));
        label->setFont(kChartFont);
    }
    lineLabel.setText(QStringLiteral("路線"));
    dayLabel.setText(QStringLiteral("運転日"));
    lineLabel.setPlace(Twips(8.0 * tx), Twips(7.0 * ty), Twips(36.0 * tx), Twips(20.0 * ty));
    lineChooser.setPlace(Twips(46.0 * tx), Twips(4.0 * ty), Twips(230.0 * tx), Twips(24.0 * ty));
    dayLabel.setPlace(Twips(296.0 * tx), Twips(7.0 * ty), Twips(50.0 * tx), Twips(20.0 * ty));
    dayChooser.setPlace(Twips(348.0 * tx), Twips(4.0 * ty), Twips(140.0 * tx), Twips(24.0 * ty));
    directionChooser.setPlace(Twips(504.0 * tx), Twips(4.0 * ty), Twips(100.0 * tx),
                              Twips(24.0 * ty));
    extrasChooser.setPlace(Twips(612.0 * tx), Twips(4.0 * ty), Twips(110.0 * tx), Twips(24.0 * ty));
    rangeLabel.setText(QStringLiteral("時間"));
    rangeLabel.setPlace(Twips(738.0 * tx), Twips(7.0 * ty), Twips(36.0 * tx), Twips(20.0 * ty));
    rangeBox.setPlace(Twips(776.0 * tx), Twips(4.0 * ty), Twips(120.0 * tx), Twips(24.0 * ty));
    paperChooser.setPlace(Twips(906.0 * tx), Twips(4.0 * ty), Twips(60.0 * tx), Twips(24.0 * ty));
    directionChooser.setItems(
        {QStringLiteral("上下とも"), QStringLiteral("下りのみ"), QStringLiteral("上りのみ")});
    extrasChooser.setItems(
        {QStringLiteral("臨時を含む"), QStringLiteral("臨時のみ"), QStringLiteral("臨時を除く")});
    paperChooser.setItems({QStringLiteral("A4"), QStringLiteral("A3")});
    QStringList lines;
    for (const DiagramLine& l : diagramLines())
        lines << l.caption;
    lineChooser.setItems(lines);
    QStringList days;
    for (int d = 1; d <= seasonDays(); ++d)
        days << dayCaption(d);
    dayChooser.setItems(days);
    // Controls get no place-dependent layout later except the chart, whose place layout()
    // recomputes.
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &lineLabel, &lineChooser, &dayLabel, &dayChooser, &directionChooser, &extrasChooser,
             &rangeLabel, &rangeBox, &paperChooser, &chart})
        c->show();
    // chooseLine sets the chooser itself, and this handler brings the call back to chooseLine with
    // a matching index.
    lineChooser.onChange = [this] { chooseLine(lineChooser.currentIndex()); };
    dayChooser.onChange = [this] {
        // Chooser entries are zero-based while days start at 1, so entry 0 is day 1.
        chooseDay(dayChooser.currentIndex() + 1);
        if (setProgramDay)
            setProgramDay(day_);
    };
    directionChooser.onChange = [this] {
        // An index of -1 (nothing chosen) becomes 0, the first choice.
        chooseDirections(Directions(std::max(0, directionChooser.currentIndex())));
    };
    extrasChooser.onChange = [this] {
        chooseExtras(Extras(std::max(0, extrasChooser.currentIndex())));
    };
    rangeBox.onEnter = [this] { chooseRange(rangeBox.text()); };

    chart.onPaint = [this](QPainter& p, QSize size) { paint(p, size); };
    chart.onPress = [this](QPointF at, int b) { press(at, b); };
    chart.onMove = [this](QPointF at, int b) { moveTo(at, b); };
    chart.onRelease = [this](QPointF at, int b) { release(at, b); };
    chart.onWheel = [this](QPointF at, double n, bool ctrl) { wheel(at, n, ctrl); };
    chart.onLeave = [this] {
        hover_.reset();
        chart.update();
    };
    // line_ is still -1 here, so layout places the chart without fitting a plot.
    layout();
}

void DiagramWindow::layout()
{
    const int tx = platform_.twipsPerPixelX();
    const int ty = platform_.twipsPerPixelY();
    QSize area = window.surfaceSize();
    // A surface under 200 pixels either way falls back to the window's outer size in pixels, less
    // 24 pixels of height.
    if (area.width() < 200 || area.height() < 200)
        area = QSize(int(window.width().value() / tx), int(window.height().value() / ty) - 24);
    // The chart fills the surface below the kControlsHeight-pixel control row.
    chart.setPlace(Twips(0), Twips(double(kControlsHeight) * ty), Twips(double(area.width()) * tx),
                   Twips(double(area.height() - kControlsHeight) * ty));
    const QRectF plot = plotArea(chart.pixelSize());
    // Only a changed plot with a line loaded is refitted, because fitPlot reads line().
    if (plot != geometry_.plot && line_ >= 0)
        fitPlot(plot);
}

void DiagramWindow::fitPlot(const QRectF& plot)
{
    // A typed range still shown fills the new size; any other view keeps its scale.
    if (typedRange_ && rangeShown_) {
        geometry_ = rangeGeometry(plot, line().length(), typedRange_->first, typedRange_->last);
        return;
    }
    // Keeping firstMinute, firstKm and both scales while taking the new plot means a larger window
    // shows more, not bigger. The clamp and place() then keep it within the line and on the clock.
    geometry_.plot = plot;
    geometry_.clamp(line().length());
    place();
}

void DiagramWindow::open()
{
    const int day = programDay ? programDay() : defaultDay();
    // On the first open the day is set before the line, so chooseLine's own chooseDay uses it
    // rather than defaultDay().
    if (line_ < 0) {
        day_ = day;
        dayChooser.choose(day_ - 1);
        chooseLine(0);
    } else if (day != day_) {
        chooseDay(day);
    }
    window.show();
    layout();
    chart.update();
}

void DiagramWindow::chooseLine(int l)
{
    if (l < 0 || std::size_t(l) >= diagramLines().size())
        return;
    // The chooser's change event comes back here, so the line's trains are read once.
    if (lineChooser.currentIndex() != l) {
        lineChooser.choose(l);
        return;
    }
    // Selection, hover and the previous line's trains are dropped before reading, so nothing
    // refers to trains of another line.
    line_ = l;
    selected_ = -1;
    hover_.reset();
    trains_.clear();
    services_.clear();
    problem_.clear();
    // On failure both vectors are emptied so no partial data is kept, and the non-empty problem_
    // makes paint show the message instead of the chart.
    try {
        trains_ = loadLineTrains(line(), index_, folder_, services_);
        markExtras(trains_, patterns_);
    } catch (const std::exception& e) {
        trains_.clear();
        services_.clear();
        problem_ = mapdata::reportRunningError(e);
        platform_.messageBox(problem_);
    }
    // Hidden flags are indexed by this line's services, so the previous line's flags are cleared.
    filter_.hiddenServices.clear();
    // A fresh line shows kMinutesShown minutes and follows the clock, unless a typed range exists,
    // which then replaces the view and stops following.
    geometry_ = defaultGeometry(plotArea(chart.pixelSize()), line().length(), kMinutesShown);
    following_ = true;
    if (typedRange_) {
        geometry_ = rangeGeometry(plotArea(chart.pixelSize()), line().length(), typedRange_->first,
                                  typedRange_->last);
        following_ = false;
        rangeShown_ = true;
    }
    chooseDay(day_ > 0 ? day_ : defaultDay());
}

void DiagramWindow::chooseDay(int day)
{
    day_ = day;
    // The chooser is set only when it differs, so a call coming from its own change event does not
    // set it again.
    if (dayChooser.currentIndex() != day - 1)
        dayChooser.choose(day - 1);
    refilter();
}

void DiagramWindow::refilter()
{
    shown_ = shownTrains(trains_, patterns_, day_, filter_);
    // A selected train that the new filter hides is deselected.
    if (selected_ >= 0 && std::find(shown_.begin(), shown_.end(), selected_) == shown_.end())
        selected_ = -1;
    hover_.reset();
    place();
    chart.update();
}

std::optional<DayMinute> DiagramWindow::clock() const
{
    return clockMinute(clockDisplay_.text());
}

void DiagramWindow::place()
{
    const std::optional<DayMinute> now = clock();
    // The view stays put when not following, when the clock text gives no minute, or when no line
    // is loaded.
    if (!following_ || !now || line_ < 0)
        return;
    // The clock's minute stands kClockPlace of the plot width from the left. With width 800, 4
    // pixels per minute and clock minute 600: 600 - 0.25 * 800 / 4 = 550.
    geometry_.firstMinute = *now - kClockPlace * geometry_.plot.width() / geometry_.pixelsPerMinute;
    geometry_.clamp(line().length());
}

void DiagramWindow::clockChanged()
{
    if (line_ < 0)
        return;
    place();
    chart.update();
}

void DiagramWindow::followClock()
{
    following_ = true;
    rangeShown_ = false;
    place();
    chart.update();
}

void DiagramWindow::press(QPointF point, int button)
{
    if (!(button & ui::LeftButton))
        return;
    pressPoint_ = point;
    // Drags are measured from this snapshot, so each move sets the view from the press rather than
    // adding to the last move.
    pressGeometry_ = geometry_;
    dragging_ = false;
}

void DiagramWindow::moveTo(QPointF point, int button)
{
    if (pressPoint_ && (button & ui::LeftButton)) {
        const QPointF d = point - *pressPoint_;
        // Movement under kDragThreshold pixels from the press still counts as a click.
        if (!dragging_ && std::hypot(d.x(), d.y()) < kDragThreshold)
            return;
        dragging_ = true;
        following_ = false;
        rangeShown_ = false;
        hover_.reset();
        // Dragging 40 pixels right at 2 pixels per minute moves firstMinute 20 minutes earlier, so
        // the chart follows the pointer. Dragging turns off following and the typed-range fit.
        geometry_.firstMinute = pressGeometry_.firstMinute - d.x() / geometry_.pixelsPerMinute;
        geometry_.firstKm = pressGeometry_.firstKm - d.y() / geometry_.pixelsPerKm;
        geometry_.clamp(line().length());
        chart.update();
        return;
    }
    // Without a drag this is hover tracking. It repaints only when something is or was hovered, so
    // moving over empty chart causes no repaints.
    std::optional<Hit> h = hitTest(trains_, shown_, geometry_, point);
    if (h || hover_) {
        hover_ = h;
        hoverPoint_ = point;
        chart.update();
    }
}

void DiagramWindow::release(QPointF point, int button)
{
    if (!(button & ui::LeftButton) || !pressPoint_)
        return;
    // A press that never turned into a drag is a click.
    const bool click = !dragging_;
    pressPoint_.reset();
    dragging_ = false;
    if (!click || line_ < 0)
        return;
    const QFontMetricsF metrics(font_);
    const ChartPicture shownPicture = picture();
    // Legend boxes are tested before trains, so a click on a legend entry toggles its service
    // instead of selecting a train beneath it.
    for (const LegendEntry& e : legendEntries(shownPicture, metrics))
        if (e.service >= 0 && e.box.contains(point)) {
            const std::size_t k = std::size_t(e.service);
            // Flags past the end of hiddenServices mean shown. Passing whether the service is
            // hidden now as the new shown state flips it.
            showService(e.service, k < filter_.hiddenServices.size() && filter_.hiddenServices[k]);
            return;
        }
    const std::optional<Hit> h = hitTest(trains_, shown_, geometry_, point);
    if (!h)
        return;
    selected_ = h->train;
    chart.update();
    // The train's number, not its index, is what openTrain_ takes.
    if (openTrain_)
        openTrain_(trains_[std::size_t(selected_)].number);
}

void DiagramWindow::wheel(QPointF point, double notches, bool ctrl)
{
    if (line_ < 0 || notches == 0)
        return;
    // Each notch scales by 1.25: one notch gives 1.25, and minus two gives 0.64. Ctrl scales
    // distance about the pointer's height; otherwise time is scaled about its x.
    const double factor = std::pow(1.25, notches);
    // Once zoomed, a resize keeps the scale rather than refitting the typed range.
    rangeShown_ = false;
    if (ctrl)
        geometry_.zoomDistance(factor, point.y(), line().length());
    else
        geometry_.zoomTime(factor, point.x(), line().length());
    place();
    hover_.reset();
    chart.update();
}

QString DiagramWindow::hoverText() const
{
    if (!hover_)
        return {};
    // The hovered minute is rounded to the nearest whole minute for display.
    return trains_[std::size_t(hover_->train)].name + QStringLiteral("  ") +
           timetable::minuteText(int(std::lround(hover_->minute)));
}

void DiagramWindow::paint(QPainter& painter, QSize size)
{
    // With no line loaded problem_ is empty, so only the white fill shows.
    if (line_ < 0 || !problem_.isEmpty()) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        // A line whose trains could not be read says why, rather than showing an empty chart.
        painter.setPen(Qt::black);
        painter.setFont(ui::resolveFont(kChartFont));
        painter.drawText(QRect(QPoint(0, 0), size).adjusted(12, 12, -12, -12),
                         Qt::AlignCenter | Qt::TextWordWrap, problem_);
        return;
    }
    // A paint at a size other than the last layout refits the plot first, so the picture matches
    // the surface it paints.
    if (geometry_.plot != plotArea(size))
        fitPlot(plotArea(size));
    paintChart(painter, size, picture());
}

ChartPicture DiagramWindow::picture() const
{
    return ChartPicture{line(),    trains_,     shown_,        services_,
                        geometry_, font_,       clock(),       selected_,
                        hover_,    hoverPoint_, trainNumbers_, filter_.hiddenServices};
}

void DiagramWindow::showService(int service, bool shown)
{
    if (service < 0 || std::size_t(service) >= services_.size())
        return;
    // Growing to the service count adds false entries, which means those services are shown.
    filter_.hiddenServices.resize(services_.size());
    filter_.hiddenServices[std::size_t(service)] = !shown;
    refilter();
}

void DiagramWindow::chooseDirections(Directions directions)
{
    filter_.directions = directions;
    if (directionChooser.currentIndex() != int(directions))
        directionChooser.choose(int(directions));
    refilter();
}

void DiagramWindow::chooseExtras(Extras extras)
{
    filter_.extras = extras;
    if (extrasChooser.currentIndex() != int(extras))
        extrasChooser.choose(int(extras));
    refilter();
}

bool DiagramWindow::chooseRange(const QString& text)
{
    const std::optional<MinuteRange> range = parseMinuteRange(text);
    if (!range) {
        platform_.beep();
        return false;
    }
    typedRange_ = range;
    // The box is retyped only when the text came from elsewhere, so a range typed in the box is
    // left untouched.
    if (rangeBox.text() != text)
        rangeBox.type(text);
    // With no line loaded the range is only remembered; chooseLine applies it when a line opens.
    if (line_ >= 0) {
        following_ = false;
        rangeShown_ = true;
        geometry_ = rangeGeometry(geometry_.plot, line().length(), range->first, range->last);
        hover_.reset();
        chart.update();
    }
    return true;
}

void DiagramWindow::showTrainNumbers(bool on)
{
    trainNumbers_ = on;
    chart.update();
}

MinuteRange DiagramWindow::printRange() const
{
    if (typedRange_)
        return *typedRange_;
    // Without a typed range, the minutes in view are clamped to kFirstMinute through kLastMinute.
    return {std::max(kFirstMinute, geometry_.firstMinute),
            std::min(kLastMinute, geometry_.lastMinute())};
}

print::Document DiagramWindow::printDocument(QPageSize::PageSizeId paper) const
{
    print::DiagramSheet sheet{line(),        trains_,     shown_, services_, filter_.hiddenServices,
                              trainNumbers_, printRange()};
    return print::diagramDocument(sheet, paper, print::PageDay{day_});
}

print::Document DiagramWindow::viewDocument() const
{
    // The picture is painted after this returns: it keeps what it shows by value.
    struct Held {
        std::vector<int> shown;
        ChartGeometry geometry;
    };
    // The shared Held keeps one copy of the shown trains and geometry for every copy of the paint
    // function.
    auto held = std::make_shared<Held>(Held{shown_, geometry_});
    print::Document d;
    d.title = line().caption + QStringLiteral(" ダイヤグラム");
    d.pictureSize = chart.pixelSize();
    d.pageCount = 1;
    // The line is captured by index, and the selection and hover are left out, so the picture
    // carries neither.
    const std::size_t lineIndex = std::size_t(line_);
    const std::vector<TrainPath>& trains = trains_;
    const std::vector<Service>& services = services_;
    d.paintPage = [=, &trains, &services, numbers = trainNumbers_, hidden = filter_.hiddenServices,
                   font = font_, clockNow = clock()](QPainter& p, int, const QRectF& area) {
        paintChart(p, area.size(),
                   ChartPicture{diagramLines()[lineIndex], trains, held->shown, services,
                                held->geometry, font, clockNow, -1, std::nullopt, QPointF(),
                                numbers, hidden});
    };
    return d;
}

void DiagramWindow::exportTo(const QString& caption, const QString& suggested,
                             const QString& filter,
                             const std::function<print::Document()>& document)
{
    const std::optional<QString> path =
        platform_.askSaveFileName(caption, QDir::home().filePath(suggested), filter);
    if (!path)
        return;
    // The hourglass is reset on both the success and the failure path.
    platform_.setMousePointer(ui::MousePointer::Hourglass);
    try {
        // The document is built inside the try, so an exception from building it is reported the
        // same way as one from writing.
        print::writeDocument(document(), *path);
        platform_.setMousePointer(ui::MousePointer::Default);
    } catch (const std::exception& e) {
        platform_.setMousePointer(ui::MousePointer::Default);
        platform_.messageBox(QStringLiteral("書き出せませんでした。\n") +
                             QString::fromUtf8(e.what()));
    }
}

} // namespace diagram
