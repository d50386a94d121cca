// Places and sizes of the windows' controls, scaled so that they keep their pixel sizes.
#pragma once

#include "app/forms.h"

namespace app {

// TwipsPerPixelX / 15 in single precision.
float computeLayoutScale(const ui::Platform& platform);
void layOutForm1(Form1& form, float layoutScale);
void layOutTimetableWindows(Form3& form3, Form4& form4, float layoutScale);

} // namespace app
