// A train's stops as its NEWCAR.DAX record holds them on the rows its number's labels name: the
// one reading of a stop row that the train window's neighbours, the diagram, the exporter and the
// checker share.
#pragma once

#include "mapdata/mapgeometry.h"

#include <QString>

#include <optional>
#include <vector>

namespace timetable {

// A stop label ("名古屋着", "東京発", "かみのやま温泉", blank-padded) read as its station and
// whether it is the station's arrival row.
struct StopLabel {
    QString station; // without the blanks and the 着 or 発
    bool arrival = false;
};
StopLabel stopLabelOf(const QString& label);

struct StopRow {
    int row = 0; // of the record's stop rows
    StopLabel label;
    QString text;              // the record's text on the row, as stored
    std::optional<int> minute; // the time of an "hh:mm" text, minutes after midnight

    bool passed() const { return text == mapdata::StopTimesRecord::kPassed; }
    bool empty() const { return text == mapdata::StopTimesRecord::kNoTime; }
};

// Every row of the record in row order, which is the train's running order; a row that the
// train number's label set leaves unused has a blank station.
std::vector<StopRow> stopRowsOf(qint16 trainNumber, const mapdata::StopTimesRecord& record);

} // namespace timetable
