#include "diagram/diagramwindow.h"

#include "timetable/clocktext.h"

#include <QPainter>

#include <algorithm>

#include <cmath>

namespace diagram {

using formats::Twips;

namespace {

const ui::NamedFont kChartFont{QStringLiteral("ＭＳ ゴシック"), 9, false};
constexpr int kLegendHeight = 20;
constexpr int kHoursHeight = 18;
constexpr int kStationsWidth = 100;
constexpr int kControlsHeight = 32;
constexpr double kDragThreshold = 3; // pixels the pointer moves before a press becomes a drag

const QColor kGridColour(225, 225, 225);
const QColor kHourColour(190, 190, 190);
const QColor kClockColour(0, 0, 0);

// The step between hour labels that leaves room for each.
int labelStep(double pixelsPerMinute, int room)
{
    for (int step : {10, 15, 30, 60, 120, 180, 360})
        if (step * pixelsPerMinute >= room)
            return step;
    return 360;
}

} // namespace

QRectF plotArea(QSize size)
{
    const double top = kLegendHeight + kHoursHeight;
    return QRectF(kStationsWidth, top, std::max(10, size.width() - kStationsWidth - 12),
                  std::max(10.0, size.height() - top - 10));
}

void paintChart(QPainter& p, QSize size, const ChartPicture& c)
{
    const ChartGeometry& g = c.geometry;
    const QRectF plot = g.plot;
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setFont(ui::resolveFont(kChartFont));
    const QFontMetricsF fm(p.font());
    const double textHeight = fm.height();

    // Legend: one sample line and name for each service that runs on the day.
    std::vector<bool> runs(c.services.size());
    for (int i : c.shown)
        runs[std::size_t(c.trains[std::size_t(i)].service)] = true;
    double lx = plot.left();
    for (std::size_t k = 0; k < c.services.size(); ++k) {
        if (!runs[k])
            continue;
        const Service& s = c.services[k];
        p.setPen(QPen(s.colour, 3));
        const double y = kLegendHeight / 2.0;
        p.drawLine(QPointF(lx, y), QPointF(lx + 22, y));
        p.setPen(Qt::black);
        p.drawText(QPointF(lx + 27, y + fm.ascent() / 2 - 1), s.name);
        lx += 27 + fm.horizontalAdvance(s.name) + 18;
    }

    // Stations: a line across the plot each, the names at the left moved apart where crowded.
    std::vector<const LineStation*> visible;
    std::vector<double> wanted;
    for (const LineStation& s : c.line.stations) {
        const double y = g.y(s.km);
        if (y >= plot.top() - 0.5 && y <= plot.bottom() + 0.5) {
            visible.push_back(&s);
            wanted.push_back(y);
        }
    }
    const std::vector<double> placed = spreadLabels(wanted, textHeight, plot.top() - textHeight / 2,
                                                    plot.bottom() + textHeight / 2);
    for (std::size_t i = 0; i < visible.size(); ++i) {
        p.setPen(kGridColour);
        p.drawLine(QPointF(plot.left(), wanted[i]), QPointF(plot.right(), wanted[i]));
        p.setPen(Qt::gray);
        p.drawLine(QPointF(plot.left() - 8, placed[i]), QPointF(plot.left(), wanted[i]));
        p.setPen(Qt::black);
        const QRectF box(0, placed[i] - textHeight / 2, plot.left() - 10, textHeight);
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, visible[i]->name);
    }

    // The clock's box over the hours, which the hour labels leave free.
    std::optional<QRectF> clockBox;
    if (c.clock && g.x(*c.clock) >= plot.left() - 0.5 && g.x(*c.clock) <= plot.right() + 0.5) {
        const double w = fm.horizontalAdvance(timetable::minuteText(int(*c.clock))) + 6;
        clockBox = QRectF(g.x(*c.clock) - w / 2, kLegendHeight, w, kHoursHeight - 1);
    }

    // Hours: a grid line at every step that has room, a label at the coarser step.
    const int gridStep = labelStep(g.pixelsPerMinute, 8);
    const int textStep =
        labelStep(g.pixelsPerMinute, int(fm.horizontalAdvance(QStringLiteral("00:00"))) + 12);
    const DayMinute from = std::floor(g.firstMinute / gridStep) * gridStep;
    for (DayMinute m = from; m <= g.lastMinute(); m += gridStep) {
        const double x = g.x(m);
        if (x < plot.left() - 0.5)
            continue;
        const bool hour = std::fmod(m, 60) == 0;
        p.setPen(hour ? kHourColour : kGridColour);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        if (std::fmod(m, textStep) == 0) {
            p.setPen(Qt::black);
            const QString t = timetable::minuteText(int(m));
            const double w = fm.horizontalAdvance(t);
            const QPointF at(std::clamp(x - w / 2, plot.left() - w / 2, plot.right() - w),
                             kLegendHeight + fm.ascent());
            if (!clockBox || !clockBox->intersects(QRectF(at.x() - 2, kLegendHeight, w + 4, 1)))
                p.drawText(at, t);
        }
    }
    p.setPen(Qt::gray);
    p.drawRect(plot);

    // Trains, clipped to the plot; the chosen one last and wide.
    p.save();
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing, true);
    std::vector<QPointF> points;
    const auto draw = [&](const TrainPath& t, double width) {
        if (t.points.back().minute < g.firstMinute || t.points.front().minute > g.lastMinute())
            return;
        points.clear();
        for (const PathPoint& pt : t.points)
            points.emplace_back(g.x(pt.minute), g.y(pt.km));
        p.setPen(QPen(c.services[std::size_t(t.service)].colour, width));
        p.drawPolyline(points.data(), int(points.size()));
    };
    for (int i : c.shown)
        if (i != c.selected)
            draw(c.trains[std::size_t(i)], kTrainLine);
    if (c.selected >= 0) {
        const TrainPath& t = c.trains[std::size_t(c.selected)];
        points.clear();
        for (const PathPoint& pt : t.points)
            points.emplace_back(g.x(pt.minute), g.y(pt.km));
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(points.data(), int(points.size()));
        draw(t, 3);
    }
    p.restore();

    // The clock's minute: a line across the whole height, its time over the hours.
    if (clockBox) {
        const double x = g.x(*c.clock);
        p.setPen(QPen(kClockColour, 2));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        p.fillRect(*clockBox, kClockColour);
        p.setPen(Qt::white);
        p.drawText(*clockBox, Qt::AlignCenter, timetable::minuteText(int(*c.clock)));
    }

    // The train under the pointer: its name and the time there, beside the pointer.
    if (c.hover) {
        const TrainPath& t = c.trains[std::size_t(c.hover->train)];
        const QString text = t.name + QStringLiteral("  ") +
                             timetable::minuteText(int(std::lround(c.hover->minute)));
        const double w = fm.horizontalAdvance(text) + 10;
        QPointF at = c.hoverPoint + QPointF(12, 12);
        if (at.x() + w > size.width())
            at.setX(c.hoverPoint.x() - w - 6);
        if (at.y() + textHeight + 4 > size.height())
            at.setY(c.hoverPoint.y() - textHeight - 10);
        const QRectF box(at, QSizeF(w, textHeight + 4));
        p.fillRect(box, QColor(255, 255, 225));
        p.setPen(Qt::black);
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, text);
    }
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
    const int tx = platform.twipsPerPixelX();
    const int ty = platform.twipsPerPixelY();
    const int width = std::min(1400, platform.screenWidthPixels() - 40);
    const int height = std::min(880, platform.screenHeightPixels() - 60);
    window.setPlace(Twips(20.0 * tx), Twips(30.0 * ty), Twips(double(width) * tx),
                    Twips(double(height) * ty));
    window.addMenuCommand(QStringLiteral("現在時刻へ"), [this] { followClock(); });
    window.addMenuCommand(QStringLiteral("閉じる"), [this] { window.hide(); });
    window.hideOnEscapeOrClose();
    window.onResize = [this] { layout(); };

    for (ui::TextBox* label : {&lineLabel, &dayLabel}) {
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
    QStringList lines;
    for (const DiagramLine& l : diagramLines())
        lines << l.caption;
    lineChooser.setItems(lines);
    QStringList days;
    for (int d = 1; d <= seasonDays(); ++d)
        days << dayCaption(d);
    dayChooser.setItems(days);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&lineLabel, &lineChooser, &dayLabel,
                                                              &dayChooser, &chart})
        c->show();
    lineChooser.onChange = [this] { chooseLine(lineChooser.currentIndex()); };
    dayChooser.onChange = [this] {
        chooseDay(dayChooser.currentIndex() + 1);
        if (setProgramDay)
            setProgramDay(day_);
    };

    chart.onPaint = [this](QPainter& p, QSize size) { paint(p, size); };
    chart.onPress = [this](QPointF at, int b) { press(at, b); };
    chart.onMove = [this](QPointF at, int b) { moveTo(at, b); };
    chart.onRelease = [this](QPointF at, int b) { release(at, b); };
    chart.onWheel = [this](QPointF at, double n, bool ctrl) { wheel(at, n, ctrl); };
    chart.onLeave = [this] {
        hover_.reset();
        chart.update();
    };
    layout();
}

void DiagramWindow::layout()
{
    const int tx = platform_.twipsPerPixelX();
    const int ty = platform_.twipsPerPixelY();
    QSize area = window.surfaceSize();
    if (area.width() < 200 || area.height() < 200)
        area = QSize(int(window.width().value() / tx), int(window.height().value() / ty) - 24);
    chart.setPlace(Twips(0), Twips(double(kControlsHeight) * ty), Twips(double(area.width()) * tx),
                   Twips(double(area.height() - kControlsHeight) * ty));
    const QRectF plot = plotArea(chart.pixelSize());
    if (plot != geometry_.plot && line_ >= 0) {
        geometry_.plot = plot;
        geometry_.clamp(line().length());
        place();
    }
}

void DiagramWindow::open()
{
    const int day = programDay ? programDay() : defaultDay();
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
    line_ = l;
    selected_ = -1;
    hover_.reset();
    trains_.clear();
    services_.clear();
    problem_.clear();
    try {
        trains_ = loadLineTrains(line(), index_, folder_, services_);
    } catch (const std::exception& e) {
        trains_.clear();
        services_.clear();
        problem_ = mapdata::reportRunningError(e);
        platform_.messageBox(problem_);
    }
    geometry_ = defaultGeometry(plotArea(chart.pixelSize()), line().length(), kMinutesShown);
    following_ = true;
    chooseDay(day_ > 0 ? day_ : defaultDay());
}

void DiagramWindow::chooseDay(int day)
{
    day_ = day;
    if (dayChooser.currentIndex() != day - 1)
        dayChooser.choose(day - 1);
    shown_.clear();
    for (std::size_t i = 0; i < trains_.size(); ++i)
        if (runsOnDay(patterns_, trains_[i].patternNumber, day))
            shown_.push_back(int(i));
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
    if (!following_ || !now || line_ < 0)
        return;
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
    place();
    chart.update();
}

void DiagramWindow::press(QPointF point, int button)
{
    if (!(button & ui::LeftButton))
        return;
    pressPoint_ = point;
    pressGeometry_ = geometry_;
    dragging_ = false;
}

void DiagramWindow::moveTo(QPointF point, int button)
{
    if (pressPoint_ && (button & ui::LeftButton)) {
        const QPointF d = point - *pressPoint_;
        if (!dragging_ && std::hypot(d.x(), d.y()) < kDragThreshold)
            return;
        dragging_ = true;
        following_ = false;
        hover_.reset();
        geometry_.firstMinute = pressGeometry_.firstMinute - d.x() / geometry_.pixelsPerMinute;
        geometry_.firstKm = pressGeometry_.firstKm - d.y() / geometry_.pixelsPerKm;
        geometry_.clamp(line().length());
        chart.update();
        return;
    }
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
    const bool click = !dragging_;
    pressPoint_.reset();
    dragging_ = false;
    if (!click || line_ < 0)
        return;
    const std::optional<Hit> h = hitTest(trains_, shown_, geometry_, point);
    if (!h)
        return;
    selected_ = h->train;
    chart.update();
    if (openTrain_)
        openTrain_(trains_[std::size_t(selected_)].number);
}

void DiagramWindow::wheel(QPointF point, double notches, bool ctrl)
{
    if (line_ < 0 || notches == 0)
        return;
    const double factor = std::pow(1.25, notches);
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
    return trains_[std::size_t(hover_->train)].name + QStringLiteral("  ") +
           timetable::minuteText(int(std::lround(hover_->minute)));
}

void DiagramWindow::paint(QPainter& painter, QSize size)
{
    if (line_ < 0 || !problem_.isEmpty()) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        // A line whose trains could not be read says why, rather than showing an empty chart.
        painter.setPen(Qt::black);
        painter.setFont(ui::resolveFont(kChartFont));
        painter.drawText(QRect(QPoint(0, 0), size).adjusted(12, 12, -12, -12),
                         Qt::AlignCenter | Qt::TextWordWrap, problem_);
        return;
    }
    if (geometry_.plot != plotArea(size)) {
        geometry_.plot = plotArea(size);
        geometry_.clamp(line().length());
        place();
    }
    paintChart(painter, size,
               ChartPicture{line(), trains_, shown_, services_, geometry_, clock(), selected_,
                            hover_, hoverPoint_});
}

} // namespace diagram
