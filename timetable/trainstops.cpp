/*
 * Turns a train's stop-times record into StopRows, pairing each row's text with the label its
 * train number's label set gives that row and with the minute parseMinuteText reads.
 */
#include "timetable/trainstops.h"

#include "timetable/clocktext.h"
#include "timetable/labelsets.h"

namespace timetable {

StopLabel stopLabelOf(const QString& label)
{
    // Trimming first lets a blank-padded "名古屋着" end in 着; only one trailing mark is dropped, and a
    // label with neither keeps its whole name.
    StopLabel out{label.trimmed(), false};
    out.arrival = out.station.endsWith(u'着');
    if (out.arrival || out.station.endsWith(u'発'))
        out.station.chop(1);
    return out;
}

std::vector<StopRow> stopRowsOf(qint16 trainNumber, const mapdata::StopTimesRecord& record)
{
    const std::array<QString, kStopRows> labels = stopLabelsFor(trainNumber);
    std::vector<StopRow> rows;
    rows.reserve(kStopRows);
    for (int r = 0; r < kStopRows; ++r) {
        const QString& text = record.stopTimes[std::size_t(r)];
        rows.push_back({r, stopLabelOf(labels[std::size_t(r)]), text, parseMinuteText(text)});
    }
    return rows;
}

} // namespace timetable
