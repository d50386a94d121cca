// The checks of the files' structure: sizes, the train index, guide texts, running-day patterns,
// the stop-time records, the station timetable rows and the map positions.
#include "tools/checker/structurecheck.h"

#include "tools/checker/checkedday.h"
#include "tools/datagen/timetable/labelrows.h"
#include "tools/datagen/timetable/sources.h"

#include "formats/records.h"
#include "formats/season.h"
#include "formats/throughtrains.h"
#include "mapdata/fieldcheck.h"
#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"
#include "timetable/clocktext.h"
#include "timetable/picturecells.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace datacheck {

using datagen::Dir;
using datagen::Line;
using namespace datagen::tt;
using formats::kCalendarPatterns;
using formats::kDaySlots;
using formats::kFirstMapMinute;
using formats::kHitBoxesTested;
using formats::kMapMinutes;
using formats::kMapPointCount;
using formats::kSlotEntries;
using formats::kStationBlockRows;
using formats::kStationCount;
using formats::kStationRowsShown;
using formats::kTrainIndexEntries;
using mapdata::Record;
// The two non-time texts a stop-time row can hold: the mark for no time and the pass mark.
// readStopTimes and checkIndex compare rows against them by value.
const QString& kNoTime = mapdata::StopTimesRecord::kNoTime;
const QString& kPassed = mapdata::StopTimesRecord::kPassed;

namespace {

// Records are numbered from 1. Any record that would run past the end of the file yields an empty
// Record, so a short file reads as blanks and nothing is read out of range. Example: record 3 of
// length 160 starts at byte 320 and needs at least 480 bytes.
Record recordOf(const QByteArray& file, qint64 record, int length)
{
    if (record < 1 || record * length > file.size())
        return {};
    return Record(file, (record - 1) * length, length);
}

// Names in the records are padded with spaces, so a field of spaces alone counts as blank.
bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Holds the lookup tables that readIndex builds from the train index. The later steps rely on them
// to resolve positions, numbers and 7-character name prefixes in the way the program's own lookups
// do.
class StructureCheck {
  public:
    explicit StructureCheck(CheckedDay& day) : day_(day) {}

    // The order matters. readIndex fills entries_, byNumber_, byPrefix_, trainAt_ and day_.trains
    // for every later step. checkGuides sets guideCount_, which checkIndex tests against.
    // readStopTimes sets the stops, first, last and readable that checkStationRows and
    // checkPositions use. checkStationRows fills day_.rowTimes, which checkPositions reads through
    // withRow.
    void run()
    {
        checkSizes();
        readIndex();
        checkGuides();
        checkCalendarPatterns();
        for (TrainInfo& t : day_.trains)
            readStopTimes(t);
        checkIndex();
        checkStationRows();
        checkPositions();
        checkFlightFile();
        checkFields();
    }

  private:
    // A wrong size is only reported and checking goes on, since recordOf turns reads past the end
    // into empty records.
    void checkSizes()
    {
        for (const QString& name : day_.files.missing)
            day_.fail(QStringLiteral("files.missing"),
                      QStringLiteral("%1 cannot be read").arg(name));
        // Each fixed-size file must be exactly its record count times its record length.
        auto expect = [&](const QByteArray& file, qint64 size, const QString& name) {
            if (file.size() != size)
                day_.fail(QStringLiteral("files.size"), QStringLiteral("%1 holds %2 bytes, not %3")
                                                            .arg(name)
                                                            .arg(file.size())
                                                            .arg(size));
        };
        expect(day_.files.positions,
               qint64(kMapMinutes) * kSlotEntries * mapdata::PositionRecord::kLength,
               mapdata::kPositionFile);
        expect(day_.files.stationRows,
               formats::kStationTimetableRecords * mapdata::TimeRow::kLength,
               mapdata::kStationTimetableFile);
        expect(day_.files.index, kTrainIndexEntries * mapdata::TrainIndexEntry::kLength,
               mapdata::kTrainIndexFile);
        expect(day_.files.stopTimes, qint64(kTrainIndexEntries) * mapdata::StopTimesRecord::kLength,
               mapdata::kStopTimesFile);
        expect(day_.files.patterns,
               formats::kCalendarDayRecords * mapdata::CalendarDayRecord::kLength,
               mapdata::kCalendarPatternFile);
        // The guide file has no fixed record count. It only has to be non-empty and a whole number
        // of records.
        if (day_.files.guides.isEmpty() ||
            day_.files.guides.size() % mapdata::GuideTextRecord::kLength != 0)
            day_.fail(QStringLiteral("files.size"),
                      QStringLiteral("%1 is not a whole number of 160-byte records")
                          .arg(mapdata::kGuideTextFile));
    }

    // Walks every index position from 1. Entries with train number 0 are unused: they still go
    // into entries_ and byPrefix_ but get no TrainInfo. A repeated number is reported, byNumber_
    // keeps its first position, and the later entry still becomes a train.
    void readIndex()
    {
        for (int k = 1; k <= kTrainIndexEntries; ++k) {
            const auto e = mapdata::TrainIndexEntry::read(
                recordOf(day_.files.index, k, mapdata::TrainIndexEntry::kLength));
            // Only the first 7 characters are tested, because a station row finds its train by
            // that prefix alone.
            if (isBlank(e.name.left(7)))
                day_.fail(
                    QStringLiteral("index.name"),
                    QStringLiteral("entry %1 has a blank name, which blank station rows match")
                        .arg(k));
            if (!mapdata::isCleanText(e.name))
                day_.fail(QStringLiteral("text.encoding"),
                          QStringLiteral("the name of entry %1 is not Shift-JIS").arg(k));
            // Keeps the first position for a prefix, matching the row lookup in checkBlock and the
            // through-train order checked in checkIndex.
            if (!byPrefix_.contains(e.name.left(7)))
                byPrefix_.insert(e.name.left(7), k);
            entries_.push_back(e);
            if (e.trainNumber == 0)
                continue;
            if (byNumber_.contains(e.trainNumber))
                day_.fail(QStringLiteral("index.number"),
                          QStringLiteral("number %1 is in entries %2 and %3")
                              .arg(e.trainNumber)
                              .arg(byNumber_.value(e.trainNumber))
                              .arg(k));
            else
                byNumber_.insert(e.trainNumber, k);
            TrainInfo t;
            t.position = k;
            t.entry = e;
            t.line = labelLineOf(e.trainNumber);
            t.dir = labelDirOf(e.trainNumber);
            // Stores an index into day_.trains rather than a pointer, since later push_back calls
            // may move the vector.
            trainAt_[k] = int(day_.trains.size());
            day_.trains.push_back(t);
        }
    }

    // Returns null for an unused position or one not in the index. byNumber_.value gives 0 for an
    // unknown number, and 0 is never in trainAt_.
    const TrainInfo* trainByPosition(int k) const
    {
        const auto it = trainAt_.find(k);
        return it == trainAt_.end() ? nullptr : &day_.trains[std::size_t(it->second)];
    }

    void checkGuides()
    {
        // Counts whole records only; a trailing partial record is left to checkSizes.
        guideCount_ = int(day_.files.guides.size() / mapdata::GuideTextRecord::kLength);
        for (int g = 1; g <= guideCount_; ++g) {
            const QString text = mapdata::GuideTextRecord::read(
                recordOf(day_.files.guides, g, mapdata::GuideTextRecord::kLength));
            if (!mapdata::isCleanText(text))
                day_.fail(QStringLiteral("text.encoding"),
                          QStringLiteral("guide text %1 is not Shift-JIS").arg(g));
            // Lines end with CR LF everywhere; a lone CR or LF would show as a stray mark.
            QString rest = text;
            // Removing the CR LF pairs first means any CR or LF that is left stands alone.
            rest.remove(QStringLiteral("\r\n"));
            if (rest.contains(QLatin1Char('\r')) || rest.contains(QLatin1Char('\n')))
                day_.fail(QStringLiteral("guide.text"),
                          QStringLiteral("guide text %1 breaks a line without CR LF").arg(g));
        }
    }

    // Pattern q (from 0) fills kDaySlots records starting at record q * kDaySlots + 1, each
    // holding a day number in its first 16 bits. The first zero ends the list, so the days must be
    // packed at the front.
    std::vector<int> patternDays(int q) const
    {
        std::vector<int> days;
        for (int j = 0; j < kDaySlots; ++j) {
            const int d = recordOf(day_.files.patterns, qint64(q) * kDaySlots + j + 1,
                                   mapdata::CalendarDayRecord::kLength)
                              .int16(0);
            if (d == 0)
                break;
            days.push_back(d);
        }
        return days;
    }

    void checkCalendarPatterns()
    {
        // season is used only in the message; the test itself is isSeasonDay.
        const int season = formats::seasonDays();
        for (int q = 0; q < kCalendarPatterns; ++q)
            for (int d : patternDays(q))
                if (!mapdata::isSeasonDay(d))
                    day_.fail(
                        QStringLiteral("calendar.day"),
                        QStringLiteral("pattern %1 lists day %2, which the calendar (days 1 to "
                                       "%3) does not show")
                            .arg(q + 1)
                            .arg(d)
                            .arg(season));
    }

    // Decoded once: the station rows look up the same records many times.
    const mapdata::StopTimesRecord& stopTimesOf(int k)
    {
        // Decodes all records on the first call. k is a 1-based index position and must lie in
        // 1..kTrainIndexEntries.
        if (stopTimes_.empty())
            for (int i = 1; i <= kTrainIndexEntries; ++i)
                stopTimes_.push_back(mapdata::StopTimesRecord::read(
                    recordOf(day_.files.stopTimes, i, mapdata::StopTimesRecord::kLength)));
        return stopTimes_[std::size_t(k - 1)];
    }

    // Reads the train's stops from its record on the label rows its number selects.
    void readStopTimes(TrainInfo& t)
    {
        const auto& rec = stopTimesOf(t.position);
        const LabelSet& set = labelSet(t.line, t.dir);
        bool sound = true;
        // Every row of the record is checked, not just the labelled ones. Any bad text, or a time
        // in a row with no label, leaves the train unreadable: it gets no stops and later checks
        // skip it.
        for (int r = 0; r < mapdata::StopTimesRecord::kTimes; ++r) {
            const QString& text = rec.stopTimes[std::size_t(r)];
            if (!mapdata::isStopTimeText(text)) {
                day_.fail(
                    QStringLiteral("stoptimes.format"),
                    QStringLiteral("%1: row %2 holds \"%3\"").arg(trainName(t)).arg(r).arg(text));
                sound = false;
            }
            if ((r >= set.rowsUsed || isBlank(set.labels[std::size_t(r)])) && text != kNoTime) {
                day_.fail(QStringLiteral("stoptimes.labels"),
                          QStringLiteral("%1: row %2 has no label in its set but holds \"%3\"")
                              .arg(trainName(t))
                              .arg(r)
                              .arg(text));
                sound = false;
            }
        }
        if (!sound)
            return;

        // Stations are visited in travel order, so an up train walks the line's sequence
        // backwards.
        QStringList names = stationsOf(t.line);
        std::vector<int> order;
        for (int i = 0; i < int(names.size()); ++i)
            order.push_back(i);
        if (t.dir == Dir::Up)
            std::reverse(order.begin(), order.end());

        struct Seen {
            int seq;
            StationRows rows;
            QString arrival, departure;
        };
        std::vector<Seen> seen;
        for (int seq : order) {
            // stationRows gives the label rows of this station's arrival and departure, or a
            // negative row where the set has none. A missing row leaves that time as kNoTime.
            const StationRows rows = stationRows(set, names[seq]);
            Seen s{seq, rows, kNoTime, kNoTime};
            if (rows.arrival >= 0)
                s.arrival = rec.stopTimes[std::size_t(rows.arrival)];
            if (rows.departure >= 0)
                s.departure = rec.stopTimes[std::size_t(rows.departure)];
            seen.push_back(s);
        }
        auto timed = [](const QString& x) { return timetable::parseMinuteText(x).has_value(); };
        // The first and last stations with any time bound the run. Stations outside it must be
        // empty.
        int firstTimed = -1;
        int lastTimed = -1;
        for (int i = 0; i < int(seen.size()); ++i)
            if (timed(seen[std::size_t(i)].arrival) || timed(seen[std::size_t(i)].departure)) {
                if (firstTimed < 0)
                    firstTimed = i;
                lastTimed = i;
            }
        // A run needs an origin and a terminus that differ; otherwise the train is left
        // unreadable.
        if (firstTimed < 0 || firstTimed == lastTimed) {
            day_.fail(
                QStringLiteral("stoptimes.order"),
                QStringLiteral("%1 has fewer than two stations with a time").arg(trainName(t)));
            return;
        }
        int previous = -1;
        for (int i = 0; i < int(seen.size()); ++i) {
            const Seen& s = seen[std::size_t(i)];
            const bool inside = i >= firstTimed && i <= lastTimed;
            // A pass mark is only valid strictly between the origin and the terminus.
            for (const QString* x : {&s.arrival, &s.departure})
                if (*x == kPassed && !(i > firstTimed && i < lastTimed))
                    day_.fail(QStringLiteral("stoptimes.order"),
                              QStringLiteral("%1 passes %2 outside its run")
                                  .arg(trainName(t), names[s.seq]));
            // Inside the run each station must show a time or a pass mark; an empty row would
            // leave a gap in the train's path.
            if (i > firstTimed && i < lastTimed && s.arrival == kNoTime && s.departure == kNoTime)
                day_.fail(QStringLiteral("stoptimes.order"),
                          QStringLiteral("%1 has neither a time nor a pass mark at %2")
                              .arg(trainName(t), names[s.seq]));
            if (!inside)
                continue;
            StopTime st;
            st.seq = s.seq;
            const bool origin = i == firstTimed;
            const bool terminus = i == lastTimed;
            // A passed station parses to no time, so it adds no StopTime and is dropped from
            // t.stops.
            if (timed(s.arrival))
                st.arrival = *timetable::parseMinuteText(s.arrival);
            if (timed(s.departure)) {
                // A terminus without an arrival row shows its arrival on its only row.
                if (terminus && s.rows.arrival < 0)
                    st.arrival = *timetable::parseMinuteText(s.departure);
                else
                    st.departure = *timetable::parseMinuteText(s.departure);
            }
            // The origin may show only a departure and the terminus only an arrival. Anything else
            // abandons the train with readable still false.
            if ((origin && (st.arrival >= 0 || st.departure < 0)) ||
                (terminus && (st.departure >= 0 || st.arrival < 0))) {
                day_.fail(QStringLiteral("stoptimes.order"),
                          QStringLiteral("%1 does not leave its first station and reach its last")
                              .arg(trainName(t)));
                return;
            }
            // Times are compared across stations in travel order. Each time must be no earlier
            // than the one before it, arrival before departure within a stop.
            for (int x : {st.arrival, st.departure}) {
                if (x < 0)
                    continue;
                if (x < previous)
                    day_.fail(QStringLiteral("stoptimes.order"),
                              QStringLiteral("%1 goes back in time at %2")
                                  .arg(trainName(t), names[s.seq]));
                previous = x;
            }
            if (st.arrival >= 0 || st.departure >= 0)
                t.stops.push_back(st);
        }
        // t.stops is non-empty here, since the origin check passed. first is the origin's
        // departure and last the terminus's arrival.
        t.first = t.stops.front().departure;
        t.last = t.stops.back().arrival;
        t.readable = true;
    }

    // Trains are pushed in position order, so positions[0] is the earlier entry.
    void checkIndex()
    {
        // Unused entries are not in day_.trains, so only trains count towards a shared prefix.
        std::map<QString, std::vector<int>> prefixes;
        for (const TrainInfo& t : day_.trains)
            prefixes[t.entry.name.left(7)].push_back(t.position);
        std::set<std::pair<int, int>> allowed; // main number, branch number
        for (const formats::ThroughTrain& th : formats::kThroughTrains)
            allowed.insert({th.mainNumber, th.branchNumber});
        for (const auto& [prefix, positions] : prefixes) {
            if (positions.size() == 1)
                continue;
            const TrainInfo* a = trainByPosition(positions[0]);
            const TrainInfo* b = trainByPosition(positions[1]);
            // Exactly two entries may share a prefix, and only if their whole names match and
            // (earlier number, later number) is a listed through train. Any other sharing makes
            // station-row lookups ambiguous.
            const bool pair = positions.size() == 2 && a->entry.name == b->entry.name &&
                              allowed.count({a->entry.trainNumber, b->entry.trainNumber});
            if (!pair)
                day_.fail(QStringLiteral("index.name"),
                          QStringLiteral("%1 entries share the first 7 characters \"%2\"")
                              .arg(positions.size())
                              .arg(prefix));
        }
        // Each through train needs both numbers in the index. Both must share one name, the main
        // entry must come first, and it must be the entry byPrefix_ finds, so a clicked row opens
        // the main train before any branch renumbering.
        for (const formats::ThroughTrain& th : formats::kThroughTrains) {
            const int m = byNumber_.value(th.mainNumber);
            const int b = byNumber_.value(th.branchNumber);
            if (!m || !b) {
                day_.fail(QStringLiteral("index.through"),
                          QStringLiteral("through train %1/%2 lacks an entry")
                              .arg(th.mainNumber)
                              .arg(th.branchNumber));
                continue;
            }
            const auto& me = entries_[std::size_t(m - 1)];
            const auto& be = entries_[std::size_t(b - 1)];
            if (me.name != be.name || m > b || byPrefix_.value(me.name.left(7)) != m)
                day_.fail(QStringLiteral("index.through"),
                          QStringLiteral("%1 must come first under the name of %2, which it shares")
                              .arg(th.mainNumber)
                              .arg(th.branchNumber));
        }
        for (const TrainInfo& t : day_.trains) {
            // The code packs a picture and a guide number. Example: 12034 gives picture 12 and
            // guide 34. With C++ truncation, -12034 gives picture -12 and remainder -34, hence the
            // abs.
            const int code = t.entry.pictureCode;
            const int picture = code / 1000;
            const int guide = std::abs(code % 1000);
            // With the source tables the picture must be one of theirs; without them it must be a
            // cell of the built-in train sheet.
            if (!(day_.sources ? day_.sources->picture(picture) != nullptr
                               : timetable::pictureCells().count(picture) > 0))
                day_.fail(QStringLiteral("index.picture"),
                          QStringLiteral("%1: picture code %2 names no cell of the train sheet")
                              .arg(trainName(t))
                              .arg(code));
            // Guide 0 always passes; any other guide number must lie within the guide file's
            // records.
            if (guide > guideCount_)
                day_.fail(QStringLiteral("index.picture"),
                          QStringLiteral("%1: guide text %2 is beyond cartopic.dat")
                              .arg(trainName(t))
                              .arg(guide));
            // Pattern numbers count from 1, so pattern p is read as patternDays(p - 1).
            const int p = t.entry.patternNumber;
            if (!mapdata::namesCalendarPattern(p))
                day_.fail(QStringLiteral("index.pattern"),
                          QStringLiteral("%1: pattern number %2 names no pattern")
                              .arg(trainName(t))
                              .arg(p));
            else if (p > 0 && patternDays(p - 1).empty())
                day_.fail(QStringLiteral("index.pattern"),
                          QStringLiteral("%1: pattern %2 lists no day").arg(trainName(t)).arg(p));
        }
        // An unused index entry must have a stop-time record that is kNoTime throughout.
        for (int k = 1; k <= kTrainIndexEntries; ++k) {
            if (entries_[std::size_t(k - 1)].trainNumber != 0)
                continue;
            const auto& rec = stopTimesOf(k);
            for (const QString& x : rec.stopTimes)
                if (x != kNoTime) {
                    day_.fail(QStringLiteral("stoptimes.labels"),
                              QStringLiteral("unused entry %1 holds stop times").arg(k));
                    break;
                }
        }
    }

    // Every station number is checked in both directions. checkBlock fills day_.rowTimes, so the
    // coverage loop below must come after it.
    void checkStationRows()
    {
        for (int n = 1; n <= kStationCount; ++n) {
            Line line;
            int seq;
            stationOfNumber(n, line, seq);
            const QString name = stationsOf(line)[seq];
            const auto frame = mapdata::FrameRecord::read(
                recordOf(day_.files.stationFrames, n, mapdata::FrameRecord::kLength));
            // A blank frame name is allowed. A named frame must match the stop labels' name for
            // that station.
            if (!isBlank(frame.name) && frame.name.trimmed() != name)
                day_.fail(QStringLiteral("station.name"),
                          QStringLiteral("station %1 is %2 in the frames but %3 in the stop labels")
                              .arg(n)
                              .arg(frame.name.trimmed(), name));
            for (Dir dir : {Dir::Down, Dir::Up}) {
                checkBlock(n, line, name, dir, int(formats::firstStationRow(n, dir == Dir::Up)));
            }
        }
        // Every time a train's record shows at a station comes from a row of that station.
        for (const TrainInfo& t : day_.trains) {
            if (!t.readable)
                continue;
            // Every stop of a readable train must have been matched by some row of that station's
            // block in checkBlock.
            for (const StopTime& s : t.stops)
                if (!day_.rowTimes.count({t.position, t.station(s)}))
                    day_.fail(
                        QStringLiteral("station.missing"),
                        QStringLiteral("%1 stops at station %2 (%3) but is not in its timetable")
                            .arg(trainName(t))
                            .arg(t.station(s))
                            .arg(stationsOf(t.line)[s.seq]));
        }
    }

    // first is the 1-based record of the block's top row. Named rows must be contiguous from the
    // top, in time order, within the shown rows, and each must open a train of this line and
    // direction whose record holds the same times. Each matched row is stored in day_.rowTimes.
    void checkBlock(int n, Line line, const QString& name, Dir dir, int first)
    {
        int used = 0;
        int previousKey = -1;
        bool gap = false;
        // The raw bytes of an empty row: 14 spaces then 4 zero bytes. Comparing these directly
        // avoids decoding most rows.
        static const QByteArray kBlankRow = QByteArray(14, ' ') + QByteArray(4, '\0');
        for (int i = 0; i < kStationBlockRows; ++i) {
            // Most rows are empty; they need no decoding.
            if (day_.files.stationRows.mid(qint64(first + i - 1) * mapdata::TimeRow::kLength,
                                           mapdata::TimeRow::kLength) == kBlankRow) {
                // gap is never cleared, so every named row after any blank row is reported.
                gap = true;
                continue;
            }
            const auto row = mapdata::TimeRow::read(
                recordOf(day_.files.stationRows, first + i, mapdata::TimeRow::kLength));
            if (isBlank(row.name)) {
                gap = true;
                if (row.arrival.isTime() || row.departure.isTime())
                    day_.fail(
                        QStringLiteral("station.rows"),
                        QStringLiteral("station %1 row %2 has times but no name").arg(n).arg(i));
                continue;
            }
            const QString where =
                QStringLiteral("station %1 (%2) %3 row %4 %5")
                    .arg(n)
                    .arg(name, dir == Dir::Down ? QStringLiteral("down") : QStringLiteral("up"))
                    .arg(i)
                    .arg(row.name.trimmed());
            // A name that is not Shift-JIS is the field rules' to report (checkFields), once.
            if (gap)
                day_.fail(QStringLiteral("station.rows"),
                          where + QStringLiteral(" follows a blank row"));
            if (i >= kStationRowsShown)
                day_.fail(QStringLiteral("station.rows"),
                          where + QStringLiteral(" lies beyond the rows the window shows"));
            ++used;
            // Rows are ordered by departure, falling back to arrival for a row that only shows an
            // arrival.
            const int key = (row.departure.isTime() ? row.departure : row.arrival).value();
            if (key < previousKey)
                day_.fail(QStringLiteral("station.order"),
                          where + QStringLiteral(" is out of time order"));
            previousKey = key;
            if (!row.arrival.isTime() && !row.departure.isTime()) {
                day_.fail(QStringLiteral("station.times"), where + QStringLiteral(" has no time"));
                continue;
            }

            // The lookup of a clicked row: name prefix, then the branch renumbering.
            const int k = byPrefix_.value(row.name.left(7));
            // Unused entries have number 0 and open nothing.
            if (!k || !entries_[std::size_t(k - 1)].trainNumber) {
                day_.fail(QStringLiteral("station.lookup"),
                          where + QStringLiteral(" opens no train"));
                continue;
            }
            // stationRowNumber may give a different number at this station; the lookup then uses
            // that number's first position.
            const int number = stationRowNumber(entries_[std::size_t(k - 1)].trainNumber, n);
            const int target = byNumber_.value(number);
            const TrainInfo* t = trainByPosition(target);
            if (!t) {
                day_.fail(QStringLiteral("station.lookup"),
                          where +
                              QStringLiteral(" opens number %1, which no entry holds").arg(number));
                continue;
            }
            if (t->line != line || t->dir != dir) {
                day_.fail(QStringLiteral("station.lookup"),
                          where + QStringLiteral(" opens %1, a train of another line or direction")
                                      .arg(trainName(*t)));
                continue;
            }
            const StationRows rows = stationRows(labelSet(t->line, t->dir), name);
            // stopRows picks which label rows this row's times belong to, given which of its two
            // times are absent.
            const StopRows at = stopRows(rows, !row.arrival.isTime(), !row.departure.isTime());
            const auto& rec = stopTimesOf(target);
            int matched = 0;
            bool wrong = false;
            // An absent label row or time is skipped. Each time that is present must equal the
            // record's text, and at least one must match, so a row matching nothing fails even
            // with no mismatch.
            auto compare = [&](int labelRow, formats::MinuteOfDay minute) {
                if (labelRow < 0 || !minute.isTime())
                    return;
                if (rec.stopTimes[std::size_t(labelRow)] == timeText(minute.value()))
                    ++matched;
                else
                    wrong = true;
            };
            compare(at.arrival, row.arrival);
            compare(at.departure, row.departure);
            if (wrong || !matched) {
                day_.fail(QStringLiteral("station.times"),
                          where +
                              QStringLiteral(" does not match the times of %1").arg(trainName(*t)));
                continue;
            }
            // Keyed by (index position, station number). withRow later takes arrivals from here
            // where a record has no arrival label.
            day_.rowTimes[{target, n}] = {row.arrival.value(), row.departure.value()};
        }
        // fullestBlock is the most named rows in any block seen so far.
        day_.report.fullestBlock = std::max(day_.report.fullestBlock, used);
    }

    // A point the map holds: inside the map, and not the blank (0, 0) of an unused record.
    bool onMap(int point) const
    {
        if (point < 0 || point >= kMapPointCount)
            return false;
        const auto xy = mapdata::MapPoint::read(
            recordOf(day_.files.points, point + 1, mapdata::MapPoint::kLength));
        return mapdata::isMapPixel(xy.x, xy.y) && (xy.x != 0 || xy.y != 0);
    }

    // Each map minute holds kSlotEntries slots. A slot marked end of list stops that minute, and
    // an empty slot is skipped. drawn collects each number's (minute, point) pairs in increasing
    // minute order.
    void checkPositions()
    {
        std::map<int, std::vector<std::pair<int, int>>> drawn; // number -> (minute, point)
        for (int m = 0; m < kMapMinutes; ++m) {
            int count = 0;
            std::set<int> numbers;
            for (int e = 0; e < kSlotEntries; ++e) {
                const auto p = mapdata::PositionRecord::read(
                    recordOf(day_.files.positions, qint64(m) * kSlotEntries + e + 1,
                             mapdata::PositionRecord::kLength));
                if (p.trainNumber == mapdata::PositionRecord::kEndOfList)
                    break;
                if (p.trainNumber == mapdata::PositionRecord::kNoTrain)
                    continue;
                ++count;
                const QString at = QStringLiteral("at %1 entry %2")
                                       .arg(timetable::minuteText(kFirstMapMinute + m))
                                       .arg(e);
                if (!byNumber_.contains(p.trainNumber))
                    day_.fail(QStringLiteral("positions.unknown"),
                              QStringLiteral("train %1 %2 is not in the index")
                                  .arg(p.trainNumber)
                                  .arg(at));
                // A number may appear only once per minute; the set is rebuilt for each minute.
                if (!numbers.insert(p.trainNumber).second)
                    day_.fail(
                        QStringLiteral("positions.duplicate"),
                        QStringLiteral("train %1 is drawn twice %2").arg(p.trainNumber).arg(at));
                if (!onMap(p.pointIndex))
                    day_.fail(QStringLiteral("positions.point"),
                              QStringLiteral("train %1 %2 stands at point %3, which the map lacks")
                                  .arg(p.trainNumber)
                                  .arg(at)
                                  .arg(p.pointIndex));
                drawn[p.trainNumber].push_back({kFirstMapMinute + m, p.pointIndex});
            }
            // Trains beyond the number of tested hit boxes are drawn but cannot be clicked.
            if (count > kHitBoxesTested)
                day_.fail(QStringLiteral("positions.count"),
                          QStringLiteral("%1 trains at %2; only %3 can be clicked")
                              .arg(count)
                              .arg(timetable::minuteText(kFirstMapMinute + m))
                              .arg(kHitBoxesTested));
            // The strict comparison keeps the earliest minute when several tie.
            if (count > day_.report.busiestCount) {
                day_.report.busiestCount = count;
                day_.report.busiestMinute = kFirstMapMinute + m;
            }
        }

        std::map<std::pair<int, int>, std::set<int>> stationPoints; // (station, dir) -> points
        for (const TrainInfo& t : day_.trains) {
            if (!t.readable)
                continue;
            // operator[] gives an empty list for a train never drawn, which then fails the span
            // test unless its run lies wholly outside the map's minutes.
            const auto& minutes = drawn[t.entry.trainNumber];
            // The run is clipped to the map window. The train must appear in every minute of it,
            // consecutively from from. Example: a run of 7:00–7:05 inside the window needs six
            // entries, the first at 7:00. If to < from the train must not be drawn at all.
            const int from = std::max(t.first, kFirstMapMinute);
            const int to = std::min(t.last, kFirstMapMinute + kMapMinutes - 1);
            bool span = int(minutes.size()) == std::max(0, to - from + 1);
            for (std::size_t i = 0; span && i < minutes.size(); ++i)
                span = minutes[i].first == from + int(i);
            if (!span) {
                day_.fail(QStringLiteral("positions.span"),
                          QStringLiteral("%1 runs %2–%3 but is drawn in %4 minutes")
                              .arg(trainName(t), timetable::minuteText(t.first),
                                   timetable::minuteText(t.last))
                              .arg(minutes.size()));
                continue;
            }
            for (const StopTime& s : t.stops) {
                // A stop's arrival at a station without an arrival label comes from its row.
                const int arrival = day_.withRow(t, s).arrival;
                const int standFrom = arrival >= 0 ? arrival : s.departure;
                const int standTo = s.departure >= 0 ? s.departure : arrival;
                // minutes[m - from] is in range because the span test above has passed.
                for (int m = std::max(standFrom, from); m <= std::min(standTo, to); ++m)
                    stationPoints[{t.station(s), int(t.dir)}].insert(
                        minutes[std::size_t(m - from)].second);
            }
        }
        // All trains standing at one station in one direction must be drawn at the same point.
        for (const auto& [key, points] : stationPoints) {
            const QString where = QStringLiteral("station %1 %2")
                                      .arg(key.first)
                                      .arg(key.second == int(Dir::Down) ? QStringLiteral("down")
                                                                        : QStringLiteral("up"));
            if (points.size() > 1)
                day_.fail(
                    QStringLiteral("positions.station"),
                    where +
                        QStringLiteral(": trains stand at %1 different points").arg(points.size()));
        }
    }

    // portjikk.dat's shape; its flights against the airports' distances and hours are checked by
    // checkFlights (flightcheck.h), which reads the airport tables of the source folder.
    void checkFlightFile()
    {
        // An empty flight file is allowed; otherwise it must hold whole rows.
        if (!day_.files.flights.isEmpty() &&
            day_.files.flights.size() % mapdata::TimeRow::kLength != 0)
            day_.fail(QStringLiteral("files.size"),
                      QStringLiteral("%1 is not a whole number of rows")
                          .arg(mapdata::kFlightTimetableFile));
    }

    // The field rules start-up applies that the checks above do not cover: map points and
    // station frames on the map, station and flight rows' times within the day.
    void checkFields()
    {
        // The faults are gathered from every file first and then reported under the single rule
        // "fields".
        mapdata::FieldFaults faults;
        mapdata::checkMapPoints(day_.files.points, faults);
        mapdata::checkFrames(mapdata::kStationFrameFile, day_.files.stationFrames, faults);
        mapdata::checkTimeRows(mapdata::kStationTimetableFile, day_.files.stationRows, faults);
        mapdata::checkTimeRows(mapdata::kFlightTimetableFile, day_.files.flights, faults);
        for (const mapdata::FieldFault& f : faults.list())
            day_.fail(QStringLiteral("fields"), f.text());
    }

    CheckedDay& day_;
    std::vector<mapdata::TrainIndexEntry> entries_; // position k at k - 1
    std::map<int, int> trainAt_;                    // position -> index in day_.trains
    QHash<QString, int> byPrefix_;                  // first position with a 7-character prefix
    QHash<int, int> byNumber_;                      // first position with a number
    // Filled in full on the first call to stopTimesOf; position k is at k - 1.
    std::vector<mapdata::StopTimesRecord> stopTimes_;
    // Set by checkGuides; 0 until then, which would make every nonzero guide number fail.
    int guideCount_ = 0;
};

} // namespace

// Fills day.trains, day.rowTimes and the report's fullest-block and busiest-minute figures that
// the later checks read.
void checkStructure(CheckedDay& day)
{
    StructureCheck(day).run();
}

} // namespace datacheck
