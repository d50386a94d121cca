/*
 * Shows a train's picture and guide text: the code selects a cell on the picture sheet, clips that
 * cell into the picture box, and reads the guide text from the record the code names.
 */
#include "trains/trainpicture.h"

#include "mapdata/mapgeometry.h"

namespace trains {

using timetable::guideRecordOf;
using timetable::kPictureCellHeight;
using timetable::PictureCell;
using timetable::pictureCell;
using timetable::pictureNumberOf;

void showTrainPictureAndGuide(TrainPicture& t, qint16 code)
{
    const PictureCell cell = pictureCell(pictureNumberOf(code));
    t.sheet.setClip(cell.x, cell.y, cell.width, kPictureCellHeight);
    t.picture.setPicture(t.sheet.clip());
    QString text;
    // A guide record of 0 reads nothing, so the empty text clears the guide box.
    if (const int g = guideRecordOf(code); g != 0) {
        mapdata::RecordFile file =
            t.folder.open(mapdata::kGuideTextFile, mapdata::GuideTextRecord::kLength);
        text = mapdata::GuideTextRecord::read(file.read(g));
    }
    t.guide.setText(text);
}

} // namespace trains
