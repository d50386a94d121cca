#include "search/searchindex.h"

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
    return {};
}

// The station frames' line ranges, as the station timetable captions them.
QString stationLine(int n)
{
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

} // namespace

QString fold(const QString& text)
{
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.removeIf([](QChar c) { return c.isSpace(); });
    return out;
}

std::vector<Candidate> buildCandidates(const std::vector<mapdata::TrainIndexEntry>& trainIndex,
                                       const std::vector<mapdata::FrameRecord>& stationFrames,
                                       const std::vector<mapdata::FrameRecord>& airportFrames)
{
    std::vector<Candidate> out;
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
                       {}});
    }
    for (std::size_t k = 1; k < airportFrames.size() && k <= kLastAirport + 1; ++k) {
        const QString name = airportFrames[k].name.trimmed();
        if (name.isEmpty())
            continue;
        out.push_back({Kind::Airport,
                       qint16(k - 1),
                       name,
                       QStringLiteral("空港　%1").arg(name),
                       fold(name),
                       {},
                       {}});
    }
    for (std::size_t k = 1; k < trainIndex.size(); ++k) {
        const mapdata::TrainIndexEntry& e = trainIndex[k];
        const QString name = e.name.trimmed();
        if (name.isEmpty() || e.trainNumber == 0)
            continue;
        const auto [first, last] = lineEnds(e.trainNumber);
        const bool down = timetable::isDown(e.trainNumber);
        const QString shown = QStringLiteral("列車　%1　%2→%3（%4）")
                                  .arg(name, down ? first : last, down ? last : first)
                                  .arg(e.trainNumber);
        const QString key = fold(name);
        QString go;
        for (QChar c : key)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                go += c;
        out.push_back(
            {Kind::Train, e.trainNumber, name, shown, key, QString::number(e.trainNumber), go});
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
    const QString withGo = q + QStringLiteral("号");
    std::array<std::vector<int>, 3> ranks;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        if (c.key == q || c.key == withGo || c.numberKey == q || c.goKey == q)
            ranks[0].push_back(int(i));
        else if (c.key.startsWith(q) || (!c.numberKey.isEmpty() && c.numberKey.startsWith(q)))
            ranks[1].push_back(int(i));
        else if (c.key.contains(q))
            ranks[2].push_back(int(i));
    }
    for (const std::vector<int>& r : ranks)
        for (int i : r) {
            if (out.size() >= limit)
                return out;
            out.push_back(i);
        }
    return out;
}

} // namespace search
