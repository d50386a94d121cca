// The pictures as the generator draws them, drawn once per test run, and measuring helpers.
#pragma once

#include "tools/datagen/pictures/pictures.h"

#include <QRect>

#include <vector>

namespace picturetest {

using datagen::pictures::DrawnText;
using datagen::pictures::Picture;
using datagen::pictures::StationExample;

// The help's station example as read from the generated day.
const StationExample& stationExample();
const std::vector<Picture>& drawn();
const Picture& picture(const QString& file);

// Pixels that a control of the main window covers on a picture placed at (pictureLeft,
// pictureTop); all in twips at 15 to the pixel, widened to whole pixels.
QRect covered(int pictureLeft, int pictureTop, int left, int top, int width, int height);

// True when every pixel of rect (clipped to the image) has one colour.
bool isPlain(const QImage& image, const QRect& rect);

// The pixels a text's glyphs really paint when drawn as recorded, in picture coordinates;
// measured on a canvas larger than the picture, so nothing is cut off.
QRect inkOf(const DrawnText& text, const QSize& pictureSize);

// The same glyphs as an image of the picture's size: alpha where they paint.
QImage inkImage(const DrawnText& text, const QSize& pictureSize);

// All texts of a picture run together, in drawing order.
QString allText(const Picture& picture);

// Hue in degrees (0 to 359) of the saturated pixels of an image region, averaged on the
// colour circle; -1 when there are none.
int dominantHue(const QImage& image, const QRect& rect);

} // namespace picturetest
