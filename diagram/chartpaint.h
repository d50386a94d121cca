// The diagram's chart painted on any QPainter: the window, a printer, a PDF, an SVG or an image.
#pragma once

#include "diagram/diagrammodel.h"

#include <QFont>
#include <QPainter>
#include <QSizeF>

#include <optional>
#include <vector>

namespace diagram {

// Everything one paint of the chart shows.
struct ChartPicture {
    const DiagramLine& line;
    const std::vector<TrainPath>& trains;
    const std::vector<int>& shown; // indexes into trains, in drawing order
    const std::vector<Service>& services;
    const ChartGeometry& geometry;
    QFont font;
    std::optional<DayMinute> clock;
    int selected = -1; // index into trains, drawn last and wide
    std::optional<Hit> hover;
    QPointF hoverPoint;
    bool trainNumbers = false;
    // Services the filter hides: the legend shows them greyed, for a click to bring back.
    std::vector<bool> hiddenServices;
};

// The width of a train's line, in pixels, before its service's factor; the chosen train's is
// wider.
constexpr double kTrainLine = 1;

// The chart's left part, where the station names stand, in pixels.
constexpr double kStationAxisWidth = 100;

// The plot of a chart surface of this size: the rest holds the legend, hours and stations.
QRectF plotArea(QSizeF size);

// The legend's entries: one per service that runs on the day, in the services' order.
struct LegendEntry {
    int service = -1; // -1 for the sample of an extra train
    QRectF box;       // what a click on it hits
};
std::vector<LegendEntry> legendEntries(const ChartPicture& chart, const QFontMetricsF& metrics);

// Labels of train numbers along the lines: the 号 number, on a stretch of the line long enough
// to hold it, none over another.
struct TrainNumberLabel {
    int train;
    QString text;
    QPointF centre;
    double angle; // degrees, as QPainter::rotate takes them
};
std::vector<TrainNumberLabel> trainNumberLabels(const ChartPicture& chart,
                                                const QFontMetricsF& metrics);

void paintChart(QPainter& painter, QSizeF size, const ChartPicture& chart);

} // namespace diagram
