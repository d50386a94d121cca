#include "tools/checker/datacheck.h"

#include "tools/datagen/common/network.h"
#include "tools/datagen/timetable/labelsets.h"
#include "tools/datagen/timetable/planner.h"
#include "tools/datagen/timetable/sources.h"

#include "formats/clocktext.h"
#include "formats/records.h"
#include "formats/season.h"
#include "formats/throughtrains.h"
#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"
#include "trains/picturecells.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace datacheck {

using datagen::Dir;
using datagen::Line;
using namespace datagen::tt;
using mapdata::Record;

namespace {

using formats::kMapMinutes;
constexpr int kIndexEntries = formats::kTrainIndexEntries;
constexpr int kStopTimesLength = mapdata::StopTimesRecord::kLength;
constexpr int kPositionEntries = formats::kSlotEntries;
constexpr int kFirstMinute = formats::kFirstMapMinute;
constexpr int kMaxTrainsInMinute = formats::kHitBoxesTested;
constexpr int kStations = formats::kStationCount;
constexpr int kBlockRows = formats::kStationBlockRows;
constexpr int kShownRows = formats::kStationRowsShown;
constexpr int kPatterns = formats::kCalendarPatterns;
constexpr int kPatternSlots = formats::kDaySlots;
constexpr int kMapPoints = formats::kMapPointCount;
// The waits a rider of 1997 would accept: no stand between first and last station longer than
// 12 minutes, at most 1 % of them 10 minutes or longer, the slowest こだま 東京–新大阪 3:55–4:20.
constexpr int kLongestStand = 12;
constexpr int kLongStand = 10;
constexpr int kLongStandPercent = 1;
constexpr int kSlowestKodamaLeast = 3 * 60 + 55;
constexpr int kSlowestKodamaMost = 4 * 60 + 20;

// The fastest journeys of summer 1997 that the day is held to, as timetables of the time give
// them (the E2系 やまびこ and 200系 あさひ differ from train to train by a few minutes).
struct Timing {
    const char* type;
    const char* route;
    int minutes;
    bool about;
};
constexpr Timing kTimings1997[] = {
    {"のぞみ (300系)", "東京–新大阪", 150, false}, {"のぞみ (300系)", "東京–博多", 304, false},
    {"のぞみ (500系)", "新大阪–博多", 137, false}, {"やまびこ (E2系)", "東京–盛岡", 141, true},
    {"こまち (E3系)", "東京–秋田", 229, false},    {"つばさ (400系)", "東京–山形", 147, false},
    {"あさひ (200系)", "東京–新潟", 100, true},
};

Record recordOf(const QByteArray& file, qint64 record, int length)
{
    if (record < 1 || record * length > file.size())
        return {};
    return Record(file, (record - 1) * length, length);
}

QString clock(int minute)
{
    return formats::minuteText(minute);
}

QString duration(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString lineLabel(Line line)
{
    const QStringList& s = stationsOf(line);
    return s.front() + QStringLiteral("–") + s.back();
}

bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// A train's times as its NEWCAR.DAX record gives them, per station of its line.
struct StopTime {
    int seq = 0;
    int arrival = -1; // minutes; -1 = none
    int departure = -1;
};

struct TrainInfo {
    int position = 0; // 1..1600
    mapdata::TrainIndexEntry entry;
    Line line = Line::TokaidoSanyo;
    Dir dir = Dir::Down;
    std::vector<StopTime> stops; // stations with a time, in travel order
    int first = -1;
    int last = -1;
    bool readable = false;

    int station(const StopTime& s) const { return datagen::firstStationNumber(line) + s.seq; }
    int startAt(int seq) const
    {
        for (const StopTime& s : stops)
            if (s.seq == seq)
                return s.departure >= 0 ? s.departure : s.arrival;
        return -1;
    }
    int endAt(int seq) const
    {
        for (const StopTime& s : stops)
            if (s.seq == seq)
                return s.arrival >= 0 ? s.arrival : s.departure;
        return -1;
    }
};

class Checker {
  public:
    Checker(const AppFiles& files, const Sources* sources, Report& report)
        : f_(files), src_(sources), r_(report)
    {
    }

    void run()
    {
        checkSizes();
        readIndex();
        checkGuides();
        checkPatterns();
        for (TrainInfo& t : trains_)
            readStopTimes(t);
        checkIndex();
        checkStationRows();
        checkPositions();
        checkFlights();
        if (src_) {
            checkEdition();
            checkTracks();
            checkPattern();
        }
        summarise();
        checkStands();
    }

  private:
    void fail(const QString& rule, const QString& message)
    {
        r_.violations.push_back({rule, message});
    }

    QString trainName(const TrainInfo& t) const
    {
        return QStringLiteral("%1 (%2, entry %3)")
            .arg(t.entry.name.trimmed())
            .arg(t.entry.trainNumber)
            .arg(t.position);
    }

    void checkSizes()
    {
        for (const QString& name : f_.missing)
            fail(QStringLiteral("files.missing"), QStringLiteral("%1 cannot be read").arg(name));
        auto expect = [&](const QByteArray& file, qint64 size, const QString& name) {
            if (file.size() != size)
                fail(QStringLiteral("files.size"), QStringLiteral("%1 holds %2 bytes, not %3")
                                                       .arg(name)
                                                       .arg(file.size())
                                                       .arg(size));
        };
        expect(f_.positions, qint64(kMapMinutes) * kPositionEntries * 4, mapdata::kPositionFile);
        expect(f_.stationRows, qint64(600 * (kStations + 1) - 1) * 18,
               mapdata::kStationTimetableFile);
        expect(f_.index, kIndexEntries * 20, mapdata::kTrainIndexFile);
        expect(f_.stopTimes, qint64(kIndexEntries) * kStopTimesLength, mapdata::kStopTimesFile);
        expect(f_.patterns, kPatterns * kPatternSlots * 2, mapdata::kCalendarPatternFile);
        if (f_.guides.isEmpty() || f_.guides.size() % 160 != 0)
            fail(QStringLiteral("files.size"),
                 QStringLiteral("%1 is not a whole number of 160-byte records")
                     .arg(mapdata::kGuideTextFile));
    }

    void readIndex()
    {
        for (int k = 1; k <= kIndexEntries; ++k) {
            const auto e = mapdata::TrainIndexEntry::read(recordOf(f_.index, k, 20));
            if (isBlank(e.name.left(7)))
                fail(QStringLiteral("index.name"),
                     QStringLiteral("entry %1 has a blank name, which blank station rows match")
                         .arg(k));
            if (e.name.contains(QChar::ReplacementCharacter))
                fail(QStringLiteral("text.encoding"),
                     QStringLiteral("the name of entry %1 is not Shift-JIS").arg(k));
            if (!byPrefix_.contains(e.name.left(7)))
                byPrefix_.insert(e.name.left(7), k);
            entries_.push_back(e);
            if (e.trainNumber == 0)
                continue;
            if (byNumber_.contains(e.trainNumber))
                fail(QStringLiteral("index.number"),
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
            trainAt_[k] = int(trains_.size());
            trains_.push_back(t);
        }
    }

    const TrainInfo* trainByPosition(int k) const
    {
        const auto it = trainAt_.find(k);
        return it == trainAt_.end() ? nullptr : &trains_[std::size_t(it->second)];
    }

    void checkGuides()
    {
        guideCount_ = int(f_.guides.size() / 160);
        for (int g = 1; g <= guideCount_; ++g) {
            const QString text = mapdata::GuideTextRecord::read(recordOf(f_.guides, g, 160));
            if (text.contains(QChar::ReplacementCharacter))
                fail(QStringLiteral("text.encoding"),
                     QStringLiteral("guide text %1 is not Shift-JIS").arg(g));
            // Lines end with CR LF everywhere; a lone CR or LF would show as a stray mark.
            QString rest = text;
            rest.remove(QStringLiteral("\r\n"));
            if (rest.contains(QLatin1Char('\r')) || rest.contains(QLatin1Char('\n')))
                fail(QStringLiteral("guide.text"),
                     QStringLiteral("guide text %1 breaks a line without CR LF").arg(g));
        }
    }

    std::vector<int> patternDays(int q) const
    {
        std::vector<int> days;
        for (int j = 0; j < kPatternSlots; ++j) {
            const int d = recordOf(f_.patterns, qint64(q) * kPatternSlots + j + 1, 2).int16(0);
            if (d == 0)
                break;
            days.push_back(d);
        }
        return days;
    }

    void checkPatterns()
    {
        const int season = formats::seasonDays();
        for (int q = 0; q < kPatterns; ++q)
            for (int d : patternDays(q))
                if (d < 1 || d > season)
                    fail(QStringLiteral("calendar.day"),
                         QStringLiteral("pattern %1 lists day %2, which the calendar (days 1 to "
                                        "%3) does not show")
                             .arg(q + 1)
                             .arg(d)
                             .arg(season));
    }

    // Decoded once: the station rows look up the same records many times.
    const mapdata::StopTimesRecord& stopTimesOf(int k)
    {
        if (stopTimes_.empty())
            for (int i = 1; i <= kIndexEntries; ++i)
                stopTimes_.push_back(
                    mapdata::StopTimesRecord::read(recordOf(f_.stopTimes, i, kStopTimesLength)));
        return stopTimes_[std::size_t(k - 1)];
    }

    // Reads the train's stops from its record on the label rows its number selects.
    void readStopTimes(TrainInfo& t)
    {
        const auto& rec = stopTimesOf(t.position);
        const LabelSet& set = labelSet(t.line, t.dir);
        bool sound = true;
        for (int r = 0; r < mapdata::StopTimesRecord::kTimes; ++r) {
            const QString& text = rec.stopTimes[std::size_t(r)];
            if (text != kNoTimeText && text != kPassedText && minutesOfTimeText(text) < 0) {
                fail(QStringLiteral("stoptimes.format"),
                     QStringLiteral("%1: row %2 holds \"%3\"").arg(trainName(t)).arg(r).arg(text));
                sound = false;
            }
            if ((r >= set.rowsUsed || isBlank(set.labels[std::size_t(r)])) && text != kNoTimeText) {
                fail(QStringLiteral("stoptimes.labels"),
                     QStringLiteral("%1: row %2 has no label in its set but holds \"%3\"")
                         .arg(trainName(t))
                         .arg(r)
                         .arg(text));
                sound = false;
            }
        }
        if (!sound)
            return;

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
            const StationRows rows = stationRows(set, names[seq]);
            Seen s{seq, rows, kNoTimeText, kNoTimeText};
            if (rows.arrival >= 0)
                s.arrival = rec.stopTimes[std::size_t(rows.arrival)];
            if (rows.departure >= 0)
                s.departure = rec.stopTimes[std::size_t(rows.departure)];
            seen.push_back(s);
        }
        auto timed = [](const QString& x) { return minutesOfTimeText(x) >= 0; };
        int firstTimed = -1;
        int lastTimed = -1;
        for (int i = 0; i < int(seen.size()); ++i)
            if (timed(seen[std::size_t(i)].arrival) || timed(seen[std::size_t(i)].departure)) {
                if (firstTimed < 0)
                    firstTimed = i;
                lastTimed = i;
            }
        if (firstTimed < 0 || firstTimed == lastTimed) {
            fail(QStringLiteral("stoptimes.order"),
                 QStringLiteral("%1 has fewer than two stations with a time").arg(trainName(t)));
            return;
        }
        int previous = -1;
        for (int i = 0; i < int(seen.size()); ++i) {
            const Seen& s = seen[std::size_t(i)];
            const bool inside = i >= firstTimed && i <= lastTimed;
            for (const QString* x : {&s.arrival, &s.departure})
                if (*x == kPassedText && !(i > firstTimed && i < lastTimed))
                    fail(QStringLiteral("stoptimes.order"),
                         QStringLiteral("%1 passes %2 outside its run")
                             .arg(trainName(t), names[s.seq]));
            if (i > firstTimed && i < lastTimed && s.arrival == kNoTimeText &&
                s.departure == kNoTimeText)
                fail(QStringLiteral("stoptimes.order"),
                     QStringLiteral("%1 has neither a time nor a pass mark at %2")
                         .arg(trainName(t), names[s.seq]));
            if (!inside)
                continue;
            StopTime st;
            st.seq = s.seq;
            const bool origin = i == firstTimed;
            const bool terminus = i == lastTimed;
            if (timed(s.arrival))
                st.arrival = minutesOfTimeText(s.arrival);
            if (timed(s.departure)) {
                // A terminus without an arrival row shows its arrival on its only row.
                if (terminus && s.rows.arrival < 0)
                    st.arrival = minutesOfTimeText(s.departure);
                else
                    st.departure = minutesOfTimeText(s.departure);
            }
            if ((origin && (st.arrival >= 0 || st.departure < 0)) ||
                (terminus && (st.departure >= 0 || st.arrival < 0))) {
                fail(QStringLiteral("stoptimes.order"),
                     QStringLiteral("%1 does not leave its first station and reach its last")
                         .arg(trainName(t)));
                return;
            }
            for (int x : {st.arrival, st.departure}) {
                if (x < 0)
                    continue;
                if (x < previous)
                    fail(QStringLiteral("stoptimes.order"),
                         QStringLiteral("%1 goes back in time at %2")
                             .arg(trainName(t), names[s.seq]));
                previous = x;
            }
            if (st.arrival >= 0 || st.departure >= 0)
                t.stops.push_back(st);
        }
        t.first = t.stops.front().departure;
        t.last = t.stops.back().arrival;
        t.readable = true;
    }

    void checkIndex()
    {
        std::map<QString, std::vector<int>> prefixes;
        for (const TrainInfo& t : trains_)
            prefixes[t.entry.name.left(7)].push_back(t.position);
        std::set<std::pair<int, int>> allowed; // main number, branch number
        for (const formats::ThroughTrain& th : formats::kThroughTrains)
            allowed.insert({th.mainNumber, th.branchNumber});
        for (const auto& [prefix, positions] : prefixes) {
            if (positions.size() == 1)
                continue;
            const TrainInfo* a = trainByPosition(positions[0]);
            const TrainInfo* b = trainByPosition(positions[1]);
            const bool pair = positions.size() == 2 && a->entry.name == b->entry.name &&
                              allowed.count({a->entry.trainNumber, b->entry.trainNumber});
            if (!pair)
                fail(QStringLiteral("index.name"),
                     QStringLiteral("%1 entries share the first 7 characters \"%2\"")
                         .arg(positions.size())
                         .arg(prefix));
        }
        for (const formats::ThroughTrain& th : formats::kThroughTrains) {
            const int m = byNumber_.value(th.mainNumber);
            const int b = byNumber_.value(th.branchNumber);
            if (!m || !b) {
                fail(QStringLiteral("index.through"),
                     QStringLiteral("through train %1/%2 lacks an entry")
                         .arg(th.mainNumber)
                         .arg(th.branchNumber));
                continue;
            }
            const auto& me = entries_[std::size_t(m - 1)];
            const auto& be = entries_[std::size_t(b - 1)];
            if (me.name != be.name || m > b || byPrefix_.value(me.name.left(7)) != m)
                fail(QStringLiteral("index.through"),
                     QStringLiteral("%1 must come first under the name of %2, which it shares")
                         .arg(th.mainNumber)
                         .arg(th.branchNumber));
        }
        for (const TrainInfo& t : trains_) {
            const int code = t.entry.pictureCode;
            const int picture = code / 1000;
            const int guide = std::abs(code % 1000);
            if (!(src_ ? src_->picture(picture) != nullptr
                       : trains::pictureCells().count(picture) > 0))
                fail(QStringLiteral("index.picture"),
                     QStringLiteral("%1: picture code %2 names no cell of the train sheet")
                         .arg(trainName(t))
                         .arg(code));
            if (guide > guideCount_)
                fail(QStringLiteral("index.picture"),
                     QStringLiteral("%1: guide text %2 is beyond cartopic.dat")
                         .arg(trainName(t))
                         .arg(guide));
            const int p = t.entry.patternNumber;
            if (p < 0 || p > kPatterns)
                fail(QStringLiteral("index.pattern"),
                     QStringLiteral("%1: pattern number %2 names no pattern")
                         .arg(trainName(t))
                         .arg(p));
            else if (p > 0 && patternDays(p - 1).empty())
                fail(QStringLiteral("index.pattern"),
                     QStringLiteral("%1: pattern %2 lists no day").arg(trainName(t)).arg(p));
        }
        for (int k = 1; k <= kIndexEntries; ++k) {
            if (entries_[std::size_t(k - 1)].trainNumber != 0)
                continue;
            const auto& rec = stopTimesOf(k);
            for (const QString& x : rec.stopTimes)
                if (x != kNoTimeText) {
                    fail(QStringLiteral("stoptimes.labels"),
                         QStringLiteral("unused entry %1 holds stop times").arg(k));
                    break;
                }
        }
    }

    void checkStationRows()
    {
        QStringList frameNames;
        for (int n = 1; n <= kStations; ++n) {
            Line line;
            int seq;
            stationOfNumber(n, line, seq);
            const QString name = stationsOf(line)[seq];
            const auto frame = mapdata::FrameRecord::read(recordOf(f_.stationFrames, n, 32));
            if (!isBlank(frame.name) && frame.name.trimmed() != name)
                fail(QStringLiteral("station.name"),
                     QStringLiteral("station %1 is %2 in the frames but %3 in the stop labels")
                         .arg(n)
                         .arg(frame.name.trimmed(), name));
            for (Dir dir : {Dir::Down, Dir::Up}) {
                checkBlock(n, line, name, dir, int(formats::firstStationRow(n, dir == Dir::Up)));
            }
        }
        // Every time a train's record shows at a station comes from a row of that station.
        for (const TrainInfo& t : trains_) {
            if (!t.readable)
                continue;
            for (const StopTime& s : t.stops)
                if (!rowFor_.count({t.position, t.station(s)}))
                    fail(QStringLiteral("station.missing"),
                         QStringLiteral("%1 stops at station %2 (%3) but is not in its timetable")
                             .arg(trainName(t))
                             .arg(t.station(s))
                             .arg(stationsOf(t.line)[s.seq]));
        }
    }

    void checkBlock(int n, Line line, const QString& name, Dir dir, int first)
    {
        int used = 0;
        int previousKey = -1;
        bool gap = false;
        static const QByteArray kBlankRow = QByteArray(14, ' ') + QByteArray(4, '\0');
        for (int i = 0; i < kBlockRows; ++i) {
            // Most rows are empty; they need no decoding.
            if (f_.stationRows.mid(qint64(first + i - 1) * 18, 18) == kBlankRow) {
                gap = true;
                continue;
            }
            const auto row = mapdata::TimeRow::read(recordOf(f_.stationRows, first + i, 18));
            if (isBlank(row.name)) {
                gap = true;
                if (row.arrival.isTime() || row.departure.isTime())
                    fail(QStringLiteral("station.rows"),
                         QStringLiteral("station %1 row %2 has times but no name").arg(n).arg(i));
                continue;
            }
            const QString where =
                QStringLiteral("station %1 (%2) %3 row %4 %5")
                    .arg(n)
                    .arg(name, dir == Dir::Down ? QStringLiteral("down") : QStringLiteral("up"))
                    .arg(i)
                    .arg(row.name.trimmed());
            if (row.name.contains(QChar::ReplacementCharacter))
                fail(QStringLiteral("text.encoding"), where + QStringLiteral(" is not Shift-JIS"));
            if (gap)
                fail(QStringLiteral("station.rows"),
                     where + QStringLiteral(" follows a blank row"));
            if (i >= kShownRows)
                fail(QStringLiteral("station.rows"),
                     where + QStringLiteral(" lies beyond the rows the window shows"));
            ++used;
            const int key = (row.departure.isTime() ? row.departure : row.arrival).value();
            if (key < previousKey)
                fail(QStringLiteral("station.order"),
                     where + QStringLiteral(" is out of time order"));
            previousKey = key;
            if (!row.arrival.isTime() && !row.departure.isTime()) {
                fail(QStringLiteral("station.times"), where + QStringLiteral(" has no time"));
                continue;
            }

            // The lookup of a clicked row: name prefix, then the branch renumbering.
            const int k = byPrefix_.value(row.name.left(7));
            if (!k || !entries_[std::size_t(k - 1)].trainNumber) {
                fail(QStringLiteral("station.lookup"), where + QStringLiteral(" opens no train"));
                continue;
            }
            const int number = stationRowNumber(entries_[std::size_t(k - 1)].trainNumber, n);
            const int target = byNumber_.value(number);
            const TrainInfo* t = trainByPosition(target);
            if (!t) {
                fail(QStringLiteral("station.lookup"),
                     where + QStringLiteral(" opens number %1, which no entry holds").arg(number));
                continue;
            }
            if (t->line != line || t->dir != dir) {
                fail(QStringLiteral("station.lookup"),
                     where + QStringLiteral(" opens %1, a train of another line or direction")
                                 .arg(trainName(*t)));
                continue;
            }
            const StationRows rows = stationRows(labelSet(t->line, t->dir), name);
            const StopRows at = stopRows(rows, !row.arrival.isTime(), !row.departure.isTime());
            const auto& rec = stopTimesOf(target);
            int matched = 0;
            bool wrong = false;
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
                fail(QStringLiteral("station.times"),
                     where + QStringLiteral(" does not match the times of %1").arg(trainName(*t)));
                continue;
            }
            rowFor_[{target, n}] = {row.arrival.value(), row.departure.value()};
        }
        r_.fullestBlock = std::max(r_.fullestBlock, used);
    }

    // A point the map holds: inside the map, and not the blank (0, 0) of an unused record.
    bool onMap(int point) const
    {
        if (point < 0 || point >= kMapPoints)
            return false;
        const auto xy = mapdata::MapPoint::read(recordOf(f_.points, point + 1, 4));
        return xy.x >= 0 && xy.y >= 0 && xy.x < mapdata::kMapWidth && xy.y < mapdata::kMapHeight &&
               (xy.x != 0 || xy.y != 0);
    }

    void checkPositions()
    {
        std::map<int, std::vector<std::pair<int, int>>> drawn; // number -> (minute, point)
        for (int m = 0; m < kMapMinutes; ++m) {
            int count = 0;
            std::set<int> numbers;
            for (int e = 0; e < kPositionEntries; ++e) {
                const auto p = mapdata::PositionRecord::read(
                    recordOf(f_.positions, qint64(m) * kPositionEntries + e + 1, 4));
                if (p.trainNumber == mapdata::PositionRecord::kEndOfList)
                    break;
                if (p.trainNumber == mapdata::PositionRecord::kNoTrain)
                    continue;
                ++count;
                const QString at =
                    QStringLiteral("at %1 entry %2").arg(clock(kFirstMinute + m)).arg(e);
                if (!byNumber_.contains(p.trainNumber))
                    fail(QStringLiteral("positions.unknown"),
                         QStringLiteral("train %1 %2 is not in the index")
                             .arg(p.trainNumber)
                             .arg(at));
                if (!numbers.insert(p.trainNumber).second)
                    fail(QStringLiteral("positions.duplicate"),
                         QStringLiteral("train %1 is drawn twice %2").arg(p.trainNumber).arg(at));
                if (!onMap(p.pointIndex))
                    fail(QStringLiteral("positions.point"),
                         QStringLiteral("train %1 %2 stands at point %3, which the map lacks")
                             .arg(p.trainNumber)
                             .arg(at)
                             .arg(p.pointIndex));
                drawn[p.trainNumber].push_back({kFirstMinute + m, p.pointIndex});
            }
            if (count > kMaxTrainsInMinute)
                fail(QStringLiteral("positions.count"),
                     QStringLiteral("%1 trains at %2; only %3 can be clicked")
                         .arg(count)
                         .arg(clock(kFirstMinute + m))
                         .arg(kMaxTrainsInMinute));
            if (count > r_.busiestCount) {
                r_.busiestCount = count;
                r_.busiestMinute = kFirstMinute + m;
            }
        }

        std::map<std::pair<int, int>, std::set<int>> stationPoints; // (station, dir) -> points
        for (const TrainInfo& t : trains_) {
            if (!t.readable)
                continue;
            const auto& minutes = drawn[t.entry.trainNumber];
            const int from = std::max(t.first, kFirstMinute);
            const int to = std::min(t.last, kFirstMinute + kMapMinutes - 1);
            bool span = int(minutes.size()) == std::max(0, to - from + 1);
            for (std::size_t i = 0; span && i < minutes.size(); ++i)
                span = minutes[i].first == from + int(i);
            if (!span) {
                fail(QStringLiteral("positions.span"),
                     QStringLiteral("%1 runs %2–%3 but is drawn in %4 minutes")
                         .arg(trainName(t), clock(t.first), clock(t.last))
                         .arg(minutes.size()));
                continue;
            }
            for (const StopTime& s : t.stops) {
                // A stop's arrival at a station without an arrival label comes from its row.
                int arrival = s.arrival;
                const auto row = rowFor_.find({t.position, t.station(s)});
                if (arrival < 0 && row != rowFor_.end() && row->second.first)
                    arrival = row->second.first;
                const int standFrom = arrival >= 0 ? arrival : s.departure;
                const int standTo = s.departure >= 0 ? s.departure : arrival;
                for (int m = std::max(standFrom, from); m <= std::min(standTo, to); ++m)
                    stationPoints[{t.station(s), int(t.dir)}].insert(
                        minutes[std::size_t(m - from)].second);
            }
        }
        for (const auto& [key, points] : stationPoints) {
            const QString where = QStringLiteral("station %1 %2")
                                      .arg(key.first)
                                      .arg(key.second == int(Dir::Down) ? QStringLiteral("down")
                                                                        : QStringLiteral("up"));
            if (points.size() > 1)
                fail(
                    QStringLiteral("positions.station"),
                    where +
                        QStringLiteral(": trains stand at %1 different points").arg(points.size()));
        }
    }

    // portjikk.dat's shape; its flights against the airports' distances and hours are checked by
    // checkFlights (flightcheck.h), which reads the airport tables of the source folder.
    void checkFlights()
    {
        if (!f_.flights.isEmpty() && f_.flights.size() % mapdata::TimeRow::kLength != 0)
            fail(QStringLiteral("files.size"), QStringLiteral("%1 is not a whole number of rows")
                                                   .arg(mapdata::kFlightTimetableFile));
    }

    QString typeOf(const TrainInfo& t) const
    {
        QString type = t.entry.name.trimmed();
        const qsizetype digit =
            std::find_if(type.begin(), type.end(), [](QChar c) { return c.isDigit(); }) -
            type.begin();
        type.truncate(digit);
        const TrainPicture* cell = src_ ? src_->picture(t.entry.pictureCode / 1000) : nullptr;
        if (cell)
            type += QStringLiteral(" (%1)").arg(cell->series);
        return type;
    }

    void addJourney(const QString& type, const QString& route, int minutes, const QString& name)
    {
        for (JourneySpan& j : r_.journeys)
            if (j.type == type && j.route == route) {
                ++j.trains;
                if (minutes < j.fastest) {
                    j.fastest = minutes;
                    j.fastestName = name;
                }
                if (minutes > j.slowest) {
                    j.slowest = minutes;
                    j.slowestName = name;
                }
                return;
            }
        r_.journeys.push_back({type, route, 1, minutes, minutes, name, name});
    }

    void journeyBetween(const TrainInfo& t, const QString& a, const QString& b)
    {
        const QStringList& names = stationsOf(t.line);
        const int sa = int(names.indexOf(a));
        const int sb = int(names.indexOf(b));
        const int from = t.dir == Dir::Down ? sa : sb;
        const int to = t.dir == Dir::Down ? sb : sa;
        const int start = t.startAt(from);
        const int end = t.endAt(to);
        if (start >= 0 && end >= 0)
            addJourney(typeOf(t), a + QStringLiteral("–") + b, end - start, t.entry.name.trimmed());
    }

    // A branch train together with the main-line train it runs with: the same name, or the
    // train that reaches (leaves) the junction last before (first after) it.
    void throughJourney(const TrainInfo& branch)
    {
        const QString junction = stationsOf(branch.line).front();
        const int jseq = int(stationsOf(Line::Tohoku).indexOf(junction));
        const TrainInfo* best = nullptr;
        int bestGap = 16;
        for (const TrainInfo& m : trains_) {
            if (!m.readable || m.line != Line::Tohoku || m.dir != branch.dir)
                continue;
            int gap = 99;
            if (m.entry.name == branch.entry.name)
                gap = 0;
            else if (branch.dir == Dir::Down && m.endAt(jseq) >= 0)
                gap = branch.first - m.endAt(jseq);
            else if (branch.dir == Dir::Up && m.startAt(jseq) >= 0)
                gap = m.startAt(jseq) - branch.last;
            if (gap >= 0 && gap < bestGap) {
                best = &m;
                bestGap = gap;
            }
        }
        if (!best)
            return;
        const int start = branch.dir == Dir::Down ? best->startAt(0) : branch.first;
        const int end = branch.dir == Dir::Down ? branch.last : best->endAt(0);
        if (start >= 0 && end >= 0)
            addJourney(typeOf(branch), QStringLiteral("東京–") + stationsOf(branch.line).back(),
                       end - start, branch.entry.name.trimmed());
    }

    void summarise()
    {
        r_.firstDeparture = 24 * 60;
        for (const TrainInfo& t : trains_) {
            const QString label = lineLabel(t.line);
            ++(t.entry.patternNumber ? r_.extraTrains : r_.regularTrains)[label];
            auto& [daily, someDays] = r_.trainsByService[label][typeName(t)];
            ++(t.entry.patternNumber ? someDays : daily);
            if (!t.readable)
                continue;
            r_.firstDeparture = std::min(r_.firstDeparture, t.first);
            r_.lastArrival = std::max(r_.lastArrival, t.last);
            const QStringList& s = stationsOf(t.line);
            if (t.dir == Dir::Down && t.stops.front().seq == 0 &&
                s.front() == QStringLiteral("東京")) {
                auto& [first, last] = r_.firstLastFromTokyo[lineLabel(t.line)];
                first = first ? std::min(first, t.first) : t.first;
                last = std::max(last, t.first);
            }
            journeyBetween(t, s.front(), s.back());
            if (t.line == Line::TokaidoSanyo) {
                journeyBetween(t, QStringLiteral("東京"), QStringLiteral("新大阪"));
                journeyBetween(t, QStringLiteral("新大阪"), QStringLiteral("博多"));
            }
            if (t.line == Line::Tohoku)
                journeyBetween(t, QStringLiteral("東京"), QStringLiteral("仙台"));
            if (t.line == Line::Yamagata || t.line == Line::Akita)
                throughJourney(t);
        }
        departureGroups();
        std::sort(r_.journeys.begin(), r_.journeys.end(),
                  [](const JourneySpan& a, const JourneySpan& b) {
                      return std::tie(a.route, a.type) < std::tie(b.route, b.type);
                  });
    }

    // The daily trains grouped by type, origin and terminus, the groups in travel order: the
    // こだま and ひかり of 東海道・山陽, then every type of 東北 and 上越. The branch lines' parts
    // leave when their main-line train brings them, so they show no pattern of their own.
    void departureGroups()
    {
        // line, direction, origin and terminus counted along the direction of travel, type
        using Key = std::tuple<int, int, int, int, QString>;
        auto lineOrder = [](Line line) {
            return line == Line::TokaidoSanyo ? 0 : line == Line::Tohoku ? 1 : 2;
        };
        std::map<Key, GroupDepartures> groups;
        for (const TrainInfo& t : trains_) {
            const QString type = typeName(t);
            if (!t.readable || t.entry.patternNumber || t.line == Line::Yamagata ||
                t.line == Line::Akita ||
                (t.line == Line::TokaidoSanyo && type != QStringLiteral("こだま") &&
                 type != QStringLiteral("ひかり")))
                continue;
            const int from = t.stops.front().seq;
            const int to = t.stops.back().seq;
            const bool down = t.dir == Dir::Down;
            GroupDepartures& g = groups[{lineOrder(t.line), down ? 0 : 1, down ? from : -from,
                                         down ? -to : to, type}];
            const QStringList& names = stationsOf(t.line);
            g.group = type + QLatin1Char(' ') + names[from] + QStringLiteral("→") + names[to];
            g.minutes.push_back(t.first);
        }
        for (auto& [key, g] : groups) {
            std::sort(g.minutes.begin(), g.minutes.end());
            r_.departures.push_back(std::move(g));
        }
    }

    // The edition: every name in service all season, every picture's stock in service and
    // running where the train runs.
    void checkEdition()
    {
        const QDate first = src_->edition.first;
        const QDate last = src_->edition.last;
        if (first != formats::seasonFirst() || last != formats::seasonLast())
            fail(QStringLiteral("edition.season"),
                 QStringLiteral("the tables give the season %1 to %2, the program was built for "
                                "%3 to %4")
                     .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate),
                          formats::seasonFirst().toString(Qt::ISODate),
                          formats::seasonLast().toString(Qt::ISODate)));
        for (const TrainInfo& t : trains_) {
            const TrainPicture* p = src_->picture(t.entry.pictureCode / 1000);
            if (!p || p->inService > first)
                fail(QStringLiteral("edition.stock"),
                     QStringLiteral("%1: picture %2 shows stock not in service on %3")
                         .arg(trainName(t))
                         .arg(t.entry.pictureCode / 1000)
                         .arg(first.toString(Qt::ISODate)));
            else
                for (const StopTime& s : t.stops)
                    if (!inSections(t.line, s.seq, p->sections)) {
                        fail(QStringLiteral("edition.stock"),
                             QStringLiteral("%1: %2 did not run to %3 that season")
                                 .arg(trainName(t), p->series, stationsOf(t.line)[s.seq]));
                        break;
                    }
            QString name = t.entry.name.trimmed();
            name.truncate(
                std::find_if(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }) -
                name.begin());
            const TrainType* type = nullptr;
            for (const TrainType& tt : src_->types)
                for (const RollingStock& rs : src_->stock)
                    if (tt.line == t.line && rs.namePrefix + tt.name == name)
                        type = &tt;
            if (!type || type->inService > first ||
                (type->lastDay.isValid() && type->lastDay < last))
                fail(QStringLiteral("edition.name"),
                     QStringLiteral("%1: no train ran as %2 all season").arg(trainName(t), name));
        }
    }

    // Every train leaves its origin close to its row's minute.
    void checkPattern()
    {
        // Train number -> minute at the origin and how far the train's type may leave off it.
        std::map<int, std::pair<int, int>> planned;
        for (const PlannedDeparture& d : plannedDepartures(*src_))
            planned[d.trainNumber] = {d.minute,
                                      src_->type(d.service->type, d.service->line).maxShift};
        OffPattern& off = r_.offPattern;
        for (const TrainInfo& t : trains_) {
            const auto it = planned.find(t.entry.trainNumber);
            if (!t.readable || it == planned.end())
                continue;
            const auto [minute, most] = it->second;
            const int by = std::abs(t.first - minute);
            ++off.trains;
            int& typeMost = off.mostByType[typeName(t)];
            typeMost = std::max(typeMost, by);
            off.overFive += by > 5;
            off.overTen += by > 10;
            if (by > off.most) {
                off.most = by;
                off.mostName = t.entry.name.trimmed();
            }
            if (by > most)
                fail(QStringLiteral("pattern.departure"),
                     QStringLiteral("%1 leaves %2 at %3, %4 minutes off its planned %5")
                         .arg(t.entry.name.trimmed(), stationsOf(t.line)[t.stops.front().seq],
                              clock(t.first))
                         .arg(by)
                         .arg(clock(minute)));
        }
    }

    // A stop with the arrival its station's row gives where its own record has no arrival row.
    StopTime withRow(const TrainInfo& t, StopTime s) const
    {
        const auto row = rowFor_.find({t.position, t.station(s)});
        if (s.arrival < 0 && row != rowFor_.end() && row->second.first)
            s.arrival = row->second.first;
        return s;
    }

    // Stands at intermediate stops: none longer than kLongestStand, few of kLongStand or more.
    void checkStands()
    {
        StopStats all;
        for (const TrainInfo& t : trains_) {
            if (!t.readable)
                continue;
            StopStats& line = r_.stands[lineLabel(t.line)];
            for (std::size_t i = 1; i + 1 < t.stops.size(); ++i) {
                const StopTime s = withRow(t, t.stops[i]);
                if (s.arrival < 0 || s.departure < 0)
                    continue;
                const int stand = s.departure - s.arrival;
                const QString at = QStringLiteral("%1 at %2")
                                       .arg(t.entry.name.trimmed(), stationsOf(t.line)[s.seq]);
                for (StopStats* x : {&line, &all}) {
                    ++x->stops;
                    x->longStops += stand >= kLongStand;
                    if (stand > x->longest) {
                        x->longest = stand;
                        x->longestAt = at;
                    }
                }
                if (stand > kLongestStand)
                    fail(QStringLiteral("waits.long"),
                         QStringLiteral("%1 stands %2 minutes").arg(at).arg(stand));
            }
        }
        if (all.stops && all.longStops * 100 > all.stops * kLongStandPercent)
            fail(QStringLiteral("waits.share"),
                 QStringLiteral("%1 of %2 stops last %3 minutes or more, over %4 %")
                     .arg(all.longStops)
                     .arg(all.stops)
                     .arg(kLongStand)
                     .arg(kLongStandPercent));
        for (const JourneySpan& j : r_.journeys)
            if (j.route == QStringLiteral("東京–新大阪") &&
                j.type.startsWith(QStringLiteral("こだま")) &&
                (j.slowest > kSlowestKodamaMost || j.slowest < kSlowestKodamaLeast))
                fail(QStringLiteral("waits.kodama"),
                     QStringLiteral("%1 takes %2 from 東京 to 新大阪, not %3 to %4")
                         .arg(j.slowestName, duration(j.slowest), duration(kSlowestKodamaLeast),
                              duration(kSlowestKodamaMost)));
    }

    // Platforms and passing: at no minute more trains stand at a station in one direction than
    // it has platform tracks; a train passes another only where the station lets it by, and
    // never one of its own service.
    void checkTracks()
    {
        std::map<const StationTrack*, std::map<int, QStringList>> standing;
        // Arrivals where a record has none come from the station rows.
        std::vector<TrainInfo> filled;
        for (const TrainInfo& t : trains_)
            if (t.readable) {
                filled.push_back(t);
                for (StopTime& s : filled.back().stops)
                    s = withRow(t, s);
            }
        std::map<std::pair<int, int>, std::vector<const TrainInfo*>> byLine; // line, dir
        for (const TrainInfo& t : filled) {
            byLine[{int(t.line), int(t.dir)}].push_back(&t);
            for (std::size_t i = 0; i < t.stops.size(); ++i) {
                const StopTime& s = t.stops[i];
                const StationTrack* k = src_->track(t.line, stationsOf(t.line)[s.seq], t.dir);
                if (!k)
                    continue;
                const int from = i == 0 ? s.departure : s.arrival;
                const int to = i + 1 == t.stops.size() ? s.arrival : s.departure;
                for (int m = from; m <= to; ++m)
                    standing[k][m].push_back(t.entry.name.trimmed());
            }
        }
        for (const auto& [track, minutes] : standing)
            for (const auto& [m, names] : minutes)
                if (names.size() > track->platforms) {
                    fail(QStringLiteral("tracks.platforms"),
                         QStringLiteral("%1 trains stand at %2 (%3) at %4, which has %5 platform "
                                        "tracks: %6")
                             .arg(names.size())
                             .arg(track->station,
                                  track->dir == Dir::Down ? QStringLiteral("down")
                                                          : QStringLiteral("up"),
                                  clock(m))
                             .arg(track->platforms)
                             .arg(names.join(QStringLiteral(", "))));
                    break;
                }
        for (const auto& [key, trains] : byLine)
            for (const TrainInfo* a : trains)
                for (const TrainInfo* b : trains)
                    if (a != b)
                        checkOvertake(*a, *b);
    }

    // Where b leaves a station both stop at after a and reaches the next one both stop at
    // before it, b has passed a at a stop of a between them.
    void checkOvertake(const TrainInfo& a, const TrainInfo& b)
    {
        auto stopOf = [](const TrainInfo& t, int seq) -> const StopTime* {
            for (const StopTime& s : t.stops)
                if (s.seq == seq)
                    return &s;
            return nullptr;
        };

        const StopTime* previous = nullptr;
        for (const StopTime& s : a.stops) {
            const StopTime* other = stopOf(b, s.seq);
            if (!other)
                continue;
            // Both stand here, b coming in after a and going out before it.
            if (s.arrival >= 0 && s.departure >= 0 && other->arrival > s.arrival &&
                other->departure >= 0 && other->departure < s.departure)
                passedAt(a, b, s);
            if (previous && previous->departure >= 0 && s.arrival >= 0) {
                const StopTime* otherPrevious = stopOf(b, previous->seq);
                if (otherPrevious->departure > previous->departure && other->arrival >= 0 &&
                    other->arrival < s.arrival)
                    overtaken(a, b, previous->seq, s.seq);
            }
            previous = &s;
        }
    }

    // b passed a while both stood at one stop: a second platform track let b by.
    void passedAt(const TrainInfo& a, const TrainInfo& b, const StopTime& at)
    {
        const QString station = stationsOf(a.line)[at.seq];
        const QString names =
            QStringLiteral("%1 passes %2").arg(b.entry.name.trimmed(), a.entry.name.trimmed());
        const StationTrack* k = src_->track(a.line, station, a.dir);
        if (k && k->platforms < 2)
            fail(QStringLiteral("tracks.overtake"),
                 names +
                     QStringLiteral(" at %1, where both stand at one platform track").arg(station));
        if (typeName(a) == typeName(b) && !skipsAStopOf(b, a))
            fail(QStringLiteral("tracks.overtake"),
                 names + QStringLiteral(" at %1: one service never passes itself").arg(station));
    }

    // Whether b runs past a station where a stops, on the stretch both run.
    static bool skipsAStopOf(const TrainInfo& b, const TrainInfo& a)
    {
        const int lo = std::max(std::min(a.stops.front().seq, a.stops.back().seq),
                                std::min(b.stops.front().seq, b.stops.back().seq));
        const int hi = std::min(std::max(a.stops.front().seq, a.stops.back().seq),
                                std::max(b.stops.front().seq, b.stops.back().seq));
        for (const StopTime& s : a.stops)
            if (s.seq > lo && s.seq < hi &&
                std::none_of(b.stops.begin(), b.stops.end(),
                             [&](const StopTime& x) { return x.seq == s.seq; }))
                return true;
        return false;
    }

    void overtaken(const TrainInfo& a, const TrainInfo& b, int fromSeq, int toSeq)
    {
        // The stop of a between the two where it stood longest is where b went by.
        const StopTime* at = nullptr;
        for (const StopTime& s : a.stops) {
            const bool between = a.dir == Dir::Down ? s.seq > fromSeq && s.seq < toSeq
                                                    : s.seq < fromSeq && s.seq > toSeq;
            if (!between)
                continue;
            if (!at || s.departure - s.arrival > at->departure - at->arrival)
                at = &s;
        }
        const QString names =
            QStringLiteral("%1 passes %2").arg(b.entry.name.trimmed(), a.entry.name.trimmed());
        if (!at) {
            fail(QStringLiteral("tracks.overtake"), names + QStringLiteral(" between stations"));
            return;
        }
        const QString station = stationsOf(a.line)[at->seq];
        const StationTrack* k = src_->track(a.line, station, a.dir);
        if (k && !k->passing())
            fail(QStringLiteral("tracks.overtake"),
                 names + QStringLiteral(" at %1, where there is no room to pass").arg(station));
        // One service: the same type, and b stops wherever a does on the stretch both run.
        if (typeName(a) == typeName(b) && !skipsAStopOf(b, a))
            fail(QStringLiteral("tracks.overtake"),
                 names + QStringLiteral(" at %1: one service never passes itself").arg(station));
    }

    static QString typeName(const TrainInfo& t)
    {
        QString name = t.entry.name.trimmed();
        name.truncate(std::find_if(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }) -
                      name.begin());
        return name;
    }

    const AppFiles& f_;
    const Sources* src_;
    Report& r_;
    std::vector<mapdata::TrainIndexEntry> entries_; // position k at k - 1
    std::vector<TrainInfo> trains_;                 // used entries
    std::map<int, int> trainAt_;                    // position -> trains_ index
    QHash<QString, int> byPrefix_;                  // first position with a 7-character prefix
    QHash<int, int> byNumber_;                      // first position with a number
    std::map<std::pair<int, int>, std::pair<int, int>> rowFor_; // (position, station) -> arr, dep
    std::vector<mapdata::StopTimesRecord> stopTimes_;
    int guideCount_ = 0;
};

} // namespace

AppFiles AppFiles::load(const QString& dir)
{
    AppFiles files;
    auto read = [&](const QString& name, QByteArray& into, bool required) {
        QFile f(QDir(dir).filePath(name));
        if (f.open(QIODevice::ReadOnly))
            into = f.readAll();
        else if (required)
            files.missing.push_back(name);
    };
    read(mapdata::kPositionFile, files.positions, true);
    read(mapdata::kStationTimetableFile, files.stationRows, true);
    read(mapdata::kTrainIndexFile, files.index, true);
    read(mapdata::kStopTimesFile, files.stopTimes, true);
    read(mapdata::kGuideTextFile, files.guides, true);
    read(mapdata::kCalendarPatternFile, files.patterns, true);
    read(mapdata::kPointFile, files.points, true);
    read(mapdata::kStationFrameFile, files.stationFrames, true);
    read(mapdata::kFlightTimetableFile, files.flights, false);
    return files;
}

int Report::count(const QString& rule) const
{
    return int(std::count_if(violations.begin(), violations.end(),
                             [&](const Violation& v) { return v.rule == rule; }));
}

const JourneySpan* Report::journey(const QString& type, const QString& route) const
{
    for (const JourneySpan& j : journeys)
        if (j.type == type && j.route == route)
            return &j;
    return nullptr;
}

QStringList Report::summary() const
{
    QStringList out;
    out << QStringLiteral("Trains per day:");
    for (const auto& [line, n] : regularTrains)
        out << QStringLiteral("  %1: %2 every day, %3 on some days only")
                   .arg(line)
                   .arg(n)
                   .arg(extraTrains.count(line) ? extraTrains.at(line) : 0);
    for (const auto& [line, services] : trainsByService) {
        QStringList parts;
        for (const auto& [service, n] : services)
            parts << (n.second
                          ? QStringLiteral("%1 %2 + %3").arg(service).arg(n.first).arg(n.second)
                          : QStringLiteral("%1 %2").arg(service).arg(n.first));
        out << QStringLiteral("  %1 by service (every day + some days): %2")
                   .arg(line, parts.join(QStringLiteral(", ")));
    }
    out << QStringLiteral("Journey times (fastest / slowest):");
    for (const JourneySpan& j : journeys)
        out << QStringLiteral("  %1 %2, %3 trains: %4 %5 / %6 %7")
                   .arg(j.route, j.type)
                   .arg(j.trains)
                   .arg(duration(j.fastest), j.fastestName, duration(j.slowest), j.slowestName);
    out << QStringLiteral("Fastest journeys beside summer 1997's:");
    for (const Timing& t : kTimings1997)
        if (const JourneySpan* j = journey(QString::fromUtf8(t.type), QString::fromUtf8(t.route)))
            out << QStringLiteral("  %1 %2: %3 %4 (1997: %5%6)")
                       .arg(QString::fromUtf8(t.route), QString::fromUtf8(t.type),
                            duration(j->fastest), j->fastestName,
                            t.about ? QStringLiteral("about ") : QString(), duration(t.minutes));
    out << QStringLiteral("First and last departures from 東京:");
    for (const auto& [line, times] : firstLastFromTokyo)
        out << QStringLiteral("  %1: %2 / %3").arg(line, clock(times.first), clock(times.second));
    out << QStringLiteral("Stands at intermediate stops (longest; share of 10 minutes or more):");
    for (const auto& [line, st] : stands)
        out << QStringLiteral("  %1: %2 stops, longest %3 min (%4), %5 of 10 min or more (%6 %)")
                   .arg(line)
                   .arg(st.stops)
                   .arg(st.longest)
                   .arg(st.longestAt)
                   .arg(st.longStops)
                   .arg(st.stops ? 100.0 * st.longStops / st.stops : 0.0, 0, 'f', 2);
    for (const JourneySpan& j : journeys)
        if (j.route == QStringLiteral("東京–新大阪") && j.type.startsWith(QStringLiteral("こだま")))
            out << QStringLiteral("Slowest %1 東京–新大阪: %2 %3")
                       .arg(j.type, duration(j.slowest), j.slowestName);
    if (offPattern.trains)
        out << QStringLiteral("Departures off the planned minute at the origin: %1 trains, at most "
                              "%2 min (%3), %4 more than 5 min, %5 more than 10 min")
                   .arg(offPattern.trains)
                   .arg(offPattern.most)
                   .arg(offPattern.mostName.isEmpty() ? QStringLiteral("-") : offPattern.mostName)
                   .arg(offPattern.overFive)
                   .arg(offPattern.overTen);
    if (!offPattern.mostByType.empty()) {
        QStringList parts;
        for (const auto& [type, most] : offPattern.mostByType)
            parts << QStringLiteral("%1 %2").arg(type).arg(most);
        out << QStringLiteral("  at most by service (min): %1")
                   .arg(parts.join(QStringLiteral(", ")));
    }
    out << QStringLiteral(
        "Daily departures from their origin (東海道・山陽 こだま and ひかり, 東北, "
        "上越; minutes past the hour, most used first):");
    for (const GroupDepartures& g : departures) {
        QStringList times;
        std::map<int, int> byMinute;
        for (int m : g.minutes) {
            times << clock(m);
            ++byMinute[m % 60];
        }
        std::vector<std::pair<int, int>> counts(byMinute.begin(), byMinute.end());
        std::stable_sort(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        QStringList minutes;
        for (const auto& [minute, n] : counts)
            minutes << QStringLiteral(":%1 ×%2").arg(minute, 2, 10, QLatin1Char('0')).arg(n);
        out << QStringLiteral("  %1: %2 (%3)")
                   .arg(g.group, times.join(QLatin1Char(' ')), minutes.join(QStringLiteral(", ")));
    }
    out << QStringLiteral("Busiest minute: %1 with %2 trains")
               .arg(clock(busiestMinute))
               .arg(busiestCount);
    out << QStringLiteral("Fullest station block: %1 rows").arg(fullestBlock);
    out << QStringLiteral("First departure %1, last arrival %2")
               .arg(clock(firstDeparture), clock(lastArrival));
    return out;
}

Report check(const AppFiles& files, const Sources* sources)
{
    Report report;
    Checker(files, sources, report).run();
    return report;
}

} // namespace datacheck
