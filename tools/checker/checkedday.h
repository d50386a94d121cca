// The state every family of checks shares: the files, the trains read from them and the times
// their station rows give, with the names the checks report trains and lines by.
#pragma once

#include "tools/checker/datacheck.h"

#include "mapdata/mapgeometry.h"
#include "tools/datagen/common/network.h"

#include <map>
#include <utility>
#include <vector>

namespace datagen::tt {
struct Sources;
}

namespace datacheck {

// A train's times at one station of its line, as its NEWCAR.DAX record gives them.
struct StopTime {
    int seq = 0;
    int arrival = -1; // minutes; -1 = none
    int departure = -1;
};

struct TrainInfo {
    int position = 0; // 1..1600
    mapdata::TrainIndexEntry entry;
    datagen::Line line = datagen::Line::TokaidoSanyo;
    datagen::Dir dir = datagen::Dir::Down;
    std::vector<StopTime> stops; // stations with a time, in travel order
    int first = -1;
    int last = -1;
    bool readable = false; // its record reads as a run; stops, first and last hold only then

    int station(const StopTime& s) const { return datagen::firstStationNumber(line) + s.seq; }
    const StopTime* stopAt(int seq) const;
    // When it leaves (reaches) a station: the arrival (departure) stands in where it has none;
    // -1 where it has no time there.
    int startAt(int seq) const;
    int endAt(int seq) const;
};

class CheckedDay {
  public:
    CheckedDay(const AppFiles& appFiles, const datagen::tt::Sources* sourceTables, Report& into)
        : files(appFiles), sources(sourceTables), report(into)
    {
    }

    void fail(const QString& rule, const QString& message)
    {
        report.violations.push_back({rule, message});
    }

    // The stop with the arrival its station's row gives where its own record has no arrival row.
    StopTime withRow(const TrainInfo& t, StopTime s) const;

    const AppFiles& files;
    const datagen::tt::Sources* sources; // null: the rules that need the tables do not run
    Report& report;
    std::vector<TrainInfo> trains; // the used index entries, in index order
    // (position, station number) -> arrival and departure of the train's row in that station's
    // block; 0 where the row has no such time.
    std::map<std::pair<int, int>, std::pair<int, int>> rowTimes;
};

// "こだま401号 (401, entry 12)"
QString trainName(const TrainInfo& t);
// The name before its number: のぞみ, Mやまびこ.
QString typeName(const TrainInfo& t);
// "東京–新大阪"
QString lineLabel(datagen::Line line);
// "3:55"
QString duration(int minutes);

// A train with a row in the service tables, and how far it leaves its origin off the row's
// minute.
struct PlannedStart {
    const TrainInfo* train = nullptr;
    int minute = 0;  // the row's minute at the origin
    int off = 0;     // minutes between that and the train's departure
    int mostOff = 0; // what its type allows
};
// Needs the source tables; the readable trains only, in index order.
std::vector<PlannedStart> plannedStarts(const CheckedDay& day);

} // namespace datacheck
