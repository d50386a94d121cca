// The timetable's source tables in data/: rolling stock, line sections, train types, services,
// extra-train calendars and guide texts, read into plain structures.
#pragma once

#include "tools/datagen/common/editioncalendar.h"
#include "tools/datagen/common/network.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

namespace datagen::tt {

// Stretches of line whose top speed a rolling stock gives separately (東海道 and 山陽 are one
// line with two speeds).
enum class Section { Tokaido, Sanyo, Tohoku, Joetsu, Yamagata, Akita };
constexpr int kSectionCount = 6;
Section sectionFromKey(const QString& key);

struct RollingStock {
    QString id;
    QString series;
    int picture = 0;
    double accel = 1.0;                      // km/h per second from standstill
    double knee = 100.0;                     // km/h; above it the motors give constant power
    double brake = 2.0;                      // km/h per second
    std::array<double, kSectionCount> top{}; // km/h; 0 = does not run there
    QString namePrefix;                      // stands before the type in every name ("M")
};

// A cell of the train-picture sheet that trains may show, and when and where its stock ran.
struct TrainPicture {
    int picture = 0;
    QString series;
    QDate inService;
    std::vector<Section> sections;
};

// One stretch of a line: which top speed applies, a further limit and the running allowance.
struct LineStretch {
    Line line;
    double fromKm = 0;
    double toKm = 0;
    Section section;
    double limit = 0;     // km/h; 0 = none beyond the stock's top speed
    double allowance = 0; // fraction added to the pure running time
};

struct TrainType {
    QString name; // のぞみ
    Line line;
    int numberBase = 0; // train number = base + the number in the name
    int rank = 1;       // paths are laid in rank order; a lower rank never waits for a higher one
    int dwell = 1;      // minutes at a stop unless the stop says otherwise
    QDate inService;    // first day the name ran
    QDate lastDay;      // last day the name ran; invalid = still running
    int maxShift = 10;  // minutes a train may leave its origin off its planned minute
    // Stands this long or longer are rare for the type: its trains rather leave a few minutes off
    // their minute or split a wait over two stops; 0 = no such limit.
    int standLimit = 0;
};

struct ServiceStop {
    QString station;
    int dwell = -1; // minutes; -1 = the type's default
};

struct Service {
    QString id;
    QString type;
    Line line;
    Dir dir;
    QString stock;
    std::vector<ServiceStop> stops; // origin .. terminus, stopping stations only
    std::vector<int> departures;    // minutes of the day at the origin; empty for a branch part
    int firstNumber = 0;            // the number in the name of the first train; then +2
    QString calendar;               // empty = every day
    QString branch;                 // the service that runs on from the junction, or empty
    int couple = 0;                 // branch part: minutes between the main train and it
    int rank = 0;                   // overrides the type's rank where not 0
    // Added to the running allowance of every stretch the row's trains run (a fraction; below
    // zero for a train timed tighter than the line's other trains).
    double allowance = 0;
};

// The days on which extra trains run (kind run) or do not run (kind off).
struct ExtraCalendar {
    QString name;
    bool running = true;
    std::vector<int> days; // day numbers of the season
};

struct GuideText {
    QString type;
    QString stock; // "*" = any
    QString text;  // line breaks as CR LF
};

// The platform tracks of a station in one direction.
struct StationTrack {
    Line line;
    QString station;
    Dir dir;
    int platforms = 1;    // trains that can stand there at once
    bool through = false; // a main track runs beside the platforms

    // A train standing there can be passed by another.
    bool passing() const { return through || platforms >= 2; }
};

struct Sources {
    Edition edition;
    std::vector<RollingStock> stock;
    std::vector<LineStretch> stretches;
    std::vector<TrainType> types;
    std::vector<Service> services;
    std::vector<ExtraCalendar> calendars;
    std::vector<GuideText> guides;
    std::vector<TrainPicture> pictures;
    std::vector<StationTrack> tracks;

    const RollingStock& stockById(const QString& id) const;
    const TrainType& type(const QString& name, Line line) const;
    const Service& service(const QString& id) const;
    const ExtraCalendar& calendar(const QString& name) const;
    const TrainPicture* picture(int number) const;
    // nullptr where the table has no row; the joetsu line's 東京, 上野 and 大宮 are tohoku's.
    const StationTrack* track(Line line, const QString& station, Dir dir) const;
};

// Whether a station of a line lies in one of the sections (新大阪 lies in 東海道 and 山陽; the
// joetsu line's 東京, 上野 and 大宮 in 東北 too).
bool inSections(Line line, int seq, const std::vector<Section>& sections);

// Reads every table; throws std::runtime_error naming the file and row of a fault.
Sources readSources(const QString& dataDir);

// "06:00 07:00-09:00/30": single times and first-last/headway runs, in minutes of the day.
std::vector<int> parseDepartures(const QString& text);
// "東京 名古屋+2 新大阪": stations with an optional dwell in minutes.
std::vector<ServiceStop> parseStops(const QString& text);
// "07-19..08-31/sat,sun,hol 08-13": dates and date ranges of the edition's season, optionally
// limited to days of the week and the edition's holidays (hol), as day numbers.
std::vector<int> parseDays(const QString& text, const Edition& edition);

} // namespace datagen::tt
