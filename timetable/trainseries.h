// The rolling stock a train's picture shows, by series (0系, E2系, ...).
#pragma once

#include <QString>

namespace timetable {

// The series of a picture number (timetable::pictureNumberOf); empty for the neutral picture.
QString seriesOfPicture(int pictureNumber);

} // namespace timetable
