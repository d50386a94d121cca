// The network the generators work from: stations of the five lines and the airports.
#pragma once

#include <QString>

#include <vector>

namespace datagen {

// Lines in the order of their station numbers.
enum class Line { Tohoku, Joetsu, Yamagata, TokaidoSanyo, Akita };
constexpr int kLineCount = 5;
// Down runs away from the line's first station (東京, 福島 or 盛岡).
enum class Dir { Down, Up };

struct Station {
    Line line;
    int seq;      // 0-based position along the line
    QString name; // 1997 name
    double kmBusiness;
    double kmActual; // track kilometres from the line's first station
    double lat;
    double lon;
    int number; // station number 1..74: the frame and timetable block of this station on its line
};

struct AirportSite {
    int index; // 0..80, the airport list's order
    QString name;
    QString shortName;
    QString code;
    double lat;
    double lon;
    int mapX; // the fixed map position the program's locator uses
    int mapY;
};

struct Network {
    std::vector<Station> stations; // line by line, in line order
    std::vector<AirportSite> airports;
    QString dataDir; // the folder the tables were read from; the map reads its coastline there
    std::vector<Station> line(Line l) const;
};

// First station number of each line.
int firstStationNumber(Line line);
QString lineKey(Line line);
// The line a table names by its key; throws std::runtime_error for an unknown key.
Line lineFromKey(const QString& key);

// Reads stations.tsv and airports.tsv from the data folder; throws std::runtime_error.
Network loadNetwork(const QString& dataDir);

} // namespace datagen
