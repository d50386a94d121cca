// The cells of the sheet of train pictures, and how a picture code names a cell and a guide text.
#pragma once

#include "formats/trainsheet.h"

#include <QtGlobal>

#include <map>

namespace timetable {

struct PictureCell {
    int x;
    int y;
    int width;
};
using formats::kPictureCellHeight;
using formats::kPictureSheetHeight;
using formats::kPictureSheetWidth;

// The sheet cell of a picture number; numbers without a cell of their own take the default.
PictureCell pictureCell(int pictureNumber);
// Every picture number that has a cell of its own, and the default cell of all others.
const std::map<int, PictureCell>& pictureCells();
PictureCell defaultPictureCell();
// picture number = code / 1000 toward zero; guide record = |code mod 1000|.
int pictureNumberOf(qint16 pictureCode);
int guideRecordOf(qint16 pictureCode);

} // namespace timetable
