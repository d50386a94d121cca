// The data checker: every rule by which the timetable files of the application folder must agree
// with each other and with the program's fixed tables, and a summary of the day they describe.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace datagen::tt {
struct Sources;
}

namespace datacheck {

// The data files, whole, as read from the application folder. Tests change them in memory.
struct AppFiles {
    QByteArray positions;     // timetabl.dat
    QByteArray stationRows;   // EKIJIKK.DAT
    QByteArray index;         // carindx.dat
    QByteArray stopTimes;     // NEWCAR.DAX
    QByteArray guides;        // cartopic.dat
    QByteArray patterns;      // calpatrn.dat
    QByteArray points;        // pointdat.dat
    QByteArray stationFrames; // ekiwaku.dat
    QByteArray flights;       // portjikk.dat; empty when the folder has none
    QStringList missing;      // files that could not be read

    static AppFiles load(const QString& dir);
};

struct Violation {
    QString rule; // such as "station.times"
    QString message;
};

// Fastest and slowest train of a type between the end stations of a line.
struct JourneySpan {
    QString type;
    QString route; // "東京–新大阪"
    int trains = 0;
    int fastest = 0; // minutes
    int slowest = 0;
    QString fastestName;
    QString slowestName;
};

// How long trains stand at the stops between their first and last station.
// A ひかり of 1997 stood aside for one のぞみ, 3–5 minutes: stands from this long on are counted.
constexpr int kShortStandMost = 8;

struct StopStats {
    int stops = 0;
    int longStops = 0; // of 10 minutes or more
    int longest = 0;   // minutes
    QString longestAt; // "こだま401号 at 米原"
};

// How far trains leave their origin from the minute their row of services.tsv plans.
struct OffPattern {
    int trains = 0;
    int most = 0; // minutes
    QString mostName;
    int overFive = 0;
    int overTen = 0;
    std::map<QString, int> mostByType; // のぞみ, Mやまびこ -> minutes
};

// The daily departures of one group of trains from their origin, to read the hourly pattern by:
// one type between one origin and one terminus.
struct GroupDepartures {
    QString group;            // "こだま 東京→新大阪"
    std::vector<int> minutes; // of the day, in order
};

// The longest stretch of the daytime with no daily train leaving a main station in one direction.
struct DepartureGap {
    QString line;    // "東京–博多"
    QString station; // "名古屋"
    bool up = false;
    int from = 0; // the departure before it, or the daytime's start; minutes
    int to = 0;   // the departure after it, or the daytime's end
};

// The daytime the gaps are measured in.
constexpr int kDaytimeStart = 7 * 60;
constexpr int kDaytimeEnd = 21 * 60;

// The longest stretch of [start, end] with none of the minutes inside it (the first of equal
// ones): its bounds.
std::pair<int, int> longestGap(std::vector<int> minutes, int start, int end);

// A set arriving at or leaving a terminus: the minute, and the picture of its trains.
struct SetMove {
    int minute = 0;
    int picture = 0;
};
// How many sets stand at a terminus's platforms in each minute (minute -> sets): a departure is
// worked by the set of its picture that arrived last 8 to 20 minutes before it, else comes from
// the depot 6 minutes before; an arrival that works no departure leaves for the depot 6 minutes
// after it came.
std::map<int, int> setsStanding(std::vector<SetMove> arrivals, std::vector<SetMove> departures);

struct Report {
    std::vector<Violation> violations;
    std::vector<JourneySpan> journeys;
    std::map<QString, int> regularTrains; // line label, trains per day
    std::map<QString, int> extraTrains;
    // line label -> name of the service (のぞみ, Mやまびこ) -> trains every day, on some days
    std::map<QString, std::map<QString, std::pair<int, int>>> trainsByService;
    int busiestMinute = 0; // minute of the day
    int busiestCount = 0;
    int fullestBlock = 0;                                      // rows of the fullest station block
    std::map<QString, StopStats> stands;                       // line label -> stops
    std::map<QString, std::pair<int, int>> firstLastFromTokyo; // line label -> minutes
    int firstDeparture = 0;
    int lastArrival = 0;
    OffPattern offPattern;                   // with the source tables only
    std::vector<GroupDepartures> departures; // by line; down groups first, each from its start
    std::vector<DepartureGap> gaps;          // per main station and direction, in line order
    // Per 東海道・山陽 service: the trains that run through 新横浜, and those that pass it.
    std::map<QString, std::pair<int, int>> shinYokohama;
    // 東海道・山陽, per service: intermediate stops, and those of kShortStandMost minutes or more.
    std::map<QString, std::pair<int, int>> serviceStands;
    // 東京's 東北・上越 island (with the source tables only): its tracks and the most sets
    // standing there at once, each arrival turning round into a later departure of its picture
    // or going to the depot.
    int tokyoTracks = 0;
    int tokyoSetsAtOnce = 0;
    int tokyoSetsMinute = 0;
    std::map<int, int> tokyoSets; // minute -> sets standing there

    int count(const QString& rule) const;
    const JourneySpan* journey(const QString& type, const QString& route) const;
    QStringList summary() const;
};

// With the source tables, the checks of the edition (what ran in the season, and where) too.
Report check(const AppFiles& files, const datagen::tt::Sources* sources = nullptr);

} // namespace datacheck
