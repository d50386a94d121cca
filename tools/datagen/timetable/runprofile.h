// The run of a train between two stops: speed over distance from acceleration, the speed limits
// of the line and braking, and from it the time at every point of the run.
#pragma once

#include "tools/datagen/timetable/sources.h"

#include <array>
#include <vector>

namespace datagen::tt {

// What a train (one set, or two coupled sets) can do.
struct Performance {
    double accel = 1.0; // km/h/s from standstill
    double knee = 100;  // km/h where constant power begins
    double brake = 2.0; // km/h/s
    std::array<double, kSectionCount> top{};

    static Performance of(const RollingStock& stock);
    // Two coupled sets run as the weaker of the two.
    static Performance coupled(const Performance& a, const Performance& b);
};

class RunProfile {
  public:
    // A run from standstill at fromKm to standstill at toKm (either way along the line) over the
    // given stretches of that line, with extraAllowance added to each stretch's running
    // allowance. Throws std::runtime_error where the stock cannot run.
    RunProfile(const std::vector<LineStretch>& stretches, const Performance& perf, double fromKm,
               double toKm, double extraAllowance = 0);

    double seconds() const { return times_.back(); }
    // Time from the start when the train passes a kilometre of the run.
    double secondsAt(double km) const;
    // Where the train is at a time from the start; clamped to the run.
    double kmAt(double seconds) const;
    double topSpeed() const { return topSpeed_; } // km/h reached

  private:
    double fromKm_;
    double toKm_;
    double step_;               // km per grid step
    std::vector<double> times_; // seconds at each grid point
    double topSpeed_ = 0;
};

} // namespace datagen::tt
