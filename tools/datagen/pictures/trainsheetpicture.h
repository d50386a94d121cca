// The sheet of train pictures: its cells and the side views drawn into them.
#pragma once

#include "formats/trainsheet.h"
#include "tools/datagen/pictures/picturecanvas.h"

#include <vector>

namespace datagen::pictures {

// A cell of the sheet, in sheet pixels; every cell is kCellHeight high. Picture number 0
// stands for every number without a cell of its own.
struct SheetCell {
    int picture;
    int x;
    int y;
    int width;
};
constexpr int kCellHeight = formats::kPictureCellHeight;
constexpr int kSheetWidth = formats::kPictureSheetWidth;
constexpr int kSheetHeight = formats::kPictureSheetHeight;

const std::vector<SheetCell>& sheetCells();

// Draws the picture of a cell into rect (kCellHeight high) with the sheet's colours only.
// Texts go through canvas so that they are measured.
void drawTrainCell(Canvas& canvas, const QRect& rect, int picture);

Picture drawTrainSheet();

} // namespace datagen::pictures
