/*
 * Tags a longitude and latitude with its map region, and reads the coastline file into rings.
 * loadCoastline skips blank and '#' lines, opens a ring at each '>' header, and appends each later
 * 'lon lat' line to the newest ring, checking each ring's point count against its header.
 */
#include "tools/datagen/map/geography.h"

#include <QFile>

#include <stdexcept>

namespace datagen::map {

Region regionOf(double lon, double lat)
{
    // Daito is tested first because its points, such as (131.2, 25.8), would also pass the Nansei
    // test; (127.7, 26.2) fails here and falls through to Nansei.
    if (lat < 27.0 && lon > 130.8)
        return Region::Daito;
    if (lat < 30.9 && lon < 135.0)
        return Region::Nansei;
    // Shimokita reaches further north than Hokkaido's southern capes.
    if (lat > 41.3 && !(lon > 140.5 && lat < 41.6))
        return Region::Hokkaido;
    // (141.2, 41.5) is above 41.3 but inside the excluded corner, so it ends here as Main.
    return Region::Main;
}

namespace {
Region regionFromName(const QByteArray& name)
{
    if (name == "main")
        return Region::Main;
    if (name == "hokkaido")
        return Region::Hokkaido;
    if (name == "nansei")
        return Region::Nansei;
    if (name == "daito")
        return Region::Daito;
    throw std::runtime_error("coastline: unknown region " + name.toStdString());
}
} // namespace

std::vector<CoastRing> loadCoastline(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    const QByteArray all = f.readAll();
    std::vector<CoastRing> rings;
    qsizetype expected = 0;
    for (const QByteArray& line : all.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('>')) {
            // A header closes the previous ring, which must then hold exactly its announced count,
            // no more and no fewer.
            if (!rings.empty() && qsizetype(rings.back().lonLat.size()) != expected)
                throw std::runtime_error("coastline: ring shorter than announced");
            // After whitespace is collapsed, the fields are the '>' token, the region name, land
            // or lake, and the point count; a count that doesn't parse reads as 0.
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() != 4 || (f[2] != "land" && f[2] != "lake"))
                throw std::runtime_error("coastline: bad ring header");
            CoastRing ring;
            ring.region = regionFromName(f[1]);
            ring.lake = f[2] == "lake";
            expected = f[3].toLongLong();
            ring.lonLat.reserve(std::size_t(expected));
            rings.push_back(std::move(ring));
            continue;
        }
        const qsizetype blank = line.indexOf(' ');
        bool okX = false, okY = false;
        const double lon = line.left(blank).toDouble(&okX);
        const double lat = line.mid(blank + 1).trimmed().toDouble(&okY);
        if (rings.empty() || blank < 0 || !okX || !okY)
            throw std::runtime_error("coastline: bad point line");
        rings.back().lonLat.emplace_back(lon, lat);
    }
    // The last ring has no header after it, so its count is checked here instead.
    if (rings.empty() || qsizetype(rings.back().lonLat.size()) != expected)
        throw std::runtime_error("coastline: empty or truncated file");
    return rings;
}

} // namespace datagen::map
