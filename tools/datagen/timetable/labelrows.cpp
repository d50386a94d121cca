/*
 * Builds each line's label set for both directions from the program's stop labels, fetched with
 * one sample train number per line and direction, and caches them in line × 2 + direction order. A
 * label is a station name, optionally followed by 着 (arrival) or 発 (departure). Station lists,
 * station-number lookup and row lookup all derive from those cached sets. stationRows finds a
 * station's arrival and departure rows, and stopRows narrows them to what a train stopping there
 * uses.
 */
#include "tools/datagen/timetable/labelrows.h"

#include "timetable/clocktext.h"
#include "timetable/labelsets.h"

#include <stdexcept>

namespace datagen::tt {

namespace {

// The program's own label sets, asked for with a train number of each line and direction.
LabelSet fromProgram(Line line, Dir dir)
{
    static const int kFirstDown[kLineCount] = {3001, 5001, 7001, 1, 9001};
    // The up-direction number asked for is the down number minus one.
    const int number = kFirstDown[int(line)] - (dir == Dir::Up ? 1 : 0);
    const std::array<QString, timetable::kStopRows> labels =
        timetable::stopLabelsFor(qint16(number));
    LabelSet s{line, dir, 0, {}};
    for (int i = 0; i < kLabelRows; ++i) {
        // After trimming, rowsUsed becomes one past the last non-empty label; empty rows before it
        // still count.
        s.labels[std::size_t(i)] = labels[std::size_t(i)].trimmed();
        if (!s.labels[std::size_t(i)].isEmpty())
            s.rowsUsed = i + 1;
    }
    return s;
}

const std::array<LabelSet, 2 * kLineCount>& allSets()
{
    static const std::array<LabelSet, 2 * kLineCount> sets = [] {
        std::array<LabelSet, 2 * kLineCount> out;
        for (int l = 0; l < kLineCount; ++l)
            for (Dir d : {Dir::Down, Dir::Up})
                out[std::size_t(l * 2 + (d == Dir::Up ? 1 : 0))] = fromProgram(Line(l), d);
        return out;
    }();
    return sets;
}

QString stationOfLabel(const QString& label)
{
    if (label.endsWith(u'着') || label.endsWith(u'発'))
        return label.chopped(1);
    return label;
}

} // namespace

Line labelLineOf(int t)
{
    switch (timetable::labelSetOf(qint16(t))) {
    case timetable::LabelSet::TokyoHakata: return Line::TokaidoSanyo;
    case timetable::LabelSet::TokyoMorioka: return Line::Tohoku;
    case timetable::LabelSet::TokyoNiigata: return Line::Joetsu;
    case timetable::LabelSet::FukushimaYamagata: return Line::Yamagata;
    case timetable::LabelSet::MoriokaAkita: return Line::Akita;
    }
    // Reached only for a value the switch does not list; it falls back to the first line.
    return Line::TokaidoSanyo;
}

Dir labelDirOf(int t)
{
    return timetable::isDown(qint16(t)) ? Dir::Down : Dir::Up;
}

const LabelSet& labelSet(Line line, Dir dir)
{
    return allSets()[std::size_t(int(line) * 2 + (dir == Dir::Up ? 1 : 0))];
}

const QStringList& stationsOf(Line line)
{
    static const std::array<QStringList, kLineCount> names = [] {
        std::array<QStringList, kLineCount> out;
        for (int l = 0; l < kLineCount; ++l) {
            const LabelSet& down = labelSet(Line(l), Dir::Down);
            for (int r = 0; r < down.rowsUsed; ++r) {
                const QString s = stationOfLabel(down.labels[std::size_t(r)]);
                // A station's arrival and departure rows are adjacent, so consecutive equal names
                // collapse: "新大阪着", "新大阪発" yield one "新大阪".
                if (out[std::size_t(l)].isEmpty() || out[std::size_t(l)].back() != s)
                    out[std::size_t(l)].push_back(s);
            }
        }
        return out;
    }();
    return names[std::size_t(line)];
}

bool stationOfNumber(int number, Line& line, int& seq)
{
    for (int l = 0; l < kLineCount; ++l) {
        const int first = firstStationNumber(Line(l));
        // Each line's station numbers run from firstStationNumber up to the count of its stations;
        // seq is the 0-based position. With no match, line and seq are left untouched.
        if (number >= first && number < first + int(stationsOf(Line(l)).size())) {
            line = Line(l);
            seq = number - first;
            return true;
        }
    }
    return false;
}

StationRows stationRows(const LabelSet& set, const QString& station)
{
    StationRows rows;
    for (int r = 0; r < set.rowsUsed; ++r) {
        const QString& label = set.labels[std::size_t(r)];
        if (stationOfLabel(label) != station)
            continue;
        // Any label without 着, including one with no suffix at all, counts as a departure row. If
        // a station appears twice, its later rows win.
        if (label.endsWith(u'着'))
            rows.arrival = r;
        else
            rows.departure = r;
    }
    return rows;
}

StopRows stopRows(const StationRows& rows, bool origin, bool terminus)
{
    StopRows out;
    // An origin has no arrival row and a terminus no departure row. A terminus with no arrival
    // label falls back to its departure row; fields not set keep their defaults.
    if (!origin)
        out.arrival = rows.arrival >= 0 ? rows.arrival : (terminus ? rows.departure : -1);
    if (!terminus)
        out.departure = rows.departure;
    return out;
}

QString timeText(int m)
{
    // Negative minutes throw instead of reaching minuteText.
    if (m < 0)
        throw std::invalid_argument("negative time");
    return timetable::minuteText(m);
}

} // namespace datagen::tt
