// The train's picture, cut from the sheet of train pictures, and its guide text.
#pragma once

#include "mapdata/recordfile.h"
#include "ui/pictureclip.h"
#include "ui/picturebox.h"
#include "ui/textbox.h"

namespace trains {

struct PictureCell {
    int x;
    int y;
    int width;
};
constexpr int kPictureCellHeight = 39;

// The sheet cell of a picture number; numbers without a cell of their own take the default.
PictureCell pictureCell(int pictureNumber);
// picture number = code / 1000 toward zero; guide record = |code mod 1000|.
int pictureNumberOf(qint16 pictureCode);
int guideRecordOf(qint16 pictureCode);

struct TrainPicture {
    const mapdata::DataFolder& folder;
    ui::PictureClip& sheet;     // PictureClip1
    ui::PictureBox& picture;    // Form4's Picture1
    ui::TextBox& guide;         // Form4's Text2
};

// Throws when the sheet cannot be clipped or the guide texts cannot be read.
void showTrainPictureAndGuide(TrainPicture& t, qint16 pictureCode);

} // namespace trains
