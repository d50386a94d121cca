// The picture makers, one per group of pictures, and the control places they keep clear.
#pragma once

#include "tools/datagen/common/editioncalendar.h"
#include "tools/datagen/pictures/picturecanvas.h"

#include <QRect>

#include <vector>

namespace datagen::pictures {

// The pixels a control placed over a picture covers: place and size in twips of the main
// window (15 to a pixel) relative to the picture's own place, widened to whole pixels.
QRect coveredPixels(int pictureLeft, int pictureTop, int left, int top, int width, int height);

// Buttons, the clock panel, the time-setting panel, the start-up picture and the train
// window's side picture.
void drawWindowPictures(std::vector<Picture>& out, const Edition& edition);

// One button of the main window, drawn alone (the help pages show some of them).
Picture drawButtonPicture(const QString& file);

// CALENDER.BMP.
Picture drawCalendar(const Edition& edition);

// The help index, its entries and back button, and the pages; texts from helppages.txt.
void drawHelpPictures(std::vector<Picture>& out, const QString& dataDir,
                      const StationExample& example);

} // namespace datagen::pictures
