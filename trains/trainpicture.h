// The train's picture, cut from the sheet of train pictures, and its guide text.
#pragma once

#include "mapdata/recordfile.h"
#include "timetable/picturecells.h"
#include "ui/picturebox.h"
#include "ui/pictureclip.h"
#include "ui/textbox.h"

namespace trains {

struct TrainPicture {
    const mapdata::DataFolder& folder;
    ui::PictureClip& sheet;  // PictureClip1
    ui::PictureBox& picture; // Form4's Picture1
    ui::TextBox& guide;      // Form4's Text2
};

// Throws when the sheet cannot be clipped or the guide texts cannot be read.
void showTrainPictureAndGuide(TrainPicture& t, qint16 pictureCode);

} // namespace trains
