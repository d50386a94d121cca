#include "tools/datagen/common/network.h"

#include "mapdata/airporttable.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace datagen {

namespace {
std::vector<QStringList> readTsv(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    std::vector<QStringList> rows;
    bool header = true;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).chopped(1);
        if (header) {
            header = false;
            continue;
        }
        if (!line.isEmpty())
            rows.push_back(line.split(QLatin1Char('\t')));
    }
    return rows;
}

Line lineFromKey(const QString& key)
{
    for (int l = 0; l < kLineCount; ++l)
        if (lineKey(Line(l)) == key)
            return Line(l);
    throw std::runtime_error("unknown line " + key.toStdString());
}
} // namespace

QString lineKey(Line line)
{
    switch (line) {
    case Line::Tohoku: return QStringLiteral("tohoku");
    case Line::Joetsu: return QStringLiteral("joetsu");
    case Line::Yamagata: return QStringLiteral("yamagata");
    case Line::TokaidoSanyo: return QStringLiteral("tokaido_sanyo");
    case Line::Akita: return QStringLiteral("akita");
    }
    return {};
}

int firstStationNumber(Line line)
{
    switch (line) {
    case Line::Tohoku: return 1;
    case Line::Joetsu: return 19;
    case Line::Yamagata: return 30;
    case Line::TokaidoSanyo: return 36;
    case Line::Akita: return 69;
    }
    return 0;
}

std::vector<Station> Network::line(Line l) const
{
    std::vector<Station> out;
    for (const Station& s : stations)
        if (s.line == l)
            out.push_back(s);
    return out;
}

Network loadNetwork(const QString& dataDir)
{
    Network net;
    net.dataDir = dataDir;
    for (const QStringList& c : readTsv(dataDir + QStringLiteral("/stations.tsv"))) {
        if (c.size() < 7)
            throw std::runtime_error("short row in stations.tsv");
        Station s{lineFromKey(c[0]), c[1].toInt(),    c[2], c[3].toDouble(), c[4].toDouble(),
                  c[5].toDouble(),   c[6].toDouble(), 0};
        s.number = firstStationNumber(s.line) + s.seq;
        net.stations.push_back(s);
    }
    std::stable_sort(net.stations.begin(), net.stations.end(),
                     [](const Station& a, const Station& b) { return a.number < b.number; });
    if (net.stations.size() != 74)
        throw std::runtime_error("stations.tsv must hold 74 rows");

    const auto& table = mapdata::airportTable();
    for (const QStringList& c : readTsv(dataDir + QStringLiteral("/airports.tsv"))) {
        if (c.size() < 6)
            throw std::runtime_error("short row in airports.tsv");
        const int i = c[0].toInt();
        if (i < 0 || i >= mapdata::kAirportCount)
            throw std::runtime_error("airport index out of range");
        const auto& row = table[std::size_t(i)];
        net.airports.push_back(
            {i, c[1], c[2], c[3], c[4].toDouble(), c[5].toDouble(), row.x, row.y});
    }
    if (net.airports.size() != std::size_t(mapdata::kAirportCount))
        throw std::runtime_error("airports.tsv must hold 81 rows");
    return net;
}

} // namespace datagen
