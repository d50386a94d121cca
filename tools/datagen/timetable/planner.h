// The timetable planner: turns services into trains with stop times from their speed profiles,
// lays the paths so that no train catches another between stations, and derives the branch
// trains of つばさ and こまち from the trains they run with.
#pragma once

#include "tools/datagen/timetable/runprofile.h"
#include "tools/datagen/timetable/sources.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace datagen::tt {

// A train at one station of its line, in travel order; stations passed are calls too.
struct Call {
    int seq = 0; // station position on the line
    double km = 0;
    bool stops = false;
    double arrival = 0;   // minutes of the day; whole minutes at stops
    double departure = 0; // equal to arrival where the train passes
};

// The run between two consecutive stops.
struct Run {
    int from = 0; // call indexes
    int to = 0;
    std::shared_ptr<const RunProfile> profile;
};

// One entry of the train index: a train on one line. A through つばさ or こまち is two trains.
struct Train {
    QString name;
    QString service; // the row of services.tsv it comes from
    int nameNumber = 0;
    int number = 0;
    QString type;
    QString stock;
    Line line = Line::TokaidoSanyo;
    Dir dir = Dir::Down;
    int rank = 1;
    QString calendar;
    int start = 0; // planned departure from the origin, before any wait there
    std::vector<Call> calls;
    std::vector<Run> runs;
    std::vector<int> dwell; // minutes at each call, beyond any wait for another train
    std::vector<int> wait;  // minutes each call waits for another train

    double firstTime() const { return calls.front().departure; }
    double lastTime() const { return calls.back().arrival; }
    // Kilometre of the line where the train is at a minute of its run: its station's while it
    // stands there, along the run's speed profile between stops.
    double kmAt(double minute) const;
};

struct PlanOptions {
    // Minutes between two trains at a station on one track; shorter where one of them stops
    // there, since it stands beside the main track and clears it once it has turned off.
    double headway = 3.0;
    double headwayAtStop = 2.0;
    int firstMinute = 6 * 60;
    int lastMinute = 23 * 60 + 59;
    // A train stands at most this long at an intermediate stop, waits included; a path that
    // needs more is moved instead: the train leaves its origin up to its type's maxShift minutes
    // earlier or later, and of the paths that keep every rule the cheapest is taken, a minute off
    // the hourly pattern costing shiftCost minutes of waiting.
    int maxStand = 12;
    int longStand = 10;    // stands this long count heavily against a path
    int maxTotalWait = 60; // minutes a train waits for others on its whole run, at most
    int maxShift = 60;     // no train moves further, whatever its type allows
    double shiftCost = 2.0;
};

// One departure of a service row at its origin, with the numbers its group gives it.
struct PlannedDeparture {
    const Service* service = nullptr;
    std::size_t index = 0; // in the row's departures
    int minute = 0;        // the row's minute at the origin
    int nameNumber = 0;
    int branchNumber = 0; // the branch part's name number; 0 without one
    // The train number in the index: the type's number base plus the name number.
    int trainNumber = 0;
};

// Every departure of every row, numbered as a timetable numbers them: rows of one type, line and
// direction with the same first number form a group whose trains count in order of departure,
// +2 each; a branch part counts by the departure of the train that carries it.
std::vector<PlannedDeparture> plannedDepartures(const Sources& src);

class Planner {
  public:
    Planner(const Network& net, const Sources& src, PlanOptions options = {});

    // Every train of every service, paths laid, branch trains derived. Throws
    // std::runtime_error naming the service of a fault.
    std::vector<Train> plan();

    // Lays the paths of the given trains in order: a train waits at its last stop before any
    // place where it would catch a train laid before it, and at its last stop with room to be
    // passed before any place where one would catch it. It overtakes, and is overtaken, only
    // where a station lets one train pass another; never a train of its own type; and no more
    // trains stand at a platform at once than it has tracks. Throws when a train finds no path.
    void layPaths(std::vector<Train>& trains) const;

    // Stop times from the origin's departure, the runs, the dwells and the waits.
    static void timeTrain(Train& t);

  private:
    class PathLayer; // the state of one layPaths: what the trains laid so far hold

    std::shared_ptr<const RunProfile> profile(Line line, const Performance& perf,
                                              const QString& perfKey, int fromSeq, int toSeq,
                                              double allowance) const;
    Train makeTrain(const Service& s, int departure, int nameNumber, const QString& carried) const;
    Train makeBranch(const Service& branch, const Train& carrier, int nameNumber) const;
    int seqOf(Line line, const QString& station, const QString& serviceId) const;
    const StationTrack* trackAt(const Train& t, int seq) const;
    // How far the train may leave off its planned minute: its type's limit within maxShift.
    int shiftLimit(const Train& t) const;
    // The stand its type keeps rare; 0 = none.
    int standLimit(const Train& t) const;

    const Sources& src_;
    PlanOptions options_;
    std::array<std::vector<Station>, kLineCount> lines_;
    std::array<std::vector<LineStretch>, kLineCount> stretches_;
    mutable std::map<QString, std::shared_ptr<const RunProfile>> profiles_;
};

} // namespace datagen::tt
