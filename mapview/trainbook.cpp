/*
 * Builds the book of train facts from the train index and the stop-times file, then answers
 * lookups by train number. load reads all needed records in one range read and turns each used
 * index entry into a name, series and calls. It then hands them to setTrains, which indexes them
 * by number and links coupled partners. find and readableName are only meaningful after that.
 */
#include "mapview/trainbook.h"

#include "timetable/picturecells.h"
#include "timetable/servicestyle.h"
#include "timetable/trainseries.h"

namespace mapview {

void TrainBook::load(const mapdata::DataFolder& folder,
                     const std::vector<mapdata::TrainIndexEntry>& index)
{
    // Entry 0 is never used. For example, entries 1, 2 and 5 in use give last = 5, so records 1 to
    // 5 are read and entries 3 and 4 are skipped.
    int last = 0;
    for (std::size_t k = 1; k < index.size(); ++k)
        if (index[k].trainNumber != 0)
            last = int(k);
    // Before the index is read there is nothing to know yet: the book stays unread.
    if (last == 0)
        return;
    std::vector<TrainFacts> trains;
    {
        mapdata::RecordFile file =
            folder.open(mapdata::kStopTimesFile, mapdata::StopTimesRecord::kLength);
        // The range starts at record 1, so index entry k reads record k - 1 of this vector.
        const std::vector<mapdata::Record> records = file.readRange(1, last);
        for (int k = 1; k <= last; ++k) {
            const mapdata::TrainIndexEntry& e = index[std::size_t(k)];
            if (e.trainNumber == 0)
                continue;
            const mapdata::StopTimesRecord times =
                mapdata::StopTimesRecord::read(records[std::size_t(k - 1)]);
            // The partner starts at 0 here; setTrains fills it in.
            trains.push_back({e.trainNumber, e.name.trimmed(),
                              timetable::seriesOfPicture(timetable::pictureNumberOf(e.pictureCode)),
                              timetable::callsOf(timetable::stopRowsOf(e.trainNumber, times)), 0});
        }
    }
    setTrains(std::move(trains));
}

void TrainBook::setTrains(std::vector<TrainFacts> trains)
{
    trains_ = std::move(trains);
    byNumber_.clear();
    std::vector<timetable::TrainRun> runs;
    runs.reserve(trains_.size());
    for (std::size_t i = 0; i < trains_.size(); ++i) {
        // With a duplicate number the first train keeps the lookup, while later ones stay in the
        // list but find never returns them.
        if (!byNumber_.contains(trains_[i].number))
            byNumber_.insert(trains_[i].number, int(i));
        runs.push_back({trains_[i].number, trains_[i].name, trains_[i].calls});
    }
    // Each pair sets both sides, so either train names the other as its partner.
    for (const timetable::CoupledPair& p : timetable::coupledPairs(runs)) {
        trains_[std::size_t(byNumber_.value(p.mainLine))].partner = p.branch;
        trains_[std::size_t(byNumber_.value(p.branch))].partner = p.mainLine;
    }
    loaded_ = true;
}

const TrainFacts* TrainBook::find(qint16 number) const
{
    const auto found = byNumber_.constFind(number);
    // Points into trains_, so it lasts only until the next load or setTrains replaces the list.
    return found == byNumber_.constEnd() ? nullptr : &trains_[std::size_t(*found)];
}

QString readableName(const QString& name)
{
    // Drops the name's first character and writes Max in its place, only for a Max service.
    if (timetable::isMaxService(timetable::serviceName(name)))
        return QStringLiteral("Max") + name.mid(1);
    return name;
}

} // namespace mapview
