// Every bitmap of the program's buttons, panels, calendar, train sheet and help, drawn in memory.
#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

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

// Draws every picture; dataDir holds the help page texts (helppages.txt). Throws
// std::runtime_error when a source text is missing or malformed.
std::vector<Picture> drawPictures(const QString& dataDir);

// The colours of the train sheet; the sheet uses no others.
std::vector<QRgb> trainSheetPalette();

// The sheet's background, outside and between the cells.
QRgb trainSheetBackground();

} // namespace datagen::pictures
