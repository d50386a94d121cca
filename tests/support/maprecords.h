// Map records for tests.
#pragma once

#include "mapdata/mapgeometry.h"

namespace testsupport {

// A station or airport frame: its name and its four edges in map pixels, as the record's texts.
inline mapdata::FrameRecord frame(const QString& name, int left, int top, int right, int bottom)
{
    mapdata::FrameRecord f;
    f.name = name;
    f.left = QString::number(left);
    f.top = QString::number(top);
    f.right = QString::number(right);
    f.bottom = QString::number(bottom);
    return f;
}

} // namespace testsupport
