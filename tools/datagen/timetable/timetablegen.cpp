// The timetable generator: plans the day's trains from the source tables and writes the train
// index, stop times, station timetables, positions per minute, guide texts and running days.
#include "tools/datagen/common/editioncalendar.h"
#include "tools/datagen/common/failure.h"
#include "tools/datagen/common/generators.h"
#include "tools/datagen/timetable/labelrows.h"
#include "tools/datagen/timetable/planner.h"

#include "formats/records.h"
#include "mapdata/fixedtext.h"
#include "mapdata/mapgeometry.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>

namespace datagen {

namespace {

using namespace tt;
using mapdata::RecordBuffer;

using formats::kCalendarPatterns;
using formats::kDaySlots;
using formats::kFirstMapMinute;
using formats::kHitBoxesTested;
using formats::kMapMinutes;
using formats::kSlotEntries;
using formats::kStationRowsShown;
using formats::kTrainIndexEntries;

// Sort key of a line for the train index: the five named lines get 0 to 4, and the final return
// gives 5 to any value the switch does not name, which puts it last.
int lineOrder(Line l)
{
    switch (l) {
    case Line::TokaidoSanyo: return 0;
    case Line::Tohoku: return 1;
    case Line::Joetsu: return 2;
    case Line::Yamagata: return 3;
    case Line::Akita: return 4;
    }
    return 5;
}

// Numbers, names and the order of the index, so that the station row lookup finds every train.
void checkIdentities(const std::vector<Train>& trains)
{
    // byNumber only catches numbers used twice; byPrefix keeps just the first train seen for each
    // 7-character prefix, and every later train with that prefix is checked against it.
    QHash<int, const Train*> byNumber;
    QHash<QString, const Train*> byPrefix;
    for (const Train& t : trains) {
        // A train's number alone must decode to its own line and direction, because the label set
        // used for its stop rows is found from the number.
        if (labelLineOf(t.number) != t.line || labelDirOf(t.number) != t.dir)
            fail(QStringLiteral("%1: number %2 does not select the labels of its line and "
                                "direction")
                     .arg(t.name)
                     .arg(t.number));
        if (byNumber.contains(t.number))
            fail(QStringLiteral("number %1 is used twice").arg(t.number));
        byNumber.insert(t.number, &t);
        // The limit counts Shift JIS bytes, not characters: seven double-byte characters already
        // make 14 bytes.
        if (mapdata::shiftJisLength(t.name) > 14)
            fail(QStringLiteral("%1 is longer than 14 bytes").arg(t.name));
        // left(7) returns the whole name when it is shorter than 7 characters, so short names are
        // compared whole.
        const QString prefix = t.name.left(7);
        if (const Train* other = byPrefix.value(prefix)) {
            // Only the two parts of a through train that the station row lookup renumbers may
            // share a name: a row of the branch line then still opens the branch part.
            const bool through =
                other->name == t.name && other->line == Line::Tohoku &&
                stationRowNumber(other->number, firstStationNumber(t.line)) == t.number;
            if (!through)
                fail(QStringLiteral("%1 (%2) and %3 (%4) agree in their first 7 characters; only "
                                    "the nine renumbered through trains may")
                         .arg(other->name)
                         .arg(other->number)
                         .arg(t.name)
                         .arg(t.number));
        } else {
            byPrefix.insert(prefix, &t);
        }
    }
}

// True only when every call's station lies in one of the sections; a train with no calls passes,
// because all_of holds on an empty range.
bool runsIn(const Train& t, const std::vector<Section>& sections)
{
    return std::all_of(t.calls.begin(), t.calls.end(),
                       [&](const Call& c) { return inSections(t.line, c.seq, sections); });
}

// Every train's name and rolling stock were in service, where it runs, on every day of the season.
void checkEdition(const Sources& src, const std::vector<Train>& trains)
{
    for (const Train& t : trains) {
        const TrainType& type = src.type(t.type, t.line);
        // The type must have started by the season's first day, and a type that has a last day
        // must not end before the season's last day.
        if (type.inService > src.edition.first ||
            (type.lastDay.isValid() && type.lastDay < src.edition.last))
            fail(QStringLiteral("%1: the name %2 did not run all season").arg(t.name, t.type));
        // The picture is found through the stock's picture number. A missing picture fails, as do
        // stock that entered service after the season's first day and a train that calls anywhere
        // outside the picture's sections.
        const TrainPicture* p = src.picture(src.stockById(t.stock).picture);
        if (!p || p->inService > src.edition.first || !runsIn(t, p->sections))
            fail(QStringLiteral("%1: its stock %2 did not run there that season")
                     .arg(t.name, t.stock));
    }
}

// The waits a rider of 1997 would accept: at most 1 % of the stops between a train's first and
// last station 10 minutes or longer (none over 12: the planner keeps to that), and the slowest
// こだま 東京–新大阪 within 3:55 to 4:20.
void checkWaits(const std::vector<Train>& trains)
{
    int stops = 0;
    int longStops = 0;
    int slowestKodama = 0;
    for (const Train& t : trains) {
        // The loop leaves out the first and last call and counts only calls where the train stops,
        // so a train with fewer than three calls adds nothing.
        for (std::size_t i = 1; i + 1 < t.calls.size(); ++i)
            if (t.calls[i].stops) {
                ++stops;
                // The bool adds 0 or 1. The 1e-6 margin lets a wait computed as 9.9999999 minutes
                // count as 10.
                longStops += t.calls[i].departure - t.calls[i].arrival >= 10 - 1e-6;
            }
        // One test per direction, from the line's first station to 新大阪 and back. Only the longest
        // whole-run time, rounded to minutes, is kept.
        if (t.type == QStringLiteral("こだま") && t.calls.front().seq == 0 &&
            stationsOf(t.line)[t.calls.back().seq] == QStringLiteral("新大阪"))
            slowestKodama = std::max(slowestKodama, int(std::lround(t.lastTime() - t.firstTime())));
        if (t.type == QStringLiteral("こだま") && t.calls.back().seq == 0 &&
            stationsOf(t.line)[t.calls.front().seq] == QStringLiteral("新大阪"))
            slowestKodama = std::max(slowestKodama, int(std::lround(t.lastTime() - t.firstTime())));
    }
    // Compares without dividing: 11 long waits out of 1000 stops gives 1100 > 1000 and fails,
    // while 10 gives exactly 1 % and passes.
    if (longStops * 100 > stops)
        fail(QStringLiteral("%1 of %2 stops last 10 minutes or more").arg(longStops).arg(stops));
    // 4:20 is 260 minutes and 3:55 is 235. A value of 0 means no such こだま was found, and that is
    // not an error.
    if (slowestKodama > 4 * 60 + 20 || (slowestKodama > 0 && slowestKodama < 3 * 60 + 55))
        fail(QStringLiteral("the slowest こだま 東京–新大阪 takes %1 minutes").arg(slowestKodama));
}

// train points into the trains vector of generateTimetable, so that vector must stay unchanged
// while entries are used. pattern is 0 for a train without an extra calendar.
struct IndexEntry {
    const Train* train;
    int pictureCode;
    int pattern;
};

// Pattern numbers of the extra trains' calendars: running days from 1, days without service
// from 301.
std::map<QString, int> assignPatterns(const Sources& src, const std::vector<Train>& trains,
                                      RecordBuffer& patterns)
{
    std::map<QString, int> out;
    int nextRun = 1;
    int nextOff = 301;
    for (const Train& t : trains) {
        // Each calendar gets its number once, in the order its first train appears in the sorted
        // list.
        if (t.calendar.isEmpty() || out.count(t.calendar))
            continue;
        const ExtraCalendar& c = src.calendar(t.calendar);
        // Running and off calendars draw from two separate counters, so the two kinds fill
        // separate ranges.
        const int p = c.running ? nextRun++ : nextOff++;
        // The test runs after the counter has moved on. A running number over 300 would reach the
        // off range, and an off number is bounded only by kCalendarPatterns.
        if ((c.running && p > 300) || p > kCalendarPatterns)
            fail(QStringLiteral("too many calendars of one kind"));
        if (c.days.empty() || int(c.days.size()) > kDaySlots)
            fail(QStringLiteral("calendar %1 must list 1 to 50 days").arg(c.name));
        // Pattern p owns kDaySlots consecutive records starting at record (p - 1) * kDaySlots + 1.
        // For example, day j = 0 of pattern 2 goes to record kDaySlots + 1. Slots after the last
        // listed day are left as the buffer had them.
        for (std::size_t j = 0; j < c.days.size(); ++j)
            patterns.setInt16((p - 1) * kDaySlots + qint64(j) + 1, 0, qint16(c.days[j]));
        out[t.calendar] = p;
    }
    return out;
}

mapdata::StopTimesRecord stopTimes(const Train& t)
{
    mapdata::StopTimesRecord rec;
    // Right-justified to 5 characters: train 123 becomes "  123". rightJustified does not cut
    // longer text.
    rec.head = QString::number(t.number).rightJustified(5, QLatin1Char(' '));
    const LabelSet& set = labelSet(t.line, t.dir);
    const QStringList& names = stationsOf(t.line);
    for (std::size_t i = 0; i < t.calls.size(); ++i) {
        const Call& c = t.calls[i];
        // A row of -1 means the label set has no such row for this station, and that row is then
        // skipped.
        const StationRows rows = stationRows(set, names[c.seq]);
        // At a station the train passes, both of its rows are marked as passed, whichever of them
        // exist.
        if (!c.stops) {
            for (int r : {rows.arrival, rows.departure})
                if (r >= 0)
                    rec.stopTimes[std::size_t(r)] = mapdata::StopTimesRecord::kPassed;
            continue;
        }
        // stopRows decides which of the two rows the origin and the terminus fill. Times are
        // rounded to the nearest minute.
        const StopRows at = stopRows(rows, i == 0, i + 1 == t.calls.size());
        if (at.arrival >= 0)
            rec.stopTimes[std::size_t(at.arrival)] = timeText(int(std::lround(c.arrival)));
        if (at.departure >= 0)
            rec.stopTimes[std::size_t(at.departure)] = timeText(int(std::lround(c.departure)));
    }
    return rec;
}

void writeStationTimetables(const std::vector<IndexEntry>& entries, RecordBuffer& out)
{
    struct Row {
        mapdata::TimeRow row;
        int key;
    };
    // Keyed by the first record of each station's block, so the blocks are written in record
    // order.
    std::map<int, std::vector<Row>> blocks; // first record of the block
    for (const IndexEntry& e : entries) {
        const Train& t = *e.train;
        for (std::size_t i = 0; i < t.calls.size(); ++i) {
            const Call& c = t.calls[i];
            if (!c.stops)
                continue;
            mapdata::TimeRow row;
            row.name = t.name;
            // The origin's arrival and the terminus's departure are written as minute 0. The sort
            // key is the departure when it is a time, otherwise the arrival, so a terminating
            // train sorts by its arrival.
            row.arrival = formats::MinuteOfDay(qint16(i == 0 ? 0 : std::lround(c.arrival)));
            row.departure = formats::MinuteOfDay(
                qint16(i + 1 == t.calls.size() ? 0 : std::lround(c.departure)));
            // Station number = the line's first station number + seq. The direction chooses which
            // of the station's blocks is used.
            const int station = firstStationNumber(t.line) + c.seq;
            const int block = int(formats::firstStationRow(station, t.dir == Dir::Up));
            blocks[block].push_back(
                {row, (row.departure.isTime() ? row.departure : row.arrival).value()});
        }
    }
    for (auto& [first, rows] : blocks) {
        // stable_sort keeps the index order (line, then number) for trains with the same minute.
        // The rows then go to consecutive records from the block's first record.
        if (int(rows.size()) > kStationRowsShown)
            fail(QStringLiteral("station block %1 needs %2 rows").arg(first).arg(rows.size()));
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.key < b.key; });
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].row.write(out, first + qint64(i));
    }
}

// Each train keeps one entry of the minute lists for its whole run, so that the map draws it in
// the same order from minute to minute; a free entry before the last used one holds 9999.
void writePositions(const std::vector<IndexEntry>& entries, const TrackMap& track,
                    RecordBuffer& out)
{
    struct Span {
        int first, last;
        std::size_t entry;
    };
    std::vector<Span> spans;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Train& t = *entries[i].train;
        // The first whole minute at or after departure and the last at or before arrival, clipped
        // to the map's minutes. A run from 400.2 to 400.8 gives 401 > 400 and is skipped, as is a
        // run lying wholly outside the window.
        const int first = std::max(kFirstMapMinute, int(std::ceil(t.firstTime())));
        const int last = std::min(kFirstMapMinute + kMapMinutes - 1, int(std::floor(t.lastTime())));
        if (first <= last)
            spans.push_back({first, last, i});
    }
    // With the spans sorted by start, taking the lowest free entry each time means no two
    // overlapping spans ever get the same entry.
    std::stable_sort(spans.begin(), spans.end(),
                     [](const Span& a, const Span& b) { return a.first < b.first; });

    std::vector<std::vector<mapdata::PositionRecord>> minutes(
        kMapMinutes, std::vector<mapdata::PositionRecord>(kSlotEntries));
    std::vector<int> used(kMapMinutes, -1);
    std::vector<int> count(kMapMinutes, 0);
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    for (int e = 0; e < kSlotEntries; ++e)
        free.push(e);
    using Busy = std::pair<int, int>; // last minute, entry
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    for (const Span& s : spans) {
        // An entry is released only when its span ended before this span's first minute. The
        // strict < keeps a train ending at minute m and one starting at m in different entries.
        while (!busy.empty() && busy.top().first < s.first) {
            free.push(busy.top().second);
            busy.pop();
        }
        if (free.empty())
            fail(QStringLiteral("more than %1 trains at %2").arg(kSlotEntries).arg(s.first));
        const int e = free.top();
        free.pop();
        busy.push({s.last, e});
        const Train& t = *entries[s.entry].train;
        for (int m = s.first; m <= s.last; ++m) {
            const double km = t.kmAt(m);
            const int point = track.pointIndex(t.line, t.dir, km);
            auto& rec = minutes[std::size_t(m - kFirstMapMinute)][std::size_t(e)];
            rec.trainNumber = qint16(t.number);
            rec.pointIndex = qint16(point);
            // used holds the highest entry filled in each minute, and count holds the number of
            // trains drawn in it.
            used[std::size_t(m - kFirstMapMinute)] =
                std::max(used[std::size_t(m - kFirstMapMinute)], e);
            ++count[std::size_t(m - kFirstMapMinute)];
        }
    }
    for (int m = 0; m < kMapMinutes; ++m) {
        // This limit is checked apart from the entry count, so a minute can fail here even when
        // all its trains found an entry.
        if (count[std::size_t(m)] > kHitBoxesTested)
            fail(QStringLiteral("%1 trains at minute %2 of the day")
                     .arg(count[std::size_t(m)])
                     .arg(kFirstMapMinute + m));
        auto& list = minutes[std::size_t(m)];
        // Only gaps below the highest used entry get kNoTrain; entries above it stay 0. A minute
        // with no train has used = -1, and the loop does not run.
        for (int e = 0; e < used[std::size_t(m)]; ++e)
            if (list[std::size_t(e)].trainNumber == 0)
                list[std::size_t(e)].trainNumber = mapdata::PositionRecord::kNoTrain;
        // Records are minute-major: entry e of minute m (counted from the window's start) is
        // record m * kSlotEntries + e + 1.
        for (int e = 0; e < kSlotEntries; ++e)
            list[std::size_t(e)].write(out, qint64(m) * kSlotEntries + e + 1);
    }
}

} // namespace

void generateTimetable(const Network& net, const TrackMap& track, const QString& dataDir,
                       const QString& outDir)
{
    using namespace mapdata;
    // The three checks run on the planner's output, before it is sorted and before any buffer is
    // built.
    const Sources src = readSources(dataDir);
    Planner planner(net, src);
    std::vector<Train> trains = planner.plan();
    checkIdentities(trains);
    checkEdition(src, trains);
    checkWaits(trains);
    if (int(trains.size()) > kTrainIndexEntries)
        fail(QStringLiteral("%1 trains do not fit the index").arg(trains.size()));

    // Main-line parts come before branch parts, so that a name shared by the two parts of a
    // through train finds the main-line part first.
    std::stable_sort(trains.begin(), trains.end(), [](const Train& a, const Train& b) {
        if (lineOrder(a.line) != lineOrder(b.line))
            return lineOrder(a.line) < lineOrder(b.line);
        return a.number < b.number;
    });

    // Patterns are assigned after the sort, so their numbers follow the order of the index.
    RecordBuffer patterns(CalendarDayRecord::kLength, kCalendarPatterns * kDaySlots);
    const std::map<QString, int> patternOf = assignPatterns(src, trains, patterns);

    // One guide record per distinct text; the train's picture comes with its rolling stock.
    QStringList guideTexts;
    std::vector<IndexEntry> entries;
    for (const Train& t : trains) {
        const GuideText* guide = nullptr;
        // A guide whose stock equals the train's stock replaces any earlier choice, and the last
        // such guide wins. A "*" guide is taken only while nothing has been chosen, so the first
        // "*" serves when no exact match exists.
        for (const GuideText& g : src.guides)
            if (g.type == t.type &&
                (g.stock == t.stock || (!guide && g.stock == QLatin1String("*"))))
                guide = &g;
        if (!guide)
            fail(QStringLiteral("no guide text for %1 (%2)").arg(t.type, t.stock));
        // Both a negative length and a length over the record length are rejected.
        if (shiftJisLength(guide->text) < 0 ||
            shiftJisLength(guide->text) > GuideTextRecord::kLength)
            fail(QStringLiteral("the guide text for %1 (%2) does not fit 160 bytes")
                     .arg(t.type, t.stock));
        // Equal texts share one record; g is 0-based, and its record is g + 1.
        qsizetype g = guideTexts.indexOf(guide->text);
        if (g < 0) {
            guideTexts.push_back(guide->text);
            g = guideTexts.size() - 1;
        }
        const int picture = src.stockById(t.stock).picture;
        // The sign of a picture code applies to the picture and the guide text alike.
        const int code = picture * 1000 + (picture < 0 ? -1 : 1) * (int(g) + 1);
        // at() finds every calendar here, because assignPatterns went through the same trains.
        entries.push_back({&t, code, t.calendar.isEmpty() ? 0 : patternOf.at(t.calendar)});
    }

    RecordBuffer index(TrainIndexEntry::kLength, kTrainIndexEntries);
    RecordBuffer stops(StopTimesRecord::kLength, kTrainIndexEntries);
    // Every index record is written. Records past the last train get a placeholder name, for
    // example k = 7 gives "空き0007", and empty stop times.
    for (int k = 1; k <= kTrainIndexEntries; ++k) {
        TrainIndexEntry e;
        StopTimesRecord times;
        if (k <= int(entries.size())) {
            const IndexEntry& ie = entries[std::size_t(k - 1)];
            e.name = ie.train->name;
            e.trainNumber = qint16(ie.train->number);
            e.pictureCode = qint16(ie.pictureCode);
            e.patternNumber = qint16(ie.pattern);
            times = stopTimes(*ie.train);
        } else {
            // A blank name would match the blank rows of every station timetable.
            e.name = QStringLiteral("空き%1").arg(k, 4, 10, QLatin1Char('0'));
        }
        e.write(index, k);
        times.write(stops, k);
    }

    // Every record is first written as a blank row, so that records no train fills stay blank.
    RecordBuffer stationFile(TimeRow::kLength, formats::kStationTimetableRecords);
    for (qint64 r = 1; r <= stationFile.recordCount(); ++r)
        TimeRow{}.write(stationFile, r);
    writeStationTimetables(entries, stationFile);

    RecordBuffer positions(PositionRecord::kLength, qint64(kMapMinutes) * kSlotEntries);
    writePositions(entries, track, positions);

    // At least one record is written. Record 1 is blanked first and then overwritten by the first
    // text, if there is one.
    RecordBuffer guides(GuideTextRecord::kLength, std::max<qint64>(1, guideTexts.size()));
    guides.setText(1, 0, GuideTextRecord::kLength, QString());
    for (int g = 0; g < int(guideTexts.size()); ++g)
        guides.setText(g + 1, 0, GuideTextRecord::kLength, guideTexts[g]);

    // All six files are written only after every check and buffer above is done.
    const QString dir = outDir + QLatin1Char('/');
    saveRecords(positions, dir + kPositionFile);
    saveRecords(stationFile, dir + kStationTimetableFile);
    saveRecords(index, dir + kTrainIndexFile);
    saveRecords(stops, dir + kStopTimesFile);
    saveRecords(guides, dir + kGuideTextFile);
    saveRecords(patterns, dir + kCalendarPatternFile);
}

} // namespace datagen
