/*
 * Turns a station's timetable rows and a minute of the day into hover text. The station's down and
 * up rows are read together from the station timetable file. The text is the frame name with 駅,
 * then, for each direction, its caption and at most kShownEachWay next departures.
 */
#include "stations/stationhover.h"

#include "stations/stationtimetable.h"
#include "timetable/clocktext.h"

#include <QStringList>

#include <algorithm>

namespace stations {

namespace {
constexpr int kShownEachWay = 2;

std::vector<Departure> departuresOf(const std::vector<mapdata::Record>& records, int first,
                                    mapdata::ShiftJisDecoder& decoder)
{
    std::vector<Departure> out;
    // Reads kStationRows records starting at first; rows without a departure time are left out.
    for (int i = first; i < first + kStationRows; ++i) {
        const mapdata::TimeRow row = mapdata::TimeRow::read(records[std::size_t(i)], decoder);
        if (row.departure.isTime())
            out.push_back({row.name.trimmed(), row.departure.value()});
    }
    return out;
}
} // namespace

std::pair<std::vector<Departure>, std::vector<Departure>>
readDepartures(const mapdata::DataFolder& folder, int stationNumber)
{
    mapdata::RecordFile file =
        folder.open(mapdata::kStationTimetableFile, mapdata::TimeRow::kLength);
    // The station's block holds kStationRows down records followed by kStationRows up records; one
    // call reads both and one decoder decodes them.
    const std::vector<mapdata::Record> records =
        file.readRange(formats::firstStationRow(stationNumber), 2 * kStationRows);
    mapdata::ShiftJisDecoder decoder;
    return {departuresOf(records, 0, decoder), departuresOf(records, kStationRows, decoder)};
}

QString stationHoverText(const QString& frameName, int stationNumber,
                         const std::vector<Departure>& down, const std::vector<Departure>& up,
                         int minuteOfDay)
{
    QStringList lines{frameName.trimmed() + QStringLiteral("駅")};
    const auto [downCaption, upCaption] = directionCaptions(stationNumber);
    const auto way = [&](const QString& caption, const std::vector<Departure>& departures) {
        std::vector<Departure> next;
        // A departure at exactly minuteOfDay still counts.
        for (const Departure& d : departures)
            if (d.minute >= minuteOfDay)
                next.push_back(d);
        // The sort is stable, so trains leaving in the same minute keep the station's order: at
        // minute 600, departures 610, 605 and 590 list 605 and then 610.
        std::stable_sort(next.begin(), next.end(), [](const Departure& a, const Departure& b) {
            return a.minute < b.minute;
        });
        // A direction with nothing left adds no line; when neither adds one, the no-departures
        // line follows the name.
        if (next.empty())
            return;
        QStringList shown;
        for (std::size_t i = 0; i < next.size() && int(i) < kShownEachWay; ++i)
            shown << QStringLiteral("%1発 %2").arg(timetable::minuteText(next[i].minute),
                                                   next[i].train);
        lines << caption + QStringLiteral("　") + shown.join(QStringLiteral("、"));
    };
    way(downCaption, down);
    way(upCaption, up);
    if (lines.size() == 1)
        lines << QStringLiteral("この後の発車はありません");
    return lines.join(QLatin1Char('\n'));
}

} // namespace stations
