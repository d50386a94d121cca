// The map's extras over the trains: each train in its service's colour with the legend of those
// colours, and the mark of the chosen train.
#pragma once

#include "mapview/trainbook.h"
#include "mapview/trainlayer.h"

#include <QColor>
#include <QSize>

#include <optional>

class QPainter;

namespace mapview {

// The colour the diagram gives the train's service; none for a number the book lacks.
std::optional<QColor> serviceColourOf(const TrainBook& book, qint16 trainNumber);

// The legend: every service with a colour of its own, in the diagram's legend order.
QSize serviceLegendSize();
void paintServiceLegend(QPainter& painter, QSize size);

// A black and white double ring round the chosen train, drawn where its hit box lies, so that it
// shows on sea, land and other trains; nothing when the train is not among the pass's boxes.
void drawChosenMark(ui::PictureBox& map, const HitBoxRing& boxes, int drawnBoxes,
                    qint16 chosenTrain);

} // namespace mapview
