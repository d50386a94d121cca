/*
 * Holds the fixed stop labels for each line and direction and derives the rest from them. A train
 * number picks its line by range and its direction by parity, and the pair of values selects one
 * of the sets. Stripping a trailing 着 or 発 from a label gives its station name, and a line's
 * station list is its down labels with repeated names merged. Station rows and stop rows then
 * place a train's times on those labels, and two helpers turn minutes into five-character HH:MM
 * text and back.
 */
#include "tools/datagen/timetable/labelsets.h"

#include <stdexcept>

namespace datagen::tt {

// Both texts are five characters wide, the same width as timeText's output.
const QString kPassedText = QStringLiteral("ﾚ    ");
const QString kNoTimeText = QStringLiteral("0    ");

namespace {

// count must not exceed kLabelRows. Rows from count upward keep their default empty QString.
LabelSet makeSet(Line line, Dir dir, const char16_t* const* labels, int count) {
    LabelSet s{line, dir, count, {}};
    for (int i = 0; i < count; ++i)
        s.labels[std::size_t(i)] = QString::fromUtf16(labels[i]);
    return s;
}

const char16_t* const kHakataDown[] = {
    u"東京発",     u"新横浜発", u"小田原発", u"熱海発",   u"三島発",     u"新富士発", u"静岡着",
    u"静岡発",     u"掛川発",   u"浜松発",   u"豊橋発",   u"三河安城発", u"名古屋着", u"名古屋発",
    u"岐阜羽島発", u"米原着",   u"米原発",   u"京都着",   u"京都発",     u"新大阪着", u"新大阪発",
    u"新神戸発",   u"西明石発", u"姫路発",   u"相生発",   u"岡山着",     u"岡山発",   u"新倉敷発",
    u"福山発",     u"新尾道発", u"三原発",   u"東広島発", u"広島着",     u"広島発",   u"新岩国発",
    u"徳山発",     u"小郡発",   u"新下関発", u"小倉着",   u"小倉発",     u"博多着"};
const char16_t* const kHakataUp[] = {
    u"博多発",   u"小倉着",     u"小倉発",   u"新下関発", u"小郡発",   u"徳山発",     u"新岩国発",
    u"広島着",   u"広島発",     u"東広島発", u"三原発",   u"新尾道発", u"福山発",     u"新倉敷発",
    u"岡山着",   u"岡山発",     u"相生発",   u"姫路発",   u"西明石発", u"新神戸発",   u"新大阪着",
    u"新大阪発", u"京都着",     u"京都発",   u"米原着",   u"米原発",   u"岐阜羽島発", u"名古屋着",
    u"名古屋発", u"三河安城発", u"豊橋発",   u"浜松発",   u"掛川発",   u"静岡着",     u"静岡発",
    u"新富士発", u"三島発",     u"熱海発",   u"小田原発", u"新横浜発", u"東京着"};
const char16_t* const kMoriokaDown[] = {
    u"東京発",     u"上野着",   u"上野発", u"大宮発",         u"小山発",   u"宇都宮発",
    u"那須塩原発", u"新白河発", u"郡山発", u"福島着",         u"福島発",   u"白石蔵王発",
    u"仙台着",     u"仙台発",   u"古川発", u"くりこま高原発", u"一ノ関発", u"水沢江刺発",
    u"北上発",     u"新花巻発", u"盛岡着"};
const char16_t* const kMoriokaUp[] = {
    u"盛岡発", u"新花巻発", u"北上発",     u"水沢江刺発", u"一ノ関発", u"くりこま高原発",
    u"古川発", u"仙台着",   u"仙台発",     u"白石蔵王発", u"福島着",   u"福島発",
    u"郡山発", u"新白河発", u"那須塩原発", u"宇都宮発",   u"小山発",   u"大宮着",
    u"上野着", u"上野発",   u"東京着"};
const char16_t* const kNiigataDown[] = {u"東京発",     u"上野着",     u"上野発", u"大宮発",
                                        u"熊谷発",     u"高崎着",     u"高崎発", u"上毛高原発",
                                        u"越後湯沢着", u"越後湯沢発", u"浦佐発", u"長岡着",
                                        u"長岡発",     u"燕三条発",   u"新潟着"};
const char16_t* const kNiigataUp[] = {u"新潟発", u"燕三条発",   u"長岡着",     u"長岡発",
                                      u"浦佐発", u"越後湯沢着", u"越後湯沢発", u"上毛高原発",
                                      u"高崎着", u"高崎発",     u"熊谷発",     u"大宮着",
                                      u"上野着", u"上野発",     u"東京着"};
const char16_t* const kYamagataDown[] = {u"福島発", u"米沢発",         u"高畠発",
                                         u"赤湯発", u"かみのやま温泉", u"山形着"};
const char16_t* const kYamagataUp[] = {u"山形発", u"かみのやま温泉", u"赤湯発",
                                       u"高畠発", u"米沢発",         u"福島着"};
const char16_t* const kAkitaDown[] = {u"盛岡発", u"雫石発", u"田沢湖発",
                                      u"角館発", u"大曲発", u"秋田着"};
const char16_t* const kAkitaUp[] = {u"秋田発",   u"大曲発", u"角館発",
                                    u"田沢湖発", u"雫石発", u"盛岡着"};

// Takes the row count from the array's own length, so adding or removing a label needs no separate
// count.
template <std::size_t N> LabelSet set(Line line, Dir dir, const char16_t* const (&labels)[N]) {
    return makeSet(line, dir, labels, int(N));
}

// The entry order has to follow Line's numbering, with each line's down set before its up set,
// because labelSet indexes this array as line * 2 + (up ? 1 : 0).
const std::array<LabelSet, 2 * kLineCount>& allSets() {
    static const std::array<LabelSet, 2 * kLineCount> sets = {
        set(Line::Tohoku, Dir::Down, kMoriokaDown),
        set(Line::Tohoku, Dir::Up, kMoriokaUp),
        set(Line::Joetsu, Dir::Down, kNiigataDown),
        set(Line::Joetsu, Dir::Up, kNiigataUp),
        set(Line::Yamagata, Dir::Down, kYamagataDown),
        set(Line::Yamagata, Dir::Up, kYamagataUp),
        set(Line::TokaidoSanyo, Dir::Down, kHakataDown),
        set(Line::TokaidoSanyo, Dir::Up, kHakataUp),
        set(Line::Akita, Dir::Down, kAkitaDown),
        set(Line::Akita, Dir::Up, kAkitaUp),
    };
    return sets;
}

// Labels without a suffix, such as the only row of some Yamagata stations, come back unchanged.
QString stationOfLabel(const QString& label) {
    if (label.endsWith(u'着') || label.endsWith(u'発')) return label.chopped(1);
    return label;
}

} // namespace

// The order of the tests matters: 8000–8999 is caught by the Tohoku test before the Akita
// fallthrough. For example, 8001 gives Tohoku, 9001 gives Akita, 6000 gives Joetsu and 11000 gives
// TokaidoSanyo.
Line labelLineOf(int t) {
    if (t < 3000 || t >= 11000) return Line::TokaidoSanyo;
    if (t < 5000 || (t >= 8000 && t < 9000)) return Line::Tohoku;
    if (t < 7000) return Line::Joetsu;
    if (t < 8000) return Line::Yamagata;
    return Line::Akita;
}

// Odd numbers are down trains, so 3111 is down and 3154 is up.
Dir labelDirOf(int t) {
    return t % 2 != 0 ? Dir::Down : Dir::Up;
}

const LabelSet& labelSet(Line line, Dir dir) {
    return allSets()[std::size_t(int(line) * 2 + (dir == Dir::Up ? 1 : 0))];
}

// Built once from the down sets. Adjacent labels for one station, such as 静岡着 followed by 静岡発,
// merge into one entry, so index i is the station's seq on that line.
const QStringList& stationsOf(Line line) {
    static const std::array<QStringList, kLineCount> names = [] {
        std::array<QStringList, kLineCount> out;
        for (int l = 0; l < kLineCount; ++l) {
            const LabelSet& down = labelSet(Line(l), Dir::Down);
            for (int r = 0; r < down.rowsUsed; ++r) {
                const QString s = stationOfLabel(down.labels[std::size_t(r)]);
                if (out[std::size_t(l)].isEmpty() || out[std::size_t(l)].back() != s)
                    out[std::size_t(l)].push_back(s);
            }
        }
        return out;
    }();
    return names[std::size_t(line)];
}

// Scans the lines in Line order and stops at the first whose range [first, first + station count)
// holds the number. seq is then the offset into stationsOf for that line.
bool stationOfNumber(int number, Line& line, int& seq) {
    for (int l = 0; l < kLineCount; ++l) {
        const int first = firstStationNumber(Line(l));
        if (number >= first && number < first + int(stationsOf(Line(l)).size())) {
            line = Line(l);
            seq = number - first;
            return true;
        }
    }
    return false;
}

// Any label that is not an arrival row counts as the departure row. If a station appeared twice
// with the same kind, the later row would win.
StationRows stationRows(const LabelSet& set, const QString& station) {
    StationRows rows;
    for (int r = 0; r < set.rowsUsed; ++r) {
        const QString& label = set.labels[std::size_t(r)];
        if (stationOfLabel(label) != station) continue;
        if (label.endsWith(u'着'))
            rows.arrival = r;
        else
            rows.departure = r;
    }
    return rows;
}

// An origin gets no arrival and a terminus gets no departure. A terminus with only a
// departure-type row, such as a one-row station, shows its arrival on that row; otherwise a
// missing arrival row leaves -1.
StopRows stopRows(const StationRows& rows, bool origin, bool terminus) {
    StopRows out;
    if (!origin) out.arrival = rows.arrival >= 0 ? rows.arrival : (terminus ? rows.departure : -1);
    if (!terminus) out.departure = rows.departure;
    return out;
}

// Returns t unchanged except in the listed cases. For example, t = 3111 at station 32 gives 7111,
// 3345 at station 61 gives 9045, and 3345 at station 60 stays 3345.
int stationRowNumber(int t, int station) {
    if ((t == 3111 || t == 3154) && station >= 30 && station <= 35) return t + 4000;
    for (int akita : {3345, 3346, 3349, 3351, 3358, 3360, 3362})
        if (t == akita && station > 60) return t + 5700;
    return t;
}

// Hours wrap modulo 24, so the second day of the planning range prints like the first: 1505 gives
// "01:05".
QString timeText(int m) {
    if (m < 0) throw std::invalid_argument("negative time");
    return QStringLiteral("%1:%2")
        .arg((m / 60) % 24, 2, 10, QLatin1Char('0'))
        .arg(m % 60, 2, 10, QLatin1Char('0'));
}

// Accepts only ASCII digits in HH:MM with HH ≤ 23 and MM ≤ 59, and returns -1 for anything else.
// For example, "07:05" gives 425 and "24:00" gives -1.
int minutesOfTimeText(const QString& text) {
    if (text.size() != 5 || text[2] != QLatin1Char(':')) return -1;
    for (int i : {0, 1, 3, 4})
        if (!text[i].isDigit() || text[i].unicode() > '9') return -1;
    const int h = text.left(2).toInt();
    const int m = text.mid(3).toInt();
    if (h > 23 || m > 59) return -1;
    return h * 60 + m;
}

} // namespace datagen::tt
