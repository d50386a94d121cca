/*
 * Draws a train diagram onto any QPainter, with time across and the line's distance down, through
 * ChartGeometry's x and y mappings. paintChart paints in layers: a white ground, the legend, the
 * station lines and names, the time grid and its labels, the trains clipped to the plot with the
 * selected one drawn last over a black outline, the train-number labels, the clock's minute line
 * and the hover tip. legendEntries and trainNumberLabels work out their placement from font
 * metrics alone, so the layout depends only on the picture and the font.
 */
#include "diagram/chartpaint.h"

#include "timetable/clocktext.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace diagram {

namespace {

// The legend row and the hours row sit above the plot, so the plot's top is at 38.
constexpr double kLegendHeight = 20;
constexpr double kHoursHeight = 18;
constexpr double kClockHeight = 18; // under the plot: the minute line's label has a row of its own
constexpr double kLabelGap = 12;

const QColor kGridColour(225, 225, 225);
const QColor kHourColour(190, 190, 190);
const QColor kClockColour(0, 0, 0);
const QColor kHiddenColour(170, 170, 170);

// The width is scaled by the service's own width factor; extra trains are drawn dashed.
QPen trainPen(const Service& s, bool extra, double width)
{
    QPen pen(s.colour, width * s.width);
    if (extra)
        pen.setStyle(Qt::DashLine);
    return pen;
}

bool isShownService(const ChartPicture& c, std::size_t k)
{
    // hiddenServices may be shorter than services, and a service it does not cover counts as
    // shown.
    return !(k < c.hiddenServices.size() && c.hiddenServices[k]);
}

} // namespace

QRectF plotArea(QSizeF size)
{
    const double top = kLegendHeight + kHoursHeight;
    // Example: a height of 600 gives a plot from 38 down to 582 (600 - 38 - 18); the right margin
    // is 12, and each side is at least 10.
    return QRectF(kStationAxisWidth, top, std::max(10.0, size.width() - kStationAxisWidth - 12),
                  std::max(10.0, size.height() - top - kClockHeight));
}

std::vector<LegendEntry> legendEntries(const ChartPicture& c, const QFontMetricsF& fm)
{
    // A service is listed when one of its trains is shown or when it is hidden, so a hidden
    // service keeps its greyed entry.
    std::vector<bool> listed(c.services.size());
    bool extras = false;
    for (int i : c.shown) {
        const TrainPath& t = c.trains[std::size_t(i)];
        listed[std::size_t(t.service)] = true;
        extras = extras || t.extra;
    }
    for (std::size_t k = 0; k < listed.size(); ++k)
        listed[k] = listed[k] || !isShownService(c, k);
    std::vector<LegendEntry> out;
    double x = c.geometry.plot.left();
    // Entries run left to right from the plot's left edge; a box is 22 for the line sample plus a
    // gap of 5 plus the text. Example: a name 40 wide gives a box 67 wide, and the next entry
    // starts 85 further on.
    const auto add = [&](int service, const QString& name) {
        const double w = 27 + fm.horizontalAdvance(name);
        out.push_back({service, QRectF(x, 0, w, kLegendHeight)});
        x += w + 18;
    };
    for (std::size_t k = 0; k < c.services.size(); ++k)
        if (listed[k])
            add(int(k), c.services[k].name);
    // The extra trains' entry comes last and uses service -1.
    if (extras)
        add(-1, QStringLiteral("臨時"));
    return out;
}

std::vector<TrainNumberLabel> trainNumberLabels(const ChartPicture& c, const QFontMetricsF& fm)
{
    const ChartGeometry& g = c.geometry;
    std::vector<TrainNumberLabel> out;
    std::vector<QRectF> taken;
    const QRectF inner = g.plot.adjusted(2, 2, -2, -2);
    for (int i : c.shown) {
        const TrainPath& t = c.trains[std::size_t(i)];
        // The label is the name without its service-name prefix; a train with nothing left after
        // that gets no label.
        const QString text = t.name.mid(serviceName(t.name).size());
        // A train that lies wholly outside the plotted minutes is skipped; this relies on every
        // train having at least one point.
        if (text.isEmpty() || t.points.back().minute < g.firstMinute ||
            t.points.front().minute > g.lastMinute())
            continue;
        const double w = fm.horizontalAdvance(text);
        const double h = fm.height();
        // The first stretch of running (not a stand) inside the plot with room for the text.
        for (std::size_t s = 0; s + 1 < t.points.size(); ++s) {
            const QPointF a(g.x(t.points[s].minute), g.y(t.points[s].km));
            const QPointF b(g.x(t.points[s + 1].minute), g.y(t.points[s + 1].km));
            // Stands (no change of km), segments not wholly inside the plot less a 2-pixel margin,
            // and segments shorter than the text plus 6 are skipped.
            if (t.points[s].km == t.points[s + 1].km || !inner.contains(a) || !inner.contains(b))
                continue;
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (length < w + 6)
                continue;
            const QPointF centre = (a + b) / 2;
            // The angle is folded into -90..90 so text is never upside down; for example 135°
            // becomes -45°.
            double angle = std::atan2(d.y(), d.x()) * 180 / M_PI;
            if (angle > 90)
                angle -= 180;
            else if (angle < -90)
                angle += 180;
            // The label sits beside its line: its box, turned upright, for the overlap test.
            const double rad = angle * M_PI / 180;
            // At angle 0 the normal is (0, -1), so the label's centre sits half a text height
            // above the line.
            const QPointF normal(std::sin(rad), -std::cos(rad));
            const QPointF at = centre + normal * (h / 2);
            // The upright box around the turned text: at 0° it is w by h, and at 90° it is h by w.
            const double bw = std::abs(w * std::cos(rad)) + std::abs(h * std::sin(rad));
            const double bh = std::abs(w * std::sin(rad)) + std::abs(h * std::cos(rad));
            const QRectF box(at.x() - bw / 2, at.y() - bh / 2, bw, bh);
            // Trains earlier in `shown` claim their places first; a later label that would overlap
            // one tries its next segment, and with none left the train gets no label.
            if (std::any_of(taken.begin(), taken.end(),
                            [&](const QRectF& r) { return r.intersects(box); }))
                continue;
            taken.push_back(box);
            out.push_back({i, text, at, angle});
            break;
        }
    }
    return out;
}

void paintChart(QPainter& p, QSizeF size, const ChartPicture& c)
{
    const ChartGeometry& g = c.geometry;
    const QRectF plot = g.plot;
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    p.setFont(c.font);
    // Metrics for the painter's device, so widths match the output's resolution.
    const QFontMetricsF fm(p.font(), p.device());
    const double textHeight = fm.height();

    // Legend: a sample of each service's line and its name; a hidden service greyed.
    for (const LegendEntry& e : legendEntries(c, fm)) {
        const double y = kLegendHeight / 2.0;
        // The extra trains' entry is never greyed, and its sample is a dashed black line.
        const bool hidden = e.service >= 0 && !isShownService(c, std::size_t(e.service));
        const Service sample =
            e.service >= 0 ? c.services[std::size_t(e.service)] : Service{{}, Qt::black, 1};
        QPen pen = trainPen(sample, e.service < 0, 2);
        if (hidden)
            pen.setColor(kHiddenColour);
        p.setPen(pen);
        p.drawLine(QPointF(e.box.left(), y), QPointF(e.box.left() + 22, y));
        p.setPen(hidden ? kHiddenColour : QColor(Qt::black));
        p.drawText(QPointF(e.box.left() + 27, y + fm.ascent() / 2 - 1),
                   e.service >= 0 ? sample.name : QStringLiteral("臨時"));
    }

    // Stations: a line across the plot each, the names at the left moved apart where crowded.
    std::vector<const LineStation*> visible;
    std::vector<double> wanted;
    for (const LineStation& s : c.line.stations) {
        const double y = g.y(s.km);
        // Half a pixel of tolerance keeps stations that lie exactly on the plot's edge.
        if (y >= plot.top() - 0.5 && y <= plot.bottom() + 0.5) {
            visible.push_back(&s);
            wanted.push_back(y);
        }
    }
    // spreadLabels places the names' centres within half a text height beyond the plot's top and
    // bottom; the grey leader line at 1115 joins each name to its station's line.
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

    // Hours: a grid line at every step that has room, labels where they fit apart.
    const double labelWidth = fm.horizontalAdvance(QStringLiteral("00:00"));
    const TimeAxis axis = timeAxis(g, labelWidth, kLabelGap);
    for (DayMinute m : axis.gridLines) {
        const double x = g.x(m);
        // Lines on the hour are darker than the other grid lines.
        p.setPen(std::fmod(m, 60) == 0 ? kHourColour : kGridColour);
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    p.setPen(Qt::black);
    for (const TimeLabel& l : axis.labels)
        p.drawText(QPointF(l.left, kLegendHeight + fm.ascent()),
                   timetable::minuteText(int(l.minute) % (24 * 60)));
    p.setPen(Qt::gray);
    p.drawRect(plot);

    // Trains, clipped to the plot; the chosen one last and wide.
    p.save();
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing, true);
    std::vector<QPointF> points;
    const auto pathPoints = [&](const TrainPath& t) {
        points.clear();
        for (const PathPoint& pt : t.points)
            points.emplace_back(g.x(pt.minute), g.y(pt.km));
    };
    const auto draw = [&](const TrainPath& t, double width) {
        // The same minute-range test as the labels, so a train with no label in range is not drawn
        // either.
        if (t.points.back().minute < g.firstMinute || t.points.front().minute > g.lastMinute())
            return;
        // One path per train, so a picture made of the chart holds each train as one shape.
        QPainterPath path(QPointF(g.x(t.points[0].minute), g.y(t.points[0].km)));
        for (std::size_t k = 1; k < t.points.size(); ++k)
            path.lineTo(g.x(t.points[k].minute), g.y(t.points[k].km));
        p.setPen(trainPen(c.services[std::size_t(t.service)], t.extra, width));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    // The selected train is left out here and drawn after the labels, on top.
    for (int i : c.shown)
        if (i != c.selected)
            draw(c.trains[std::size_t(i)], kTrainLine);
    if (c.trainNumbers) {
        QFont small = c.font;
        // The smaller font follows whichever size the font has; in pixels it is rounded and kept
        // at 6 or more, so 13 px becomes 10.
        if (c.font.pixelSize() > 0)
            small.setPixelSize(std::max(6, int(std::lround(c.font.pixelSize() * 0.8))));
        else
            small.setPointSizeF(c.font.pointSizeF() * 0.8);
        p.setFont(small);
        const QFontMetricsF sm(small, p.device());
        for (const TrainNumberLabel& l : trainNumberLabels(c, sm)) {
            p.save();
            p.translate(l.centre);
            p.rotate(l.angle);
            p.setPen(c.services[std::size_t(c.trains[std::size_t(l.train)].service)].colour);
            // The text is centred on the label's point: half its width to the left, with the
            // baseline set so the text's height is centred.
            p.drawText(QPointF(-sm.horizontalAdvance(l.text) / 2, sm.ascent() - sm.height() / 2),
                       l.text);
            p.restore();
        }
        p.setFont(c.font);
    }
    if (c.selected >= 0) {
        const TrainPath& t = c.trains[std::size_t(c.selected)];
        pathPoints(t);
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(points.data(), int(points.size()));
        draw(t, 3);
    }
    // Restoring drops the clip, so the clock's box below the plot can be drawn.
    p.restore();

    // The clock's minute: a line across the whole height, its time in its own row below.
    if (c.clock && g.x(*c.clock) >= plot.left() - 0.5 && g.x(*c.clock) <= plot.right() + 0.5) {
        const double x = g.x(*c.clock);
        const QString text = timetable::minuteText(int(*c.clock) % (24 * 60));
        const double w = fm.horizontalAdvance(text) + 6;
        // The clock's box is centred on its line but kept no more than half its width left of the
        // plot and wholly within the picture's right edge.
        const QRectF box(std::clamp(x - w / 2, plot.left() - w / 2, size.width() - w),
                         plot.bottom() + 1, w, kClockHeight - 2);
        p.setPen(QPen(kClockColour, 2));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        p.fillRect(box, kClockColour);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, text);
    }

    // The train under the pointer: its name and the time there, beside the pointer.
    if (c.hover) {
        const TrainPath& t = c.trains[std::size_t(c.hover->train)];
        const QString text = t.name + QStringLiteral("  ") +
                             timetable::minuteText(int(std::lround(c.hover->minute)) % (24 * 60));
        const double w = fm.horizontalAdvance(text) + 10;
        // The tip sits 12 pixels below and to the right of the pointer, and moves to the left or
        // above the pointer when it would run past the picture's edge.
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

} // namespace diagram
