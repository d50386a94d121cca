#include "trains/traintimetable.h"

#include "mapdata/mapgeometry.h"

#include <algorithm>
#include <stdexcept>

namespace trains {

using timetable::kStopRows;
using timetable::stopLabelsFor;

namespace {
// text is the title word alone for a number no entry holds, else it names the damaged file.
void reportError(ui::Platform& p, const QString& text)
{
    p.setMousePointer(ui::MousePointer::Default);
    p.messageBox(text, ui::kWarningIcon);
}
} // namespace

void showTrainTimetable(TrainTimetable& t, qint16 trainNumber)
{
    t.window.show();
    t.name.hide();
    t.grid.hide();
    t.platform.setMousePointer(ui::MousePointer::Hourglass);
    const std::optional<int> k = t.findTrainByNumber(trainNumber);
    // A number no entry holds opens an empty timetable and is reported, never fatal.
    const mapdata::TrainIndexEntry entry =
        k ? t.trainIndex[std::size_t(*k)] : mapdata::TrainIndexEntry{};
    t.name.show();
    t.name.setText(entry.name);
    t.grid.show();
    if (t.onShown)
        t.onShown(trainNumber);

    // The list opens at its first stop, nothing marked from the train before.
    t.grid.clearSelection();
    t.grid.clearRowMarks();
    t.grid.scrollToRow(0);
    const std::array<QString, kStopRows> labels = stopLabelsFor(trainNumber);
    t.grid.setCol(0);
    for (int r = 0; r < kStopRows; ++r) {
        t.grid.setRow(r);
        t.grid.setText(labels[std::size_t(r)]);
    }

    mapdata::StopTimesRecord times;
    bool readFailed = !k;
    QString error = QStringLiteral("エラー");
    if (k) {
        try {
            mapdata::RecordFile file =
                t.folder.open(mapdata::kStopTimesFile, mapdata::StopTimesRecord::kLength);
            times = mapdata::StopTimesRecord::read(file.read(*k));
        } catch (const mapdata::FileError& e) {
            readFailed = true;
            error = mapdata::reportRunningError(e);
        }
    }
    t.grid.setCol(1);
    for (int r = 0; r < kStopRows; ++r) {
        t.grid.setRow(r);
        t.grid.setText(QStringLiteral(" "));
        if (times.stopTimes[std::size_t(r)] != mapdata::StopTimesRecord::kNoTime)
            t.grid.setText(times.stopTimes[std::size_t(r)]);
    }
    t.grid.setSelEndCol(0);
    t.grid.setSelEndRow(kStopRows - 1);

    if (readFailed) {
        // Without an entry or its stop times there is no picture, guide text or calendar.
        t.picture.picture.setPicture(QImage());
        t.picture.guide.setText(QString());
        t.calendar.calendar.cls();
        if (t.calendar.drawnPattern)
            *t.calendar.drawnPattern = -1;
        reportError(t.platform, error);
        return;
    }
    try {
        showTrainPictureAndGuide(t.picture, entry.pictureCode);
        drawRunningDayCalendar(t.calendar, entry.patternNumber);
    } catch (const std::exception& e) {
        reportError(t.platform, mapdata::reportRunningError(e));
        return;
    }
    t.platform.setMousePointer(ui::MousePointer::Default);
}

bool showStationStop(TrainTimetable& t, const QString& stationName)
{
    const QString name = stationName.trimmed();
    int first = -1;
    for (int r = 0; r < kStopRows && !name.isEmpty(); ++r) {
        const QString label = t.grid.cellText(r, 0).trimmed();
        if (label.size() == name.size() + 1 && label.startsWith(name) &&
            (label.endsWith(u'着') || label.endsWith(u'発'))) {
            t.grid.markRow(r, kStationStopColour);
            if (first < 0)
                first = r;
        }
    }
    if (first < 0)
        return false;
    t.grid.selectRow(first);
    // The stop before stays in view above the marked rows.
    t.grid.scrollToRow(std::max(0, first - 1));
    return true;
}

void hideTrainTimetableContents(TrainTimetable& t)
{
    t.name.hide();
    t.grid.hide();
}

} // namespace trains
