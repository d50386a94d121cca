// Which つばさ or こまち runs coupled to which やまびこ between 東京 and its junction.
#pragma once

#include "timetable/trainstops.h"

#include <QString>

#include <optional>
#include <vector>

namespace timetable {

// A branch train couples to the main-line train that reaches its junction at most this long
// before it leaves (down), or leaves the junction at most this long after it arrives (up).
constexpr int kCouplingMinutes = 30;

// One stop of a train: arrival and departure in minutes after midnight, counting on past 24:00
// within the train's run.
struct Call {
    QString station;
    std::optional<int> arrival;
    std::optional<int> departure;
    int first() const { return arrival ? *arrival : *departure; }
    int last() const { return departure ? *departure : *arrival; }
};
// The stops with a time, in running order; a station's arrival and departure rows are one call.
std::vector<Call> callsOf(const std::vector<StopRow>& rows);

struct TrainRun {
    qint16 number = 0;
    QString name;
    std::vector<Call> calls;
};
struct CoupledPair {
    qint16 mainLine;
    qint16 branch;
};
// The pairs running coupled: each branch train that has no main-line entry of its own name
// with the main-line train of its direction nearest in time at its junction.
std::vector<CoupledPair> coupledPairs(const std::vector<TrainRun>& runs);

} // namespace timetable
