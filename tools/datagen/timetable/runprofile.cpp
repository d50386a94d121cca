/*
 * Builds a train's run between two stops on a fixed distance grid, then answers time-for-distance
 * and distance-for-time questions from it. The constructor takes a speed limit and allowance for
 * each grid step from the line stretches, finds speeds at the grid points with a forward
 * acceleration pass and a backward braking pass, and sums the seconds per step. secondsAt and kmAt
 * interpolate linearly in that table, for runs in either direction. Performance::of and coupled
 * supply the capabilities the constructor reads.
 */
#include "tools/datagen/timetable/runprofile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datagen::tt {

namespace {
// Fine enough that a station stop of a few hundred metres' braking is resolved.
constexpr double kGridKm = 0.05;
} // namespace

Performance Performance::of(const RollingStock& stock)
{
    return {stock.accel, stock.knee, stock.brake, stock.top};
}

Performance Performance::coupled(const Performance& a, const Performance& b)
{
    Performance p{
        std::min(a.accel, b.accel), std::min(a.knee, b.knee), std::min(a.brake, b.brake), {}};
    // A section where either set has no top speed gets 0, so the coupled train cannot run there
    // and RunProfile throws.
    for (std::size_t s = 0; s < p.top.size(); ++s)
        p.top[s] = (a.top[s] > 0 && b.top[s] > 0) ? std::min(a.top[s], b.top[s]) : 0;
    return p;
}

RunProfile::RunProfile(const std::vector<LineStretch>& stretches, const Performance& perf,
                       double fromKm, double toKm, double extraAllowance)
    : fromKm_(fromKm), toKm_(toKm)
{
    const double length = std::abs(toKm - fromKm);
    if (length <= 0)
        throw std::runtime_error("a run needs two different stops");
    // At least one step. For example, a 0.12 km run gives ceil(2.4) = 3 steps of 0.04 km.
    const std::size_t n = std::max<std::size_t>(1, std::size_t(std::ceil(length / kGridKm)));
    step_ = length / double(n);
    const double sign = toKm > fromKm ? 1.0 : -1.0;

    // Limit (m/s) and allowance over each grid step, taken at the step's middle.
    std::vector<double> limit(n);
    std::vector<double> allowance(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double km = fromKm + sign * (double(i) + 0.5) * step_;
        const LineStretch* found = nullptr;
        // The first listed stretch containing the midpoint wins; bounds are inclusive.
        for (const LineStretch& s : stretches)
            if (km >= s.fromKm && km <= s.toKm) {
                found = &s;
                break;
            }
        if (!found)
            throw std::runtime_error("no line stretch at km " + std::to_string(km));
        double v = perf.top[std::size_t(found->section)];
        if (v <= 0)
            throw std::runtime_error("the rolling stock does not run at km " + std::to_string(km));
        if (found->limit > 0)
            v = std::min(v, found->limit);
        limit[i] = v / 3.6;
        // Floored at 0 so a negative extra allowance never makes a step faster than the computed
        // speeds.
        allowance[i] = std::max(0.0, found->allowance + extraAllowance);
    }

    // Speeds at the grid points: accelerate as far as the limits let, then brake backwards
    // from every lower limit and from the stop.
    const double dx = step_ * 1000.0;
    std::vector<double> v(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double kmh = v[i] * 3.6;
        // Constant acceleration up to the knee, then falling as knee/speed. With accel 2.0, knee
        // 100 and 200 km/h, this gives 1.0 km/h/s.
        const double a = (kmh <= perf.knee ? perf.accel : perf.accel * perf.knee / kmh) / 3.6;
        // A grid point between two steps keeps both steps' limits.
        const double cap = std::min(limit[i], i + 1 < n ? limit[i + 1] : limit[i]);
        v[i + 1] = std::min(cap, std::sqrt(v[i] * v[i] + 2 * a * dx));
    }
    v[n] = 0;
    const double b = perf.brake / 3.6;
    // The backward pass lowers each point so the train can still brake to the next one, which ends
    // the run at standstill.
    for (std::size_t i = n; i-- > 0;)
        v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2 * b * dx));

    times_.assign(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        // The floor keeps a step that starts and ends at 0 m/s from dividing by zero.
        const double mean = std::max((v[i] + v[i + 1]) / 2, 0.1);
        times_[i + 1] = times_[i] + dx / mean * (1.0 + allowance[i]);
        topSpeed_ = std::max(topSpeed_, v[i] * 3.6);
    }
}

double RunProfile::secondsAt(double km) const
{
    const double x = std::clamp(std::abs(km - fromKm_) / step_, 0.0, double(times_.size() - 1));
    // Capped so that i + 1 stays inside the table at the run's far end.
    const std::size_t i = std::min(std::size_t(x), times_.size() - 2);
    const double f = x - double(i);
    return times_[i] + f * (times_[i + 1] - times_[i]);
}

double RunProfile::kmAt(double seconds) const
{
    if (seconds <= 0)
        return fromKm_;
    if (seconds >= times_.back())
        return toKm_;
    // Times rise strictly, since every step adds a positive time, so this finds the step that
    // holds the given second.
    const auto it = std::upper_bound(times_.begin(), times_.end(), seconds);
    const std::size_t i = std::size_t(it - times_.begin()) - 1;
    const double f = (seconds - times_[i]) / (times_[i + 1] - times_[i]);
    const double x = (double(i) + f) * step_;
    return fromKm_ + (toKm_ > fromKm_ ? x : -x);
}

} // namespace datagen::tt
