/*
 * Builds search candidates from the train index, the station and airport frames, and other names
 * read from two tab-separated tables, then ranks them against a query. Names, keys, other names
 * and the query all pass through fold(), so matching compares folded text only. buildCandidates
 * lays out stations, then airports, then trains, and findMatches keeps that order inside each
 * rank. builtInNames reads the built-in tables once and is the default source of other names.
 */
#include "search/searchindex.h"

#include "mapdata/airporttable.h"
#include "search/sourcetables.h"
#include "timetable/labelsets.h"

#include <algorithm>
#include <array>

namespace search {

namespace {

// The line of a train number, from its first station to its last in the down direction.
std::pair<QString, QString> lineEnds(qint16 trainNumber)
{
    using timetable::LabelSet;
    switch (timetable::labelSetOf(trainNumber)) {
    case LabelSet::TokyoHakata: return {QStringLiteral("東京"), QStringLiteral("博多")};
    case LabelSet::TokyoMorioka: return {QStringLiteral("東京"), QStringLiteral("盛岡")};
    case LabelSet::TokyoNiigata: return {QStringLiteral("東京"), QStringLiteral("新潟")};
    case LabelSet::FukushimaYamagata: return {QStringLiteral("福島"), QStringLiteral("山形")};
    case LabelSet::MoriokaAkita: return {QStringLiteral("盛岡"), QStringLiteral("秋田")};
    }
    // A label set the switch does not name gives two empty ends.
    return {};
}

// The station frames' line ranges, as the station timetable captions them.
QString stationLine(int n)
{
    // Numbers up to 18, 19–29, 30–35 and 36–68 each get their caption; every number above 68 gets
    // the last one.
    if (n <= 18)
        return QStringLiteral("東北");
    if (n <= 29)
        return QStringLiteral("上越");
    if (n <= 35)
        return QStringLiteral("山形");
    if (n <= 68)
        return QStringLiteral("東海道・山陽");
    return QStringLiteral("秋田");
}

constexpr int kLastAirport = 80;

// The rows of a tab-separated table as column name to cell; blank and # lines are skipped.
std::vector<QHash<QString, QString>> tsvRows(const QString& text)
{
    std::vector<QHash<QString, QString>> rows;
    QStringList header;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        // Blank and # lines are tested after trimming; the first line left is the header, whose
        // cells name the columns of every later row.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        QHash<QString, QString>& row = rows.emplace_back();
        // Cells pair with header columns by position and are trimmed, which also drops a trailing
        // carriage return. A short row lacks its last columns, so value() gives an empty string
        // for them; cells past the header are ignored.
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c)
            row.insert(header[c].trimmed(), cells[c].trimmed());
    }
    return rows;
}

QStringList folded(const QStringList& names)
{
    QStringList out;
    // Names that fold to nothing are dropped, and of names that fold alike only the first is kept,
    // in the order given.
    for (const QString& n : names)
        if (const QString f = fold(n); !f.isEmpty() && !out.contains(f))
            out << f;
    return out;
}

} // namespace

OtherNames readOtherNames(const QString& stationsTsv, const QString& airportNamesTsv)
{
    OtherNames out;
    for (const auto& row : tsvRows(stationsTsv)) {
        const QString reading = row.value(QStringLiteral("reading"));
        // The station gets an entry even when its reading is empty or "-"; such a reading adds
        // nothing.
        QStringList& readings = out.stations[row.value(QStringLiteral("name"))];
        if (!reading.isEmpty() && reading != QLatin1String("-") && !readings.contains(reading))
            readings << reading;
    }
    // The short name the map prints first, so that the list can show it.
    for (int k = 0; k < mapdata::kAirportCount; ++k)
        out.airports[k] << QString::fromUtf16(mapdata::airportTable()[std::size_t(k)].shortName);
    // The names column is split at 、 with empty parts skipped. A trimmed name already held, such
    // as the short name added above, is not added again. A row whose index is not a number is
    // skipped.
    for (const auto& row : tsvRows(airportNamesTsv)) {
        bool ok = false;
        const int index = row.value(QStringLiteral("index")).toInt(&ok);
        if (!ok)
            continue;
        for (const QString& name :
             row.value(QStringLiteral("names")).split(QStringLiteral("、"), Qt::SkipEmptyParts))
            if (!out.airports[index].contains(name.trimmed()))
                out.airports[index] << name.trimmed();
    }
    return out;
}

const OtherNames& builtInNames()
{
    // Built on the first call and kept for the rest of the run; C++ runs this initialization once
    // even when callers arrive together.
    static const OtherNames names =
        readOtherNames(QString::fromUtf8(sourceTable(SourceTable::Stations)),
                       QString::fromUtf8(sourceTable(SourceTable::AirportNames)));
    return names;
}

QString fold(const QString& text)
{
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.removeIf([](QChar c) { return c.isSpace(); });
    return out;
}

std::vector<Candidate> buildCandidates(const std::vector<mapdata::TrainIndexEntry>& trainIndex,
                                       const std::vector<mapdata::FrameRecord>& stationFrames,
                                       const std::vector<mapdata::FrameRecord>& airportFrames,
                                       const OtherNames& otherNames)
{
    std::vector<Candidate> out;
    // Frame 0 is skipped and station numbers stop at 74; a frame with a blank name makes no
    // candidate.
    for (std::size_t n = 1; n < stationFrames.size() && n <= 74; ++n) {
        const QString name = stationFrames[n].name.trimmed();
        if (name.isEmpty())
            continue;
        out.push_back({Kind::Station,
                       qint16(n),
                       name,
                       QStringLiteral("駅　%1　%2").arg(name, stationLine(int(n))),
                       fold(name),
                       {},
                       {},
                       folded(otherNames.stations.value(name))});
    }
    // Airport frames 1 to kLastAirport + 1 become list indices 0 to kLastAirport, the index the
    // other names are keyed by.
    for (std::size_t k = 1; k < airportFrames.size() && k <= kLastAirport + 1; ++k) {
        const QString name = airportFrames[k].name.trimmed();
        if (name.isEmpty())
            continue;
        const QStringList others = otherNames.airports.value(int(k - 1));
        // The short name the map prints, where the full name does not hold it.
        QString shown = QStringLiteral("空港　%1").arg(name);
        if (!others.isEmpty() && !name.contains(others.first()))
            shown += QStringLiteral("（%1）").arg(others.first());
        out.push_back(
            {Kind::Airport, qint16(k - 1), name, shown, fold(name), {}, {}, folded(others)});
    }
    for (std::size_t k = 1; k < trainIndex.size(); ++k) {
        const mapdata::TrainIndexEntry& e = trainIndex[k];
        const QString name = e.name.trimmed();
        if (name.isEmpty() || e.trainNumber == 0)
            continue;
        const auto [first, last] = lineEnds(e.trainNumber);
        // A down train's line reads from the first end to the last, and an up train's the reverse.
        const bool down = timetable::isDown(e.trainNumber);
        // The line's ends tell the two entries of a through train apart.
        const QString shown =
            QStringLiteral("列車　%1　%2→%3").arg(name, down ? first : last, down ? last : first);
        const QString key = fold(name);
        QString go;
        // goKey is every digit of the folded name, in order: こまち45号 gives 45.
        for (QChar c : key)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                go += c;
        out.push_back(
            {Kind::Train, e.trainNumber, name, shown, key, QString::number(e.trainNumber), go, {}});
    }
    return out;
}

std::vector<int> findMatches(const std::vector<Candidate>& candidates, const QString& query,
                             std::size_t limit)
{
    const QString q = fold(query);
    std::vector<int> out;
    if (q.isEmpty())
        return out;
    const QString go = QStringLiteral("号");
    const QString withGo = q + go;
    // "45号" names the number in a train's name as "45" does.
    const QString withoutGo = q.endsWith(go) ? q.chopped(1) : q;
    const auto otherIs = [](const Candidate& c, auto&& test) {
        return std::any_of(c.otherKeys.begin(), c.otherKeys.end(), test);
    };
    std::array<std::vector<int>, 3> ranks;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        // A candidate goes to the first rank it meets (exact, then prefix, then substring), so it
        // is listed once. An empty goKey or numberKey never counts.
        if (c.key == q || c.key == withGo || (!c.goKey.isEmpty() && c.goKey == withoutGo) ||
            otherIs(c, [&q](const QString& k) { return k == q; }))
            ranks[0].push_back(int(i));
        else if (c.key.startsWith(q) || (!c.numberKey.isEmpty() && c.numberKey.startsWith(q)) ||
                 otherIs(c, [&q](const QString& k) { return k.startsWith(q); }))
            ranks[1].push_back(int(i));
        else if (c.key.contains(q))
            ranks[2].push_back(int(i));
    }
    // Ranks are emptied in order until limit indices are out: with limit 100 and 120 exact
    // matches, no prefix match is listed.
    for (const std::vector<int>& r : ranks)
        for (int i : r) {
            if (out.size() >= limit)
                return out;
            out.push_back(i);
        }
    return out;
}

} // namespace search
