// The help pages: each page's file, how wide its text runs, and the drawing beside the text.
#pragma once

#include "tools/datagen/pictures/picturecanvas.h"

#include <QRectF>

#include <functional>
#include <vector>

namespace datagen::pictures {

struct HelpPage {
    const char* file;
    int textWidth;
    // Draws into the area right of the text.
    std::function<void(Canvas&, const QRectF& area)> drawing;
};

// The pages in the order of their files; the station timetable page shows the example.
std::vector<HelpPage> helpPages(const StationExample& example);

} // namespace datagen::pictures
