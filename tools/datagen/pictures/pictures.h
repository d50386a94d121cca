// Every bitmap of the program's buttons, panels, calendar, train sheet and help, drawn in memory.
#pragma once

#include "mapdata/mapgeometry.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

namespace datagen::pictures {

// One text as it was drawn, in the picture's pixels: the rectangle and alignment it was drawn
// with, the area it must stay inside, and the box its lines take by the font's metrics.
struct DrawnText {
    QString text;
    QFont font;
    int flags = 0;
    QRectF rect;
    QRectF area;
    QRectF bounds;
};

struct Picture {
    QString file;
    QImage image;
    std::vector<DrawnText> texts;
};

// The help's example of a station timetable: the first two rows of each direction of 東京's
// 東海道 timetable, taken from the generated day so that the help shows what the program shows.
struct StationExample {
    std::array<mapdata::TimeRow, 2> down;
    std::array<mapdata::TimeRow, 2> up;
};

// Reads the example from the station timetable file in appDir. Throws std::runtime_error when
// the file cannot be read or a row is blank.
StationExample readStationExample(const QString& appDir);

// Draws every picture; dataDir holds the help page texts (helppages.txt). Throws
// std::runtime_error when a source text is missing or malformed.
std::vector<Picture> drawPictures(const QString& dataDir, const StationExample& example);

// The colours of the train sheet; the sheet uses no others.
std::vector<QRgb> trainSheetPalette();

// The sheet's background, outside and between the cells.
QRgb trainSheetBackground();

} // namespace datagen::pictures
