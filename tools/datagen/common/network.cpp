/*
 * Loads the station and airport tables into one Network that every generator reads. Each station's
 * number is its line's first number plus its 0-based position, and the stations are then sorted by
 * that number. Airports keep their names, code and coordinates from the file, but take their map
 * position from the program's airport table at the same index. lineKey and lineFromKey convert
 * between lines and the keys the tables use. Both tables must hold an exact number of rows, or
 * loading throws.
 */
#include "tools/datagen/common/network.h"

#include "tools/datagen/common/tsvtable.h"

#include "mapdata/airporttable.h"

#include <stdexcept>

namespace datagen {

Line lineFromKey(const QString& key)
{
    // Tries every line in enum order against lineKey's text, so a key matches only by exact,
    // case-sensitive equality.
    for (int l = 0; l < kLineCount; ++l)
        if (lineKey(Line(l)) == key)
            return Line(l);
    throw std::runtime_error("unknown line " + key.toStdString());
}

QString lineKey(Line line)
{
    switch (line) {
    case Line::Tohoku: return QStringLiteral("tohoku");
    case Line::Joetsu: return QStringLiteral("joetsu");
    case Line::Yamagata: return QStringLiteral("yamagata");
    case Line::TokaidoSanyo: return QStringLiteral("tokaido_sanyo");
    case Line::Akita: return QStringLiteral("akita");
    }
    // Reached only for a value outside the enum, which lineFromKey never returns.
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
    // Reached only for a value outside the enum.
    return 0;
}

std::vector<Station> Network::line(Line l) const
{
    std::vector<Station> out;
    // Copies the matching stations in their stored order. After loadNetwork that is station-number
    // order, so seq ascends.
    for (const Station& s : stations)
        if (s.line == l)
            out.push_back(s);
    return out;
}

Network loadNetwork(const QString& dataDir)
{
    Network net;
    net.dataDir = dataDir;
    const TsvTable stations(dataDir, QStringLiteral("stations.tsv"));
    for (int r = 0; r < stations.size(); ++r) {
        // number is left 0 here because it needs the parsed line and seq; it is computed on the
        // next step.
        Station s{lineFromKey(stations.required(r, QStringLiteral("line"))),
                  stations.integer(r, QStringLiteral("seq")),
                  stations.required(r, QStringLiteral("name")),
                  stations.number(r, QStringLiteral("km_business")),
                  stations.number(r, QStringLiteral("km_actual")),
                  stations.number(r, QStringLiteral("lat")),
                  stations.number(r, QStringLiteral("lon")),
                  0};
        // Example: a Joetsu row with seq 3 gets 19 + 3 = 22.
        s.number = firstStationNumber(s.line) + s.seq;
        net.stations.push_back(s);
    }
    // Sorting leaves the vector line by line whatever the file's row order, and the stable sort
    // keeps rows with equal numbers in file order.
    std::stable_sort(net.stations.begin(), net.stations.end(),
                     [](const Station& a, const Station& b) { return a.number < b.number; });
    // The row count must match the 74 station numbers.
    if (net.stations.size() != 74)
        throw std::runtime_error("stations.tsv must hold 74 rows");

    const auto& table = mapdata::airportTable();
    const TsvTable airports(dataDir, QStringLiteral("airports.tsv"));
    for (int r = 0; r < airports.size(); ++r) {
        const int i = airports.integer(r, QStringLiteral("index"));
        // The index is checked before it selects a row of the program's table.
        if (i < 0 || i >= mapdata::kAirportCount)
            throw std::runtime_error(
                (airports.where(r) + QStringLiteral(": airport index out of range")).toStdString());
        // The file supplies everything but mapX and mapY, which come from this row of the
        // program's table.
        const auto& row = table[std::size_t(i)];
        net.airports.push_back({i, airports.required(r, QStringLiteral("name")),
                                airports.required(r, QStringLiteral("short_name")),
                                airports.required(r, QStringLiteral("code")),
                                airports.number(r, QStringLiteral("lat")),
                                airports.number(r, QStringLiteral("lon")), row.x, row.y});
    }
    if (net.airports.size() != std::size_t(mapdata::kAirportCount))
        throw std::runtime_error("airports.tsv must hold 81 rows");
    return net;
}

} // namespace datagen
