// Places and sizes of the windows' controls, scaled so that they keep their pixel sizes.
#pragma once

#include "app/forms.h"

namespace app {

// TwipsPerPixelX / 15 in single precision.
float computeLayoutScale(const ui::Platform& platform);
void layOutForm1(Form1& form, float layoutScale);
void layOutTimetableWindows(Form3& form3, Form4& form4, float layoutScale);
// A timetable window the user made larger than its place: its grid, and the train window's guide
// text, take the room it gained; at its placed size everything is where start-up put it.
void growStationWindow(Form3& form, float layoutScale);
void growTrainWindow(Form4& form, float layoutScale);
void growFlightWindow(Form5& form);

} // namespace app
