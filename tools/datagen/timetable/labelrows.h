// The stop labels of the train timetable, chosen by a train number's range and parity, and how a
// stop's times sit on them. The viewer holds the same fixed sets; NEWCAR.DAX follows them.
#pragma once

#include "formats/records.h"
#include "formats/throughtrains.h"
#include "tools/datagen/common/network.h"

#include <QString>
#include <QStringList>

#include <array>

namespace datagen::tt {

constexpr int kLabelRows = formats::kStopRows;

struct LabelSet {
    Line line;
    Dir dir;
    int rowsUsed;
    std::array<QString, kLabelRows> labels; // empty beyond rowsUsed
};

// The line whose labels a train number selects, and its direction (odd = down).
Line labelLineOf(int trainNumber);
Dir labelDirOf(int trainNumber);
const LabelSet& labelSet(Line line, Dir dir);
inline const LabelSet& labelSetOf(int trainNumber)
{
    return labelSet(labelLineOf(trainNumber), labelDirOf(trainNumber));
}

// The stations of a line in down order, as its labels name them; station number
// firstStationNumber(line) + i is stationsOf(line)[i].
const QStringList& stationsOf(Line line);
// The line and position of a station number 1..74; false outside.
bool stationOfNumber(int number, Line& line, int& seq);

// A station's rows in a label set: -1 where the set has no such row. A label without 着 or 発
// counts as the departure row.
struct StationRows {
    int arrival = -1;
    int departure = -1;
    bool present() const { return arrival >= 0 || departure >= 0; }
};
StationRows stationRows(const LabelSet& set, const QString& station);

// Where a stop's times go: the departure on the departure row; the arrival on the arrival row,
// or at a terminus whose station has no arrival row on its only row, as printed timetables do.
struct StopRows {
    int arrival = -1;
    int departure = -1;
};
StopRows stopRows(const StationRows& rows, bool origin, bool terminus);

// The number a click on a station row opens.
using formats::stationRowNumber;

// Display-ready time texts of five characters.
QString timeText(int minuteOfDay);

} // namespace datagen::tt
