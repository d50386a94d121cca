// The sheet of train pictures: its size and the height of every cell, in sheet pixels.
#pragma once

namespace formats {

constexpr int kPictureSheetWidth = 800;
constexpr int kPictureSheetHeight = 480;
constexpr int kPictureCellHeight = 39;

} // namespace formats
