#include "sim/drive.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "sim/angles.h"

namespace sim {

namespace {

constexpr double kEarthRadiusMetres = 6371008.8;
constexpr double kMetresPerSecondPerMph = 0.44704;
constexpr double kStepSeconds = 0.1;
// Pulling away: brisk from rest, gentler at motorway speed (m/s² at rest, and the loss per
// m/s of speed).
constexpr double kAccelerationAtRest = 2.0;
constexpr double kAccelerationFadePerMetrePerSecond = 0.025;
// Braking is planned at 2 m/s²; up to 3 m/s² is allowed to catch up with the plan when a
// step lands past the ideal braking curve.
constexpr double kPlannedBraking = 2.0;
constexpr double kHardestBraking = 3.0;
// Closer than this to a stop line, the vehicle is taken to be standing on it (metres).
constexpr double kStopSnapMetres = 0.3;
// A route whose ends are closer than this is a circuit and is driven round again (metres).
constexpr double kCircuitGapMetres = 20.0;
// Corners sharper than 15° are taken at 60 mph or less, down to 12 mph at 90° and above.
constexpr double kGentleCornerDegrees = 15.0;
constexpr double kSharpCornerDegrees = 90.0;
constexpr double kGentleCornerMph = 60.0;
constexpr double kSharpCornerMph = 12.0;
// Drift of the cruising speed around the target (fraction), over two wavelengths of road.
constexpr double kSpeedDrift = 0.03;
constexpr double kDriftLongMetres = 900.0;
constexpr double kDriftShortMetres = 230.0;

// Longitude difference b - a folded into -180..180, so legs may cross the antimeridian.
double longitudeDelta(double a, double b) {
    double delta = b - a;
    while (delta > 180.0) {
        delta -= 360.0;
    }
    while (delta < -180.0) {
        delta += 360.0;
    }
    return delta;
}

double haversineMetres(const Waypoint& a, const Waypoint& b) {
    const double lat1 = radians(a.latitudeDegrees);
    const double lat2 = radians(b.latitudeDegrees);
    const double dLat = lat2 - lat1;
    const double dLon = radians(longitudeDelta(a.longitudeDegrees, b.longitudeDegrees));
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2.0 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

// Initial true bearing from a to b, 0 to below 360 degrees.
double bearingDegrees(const Waypoint& a, const Waypoint& b) {
    const double lat1 = radians(a.latitudeDegrees);
    const double lat2 = radians(b.latitudeDegrees);
    const double dLon = radians(longitudeDelta(a.longitudeDegrees, b.longitudeDegrees));
    const double y = std::sin(dLon) * std::cos(lat2);
    const double x =
        std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    const double bearing = std::fmod(degrees(std::atan2(y, x)) + 360.0, 360.0);
    return bearing >= 360.0 ? 0.0 : bearing;
}

double turnDegrees(double inBearing, double outBearing) {
    const double turn = std::fabs(std::fmod(outBearing - inBearing + 540.0, 360.0) - 180.0);
    return turn;
}

}  // namespace

Drive::Drive(const Route& route) : points_(route.waypoints) {
    const size_t count = points_.size();
    cumulativeMetres_.assign(count, 0.0);
    cornerSpeedMetresPerSecond_.assign(count, 0.0);
    double fastest = 0.0;
    for (size_t i = 0; i + 1 < count; ++i) {
        cumulativeMetres_[i + 1] =
            cumulativeMetres_[i] + haversineMetres(points_[i], points_[i + 1]);
        legBearingDegrees_.push_back(bearingDegrees(points_[i], points_[i + 1]));
        legSpeedMetresPerSecond_.push_back(points_[i].speedMph * kMetresPerSecondPerMph);
        fastest = std::max(fastest, legSpeedMetresPerSecond_.back());
    }
    totalMetres_ = cumulativeMetres_.back();
    lookAheadMetres_ = fastest * fastest / (2.0 * kPlannedBraking) + 10.0;
    closedLoop_ = haversineMetres(points_.front(), points_.back()) < kCircuitGapMetres;
    waypointAltitudes_ = std::none_of(points_.begin(), points_.end(), [](const Waypoint& p) {
        return std::isnan(p.altitudeMetres);
    });
    for (size_t i = 1; i + 1 < count; ++i) {
        const double turn = turnDegrees(legBearingDegrees_[i - 1], legBearingDegrees_[i]);
        if (turn > kGentleCornerDegrees) {
            const double sharpness = (std::min(turn, kSharpCornerDegrees) - kGentleCornerDegrees) /
                                     (kSharpCornerDegrees - kGentleCornerDegrees);
            const double mph = kGentleCornerMph + (kSharpCornerMph - kGentleCornerMph) * sharpness;
            cornerSpeedMetresPerSecond_[i] = mph * kMetresPerSecondPerMph;
        }
    }
    course_ = legBearingDegrees_.front();
    startLap(true);
}

void Drive::startLap(bool firstLap) {
    if (!firstLap) {
        ++laps_;
        reverse_ = closedLoop_ ? false : !reverse_;
    }
    lapMetres_ = 0.0;
    speed_ = 0.0;
    nextLimit_ = 0;
    atLapEnd_ = false;
    waitLeft_ = firstLap ? points_.front().stopSeconds : 0.0;
    limits_.clear();
    const size_t count = points_.size();
    for (size_t k = 1; k < count; ++k) {
        const size_t index = reverse_ ? count - 1 - k : k;
        const double along =
            reverse_ ? totalMetres_ - cumulativeMetres_[index] : cumulativeMetres_[index];
        const double wait = points_[index].stopSeconds;
        if (k + 1 == count) {
            limits_.push_back({along, 0.0, true, wait, true});
            break;
        }
        // The leg that starts here, in the direction of travel.
        const size_t leg = reverse_ ? index - 1 : index;
        limits_.push_back({along, legSpeedMetresPerSecond_[leg], false, 0.0, false});
        if (cornerSpeedMetresPerSecond_[index] > 0.0) {
            limits_.push_back({along, cornerSpeedMetresPerSecond_[index], false, 0.0, false});
        }
        if (wait > 0.0) {
            limits_.push_back({along, 0.0, true, wait, false});
        }
    }
}

double Drive::forwardMetres() const {
    return reverse_ ? totalMetres_ - lapMetres_ : lapMetres_;
}

size_t Drive::legAt(double forward) const {
    // Driving forward, a waypoint belongs to the leg that leaves it; driving back, to the
    // leg that arrives at it from the far end.
    const auto begin = cumulativeMetres_.begin();
    const auto found = reverse_ ? std::lower_bound(begin, cumulativeMetres_.end(), forward)
                                : std::upper_bound(begin, cumulativeMetres_.end(), forward);
    const auto index = static_cast<std::ptrdiff_t>(found - begin) - 1;
    return static_cast<size_t>(
        std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(points_.size()) - 2));
}

double Drive::altitudeAt(double forward) const {
    if (!waypointAltitudes_) {
        // No heights given: gentle made-up hills, 7 to 33 m, repeating every few km.
        const double x = forward / 1000.0;
        return 20.0 + 9.0 * std::sin(2.0 * std::numbers::pi * x / 3.2) +
               4.0 * std::sin(2.0 * std::numbers::pi * x / 1.15 + 1.3);
    }
    const size_t leg = legAt(forward);
    const double length = cumulativeMetres_[leg + 1] - cumulativeMetres_[leg];
    const double f = std::clamp((forward - cumulativeMetres_[leg]) / length, 0.0, 1.0);
    // Smoothstep: the slope is zero at every waypoint, so the profile has no kinks.
    const double eased = f * f * (3.0 - 2.0 * f);
    const double from = points_[leg].altitudeMetres;
    return from + (points_[leg + 1].altitudeMetres - from) * eased;
}

void Drive::step(double seconds) {
    if (waitLeft_ > 0.0) {
        waitLeft_ -= seconds;
        if (waitLeft_ > 1e-9) {
            return;
        }
        waitLeft_ = 0.0;
        if (atLapEnd_) {
            startLap(false);
        }
        return;
    }
    const size_t leg = legAt(forwardMetres());
    // Nobody holds a target speed exactly: drift a few per cent either side along the road.
    const double along = forwardMetres();
    const double drift =
        kSpeedDrift * std::sin(2.0 * std::numbers::pi * along / kDriftLongMetres) +
        0.5 * kSpeedDrift * std::sin(2.0 * std::numbers::pi * along / kDriftShortMetres);
    double allowed = legSpeedMetresPerSecond_[leg] * (1.0 + drift);
    for (size_t j = nextLimit_; j < limits_.size(); ++j) {
        const double ahead = limits_[j].distanceMetres - lapMetres_;
        if (ahead > lookAheadMetres_) {
            break;
        }
        const double v = limits_[j].speedMetresPerSecond;
        allowed =
            std::min(allowed, std::sqrt(v * v + 2.0 * kPlannedBraking * std::max(0.0, ahead)));
    }
    double next = speed_;
    if (speed_ < allowed) {
        const double acceleration =
            kAccelerationAtRest - kAccelerationFadePerMetrePerSecond * speed_;
        next = std::min(allowed, speed_ + acceleration * seconds);
    } else {
        next = std::max(allowed, speed_ - kHardestBraking * seconds);
    }
    const double moved = 0.5 * (speed_ + next) * seconds;

    size_t stopIndex = nextLimit_;
    while (stopIndex < limits_.size() && !limits_[stopIndex].stop) {
        ++stopIndex;
    }
    // Every lap ends with a stop, so there is always one ahead.
    const Limit& stop = limits_[stopIndex];
    if (lapMetres_ + moved >= stop.distanceMetres - kStopSnapMetres) {
        lapMetres_ = stop.distanceMetres;
        speed_ = 0.0;
        waitLeft_ = stop.waitSeconds;
        nextLimit_ = stopIndex + 1;
        atLapEnd_ = stop.lapEnd;
        if (atLapEnd_ && waitLeft_ <= 0.0) {
            startLap(false);
        }
        return;
    }
    lapMetres_ += moved;
    speed_ = next;
    while (nextLimit_ < limits_.size() && !limits_[nextLimit_].stop &&
           limits_[nextLimit_].distanceMetres <= lapMetres_) {
        ++nextLimit_;
    }
    const double bearing = legBearingDegrees_[legAt(forwardMetres())];
    course_ = reverse_ ? std::fmod(bearing + 180.0, 360.0) : bearing;
}

void Drive::advance(double seconds) {
    const auto steps = std::llround(seconds / kStepSeconds);
    for (long long i = 0; i < steps; ++i) {
        step(kStepSeconds);
    }
}

DriveState Drive::state() const {
    DriveState state;
    const double forward = forwardMetres();
    const size_t leg = legAt(forward);
    const double length = cumulativeMetres_[leg + 1] - cumulativeMetres_[leg];
    const double f = std::clamp((forward - cumulativeMetres_[leg]) / length, 0.0, 1.0);
    const Waypoint& a = points_[leg];
    const Waypoint& b = points_[leg + 1];
    state.latitudeDegrees = a.latitudeDegrees + (b.latitudeDegrees - a.latitudeDegrees) * f;
    double longitude =
        a.longitudeDegrees + longitudeDelta(a.longitudeDegrees, b.longitudeDegrees) * f;
    if (longitude > 180.0) {
        longitude -= 360.0;
    } else if (longitude < -180.0) {
        longitude += 360.0;
    }
    state.longitudeDegrees = longitude;
    state.speedMetresPerSecond = speed_;
    state.courseDegrees = course_;
    state.altitudeMetres = altitudeAt(forward);
    state.lapsCompleted = laps_;
    return state;
}

double Drive::firstLapSeconds(const Route& route) {
    Drive drive(route);
    long long steps = 0;
    while (drive.laps_ == 0) {
        drive.step(kStepSeconds);
        ++steps;
    }
    return static_cast<double>(steps) * kStepSeconds;
}

}  // namespace sim
