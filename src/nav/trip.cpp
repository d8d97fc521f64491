#include "nav/trip.h"

#include <algorithm>
#include <cmath>

#include "nav/conversion_factors.h"
#include "nav/fix_state.h"
#include "nav/text_format.h"
#include "nav/units.h"

TripCounters tripCounters;
std::mutex tripCountersMutex;

namespace {

constexpr double kSaneSpeedKnots = 1500.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kHalfDaySeconds = 43200.0;
// Faster than any airliner: a step that would need more is a jump of the receiver or
// of the recording (two logs played one after the other), not a journey.
constexpr double kFastestStepMetresPerSecond = 350.0;
constexpr double kMetresPerNauticalMile = 1852.0;
constexpr double kMetresPerKilometre = 1000.0;
constexpr std::size_t kCounterTextCapacity = 15;  // characters
constexpr std::size_t kSpeedTextCapacity = 9;     // characters

// Doubles nearest 1/100, 1/10 and 1/3600 (and kPerMinute, 1/60): multiplying by them, not dividing,
// keeps every digit and clock text identical to what earlier releases showed.
constexpr double kHundredth = 0.01;
constexpr double kTenth = 0.1;
constexpr double kPerHour = 0.0002777777777777778;

void assignCounterText(std::string& out, const std::string& text) {
    assignCut(out, text, kCounterTextCapacity);
}

void formatTopSpeed() {
    std::string text;
    // Three-digit speeds drop the decimal so that the text still fits its box.
    formatFixed(text, tripCounters.topSpeed, tripCounters.topSpeed >= 100.0 ? 0 : 1);
    assignCounterText(tripCounters.topSpeedText, text);
}

void formatTripDistance() {
    std::string text;
    formatFixed(text, tripCounters.tripDistance, 3, 5, true);
    assignCounterText(tripCounters.tripDistanceText, text);
}

void formatTotalDistance() {
    std::string text;
    formatInt(text, tripCounters.totalDistanceWhole, 6, true);
    assignCounterText(tripCounters.totalDistanceText, text);
}

void formatAverageSpeed() {
    std::string text;
    formatFixed(text, tripCounters.averageSpeed, 1, 3);
    assignCounterText(tripCounters.averageSpeedText, text);
}

void formatTripTime() {
    const SplitTime time = splitSeconds(tripCounters.tripSeconds);
    std::string text;
    appendInt(text, time.hours, 2, true);
    text += ':';
    appendInt(text, time.minutes, 2, true);
    text += ':';
    appendInt(text, time.seconds, 2, true);
    assignCounterText(tripCounters.tripTimeText, text);
}

// Distance per hour of trip time. Only a positive time divides, and the average is shown
// by its size. A quotient too large for a double keeps the last average rather than
// showing "inf".
void refreshAverageSpeed() {
    if (tripCounters.tripSeconds > 0.0) {
        const double average = tripCounters.tripDistance * 3600.0 / tripCounters.tripSeconds;
        if (std::isfinite(average)) {
            tripCounters.averageSpeed = average;
        }
    }
    if (tripCounters.averageSpeed < 0.0) {
        tripCounters.averageSpeed = tripCounters.averageSpeed * -1.0;
    }
    formatAverageSpeed();
}

// The stored integer for a value kept in units of 1/scale. A value that restoring the
// next integer would reproduce exactly is stored as that integer: truncation alone would
// turn a restored 4.007 (4007 x 0.001 = 4.006999...) into 4006 and lose a thousandth at
// every restart.
int32_t storedScaled(double value, double scale, double inverseScale) {
    const int32_t truncated = truncateToInt(value * scale);
    if (truncated < 2147483647 && static_cast<double>(truncated + 1) * inverseScale == value) {
        return truncated + 1;
    }
    return truncated;
}

// Seconds from one time of day to a later one. A step back of more than 12 hours is a
// midnight crossing (a sentence missed at midnight must not take a day off the trip);
// any other step back is the receiver's clock correcting itself and adds nothing.
double forwardSeconds(double from, double to) {
    const double difference = to - from;
    if (difference < -kHalfDaySeconds) {
        return difference + kSecondsPerDay;
    }
    return difference < 0.0 ? 0.0 : difference;
}

double fixTimeOfDay(const FixState& fix) {
    const DateTime& utc = fix.utcDateTime;
    return static_cast<double>((utc.hour * 60 + utc.minute) * 60 + utc.second) +
           static_cast<double>(utc.milliseconds) * 0.001;
}

// An unknown "Units" keeps distances in nautical miles, as the distance itself does.
double metresPerDistanceUnit(UnitSystem units) {
    switch (units) {
        case UnitSystem::Metric:
            return kMetresPerKilometre;
        case UnitSystem::Imperial:
            return kMetresPerNauticalMile / kStatuteMilesPerNauticalMile;
        case UnitSystem::Nautical:
            break;
    }
    return kMetresPerNauticalMile;
}

// A step counts only between two valid fixes: from a void sentence's position (a
// receiver starting up, or one that lost its fix) it would measure from wherever that
// sentence pointed. It must also be possible in the time since that fix, counted with
// the fractions of a second and as at least one second, so that receivers sending
// several fixes a second are not penalised.
bool stepCounts(const FixState& fix, UnitSystem units, double distance) {
    const TripStepStart& start = tripCounters.stepStart;
    if (!start.known || fix.previousLatitude.decimalDegrees != start.latitude ||
        fix.previousLongitude.decimalDegrees != start.longitude) {
        return false;
    }
    const double seconds = std::max(forwardSeconds(start.timeOfDay, fixTimeOfDay(fix)), 1.0);
    return distance * metresPerDistanceUnit(units) <= kFastestStepMetresPerSecond * seconds;
}

void rememberStepStart(const FixState& fix) {
    TripStepStart& start = tripCounters.stepStart;
    start.known = true;
    start.latitude = fix.latitude.decimalDegrees;
    start.longitude = fix.longitude.decimalDegrees;
    start.timeOfDay = fixTimeOfDay(fix);
}

}  // namespace

void updateSpeed(FixState& fix, UnitSystem units, bool showDecimal, double speedKnots) {
    // Receivers report nonsense speeds while they settle; those count as standing still.
    const double knots = speedKnots > kSaneSpeedKnots ? 0.0 : speedKnots;
    double speed = convertSpeed(fix, units, knots);

    // The top speed keeps its decimals even when the display drops them.
    if (speed > tripCounters.topSpeed) {
        tripCounters.topSpeed = speed;
        formatTopSpeed();
    }

    int precision = 1;
    if (!(speed < 100.0 && showDecimal)) {
        // Everything downstream (limits, movement, logs) sees the speed as displayed.
        speed = static_cast<double>(truncateToInt(speed));
        precision = 0;
    }
    fix.speed = speed;
    std::string text;
    formatFixed(text, speed, precision);
    assignCut(fix.speedText, text, kSpeedTextCapacity);

    // Integer products are formed in 64 bits so that a clamped digit cannot overflow.
    const int32_t hundreds = truncateToInt(speed * kHundredth);
    const double belowHundreds = speed - static_cast<double>(int64_t{hundreds} * 100);
    const int32_t tens = truncateToInt(belowHundreds * kTenth);
    const int32_t ones = truncateToInt(belowHundreds - static_cast<double>(int64_t{tens} * 10));
    fix.speedHundreds = hundreds;
    fix.speedTens = tens;
    fix.speedOnes = ones;
}

void updateTrip(const FixState& fix, UnitSystem units, double movementTolerance) {
    if (fix.speed >= movementTolerance) {
        const double distance = greatCircleDistance(
            units, fix.latitude.decimalDegrees, fix.longitude.decimalDegrees,
            fix.previousLatitude.decimalDegrees, fix.previousLongitude.decimalDegrees);
        if (stepCounts(fix, units, distance)) {
            tripCounters.tripDistance += distance;
            tripCounters.totalDistance += distance;
        }
    }
    rememberStepStart(fix);
    tripCounters.totalDistanceWhole = truncateToInt(tripCounters.totalDistance);
    formatTripDistance();
    formatTotalDistance();

    tripCounters.tripSeconds +=
        forwardSeconds(tripCounters.previousSecondsOfDay, tripCounters.secondsOfDay);
    tripCounters.previousSecondsOfDay = tripCounters.secondsOfDay;

    refreshAverageSpeed();
    formatTripTime();
}

SplitTime splitSeconds(double seconds) {
    SplitTime time;
    time.hours = truncateToInt(seconds * kPerHour);
    const double rest = seconds - static_cast<double>(int64_t{time.hours} * 3600);
    time.minutes = truncateToInt(rest * kPerMinute);
    time.seconds = truncateToInt(rest - static_cast<double>(int64_t{time.minutes} * 60));
    return time;
}

void resetTrip() {
    std::lock_guard lock(tripCountersMutex);
    tripCounters.tripDistance = 0.0;
    tripCounters.averageSpeed = 0.0;
    tripCounters.previousSecondsOfDay = tripCounters.secondsOfDay;
    tripCounters.secondsOfDay = 0.0;
    tripCounters.tripSeconds = 0.0;
    tripCounters.averageSpeedText = "0.0";
    tripCounters.tripDistanceText = "0.000";
    tripCounters.tripTimeText = "00:00:00";
}

void resetTotal() {
    std::lock_guard lock(tripCountersMutex);
    tripCounters.totalDistance = 0.0;
    tripCounters.totalDistanceWhole = 0;
    // Five digits until the next valid fix writes the usual six.
    tripCounters.totalDistanceText = "00000";
}

void resetTopSpeed() {
    std::lock_guard lock(tripCountersMutex);
    tripCounters.topSpeed = 0.0;
    tripCounters.topSpeedText = "0.0";
}

void restoreCounters(const PersistedCounters& stored, bool saveTopSpeed) {
    std::lock_guard lock(tripCountersMutex);
    tripCounters.totalDistanceWhole = stored.distTotal.value_or(0);
    tripCounters.totalDistance = static_cast<double>(tripCounters.totalDistanceWhole);
    formatTotalDistance();

    tripCounters.topSpeed = (saveTopSpeed && stored.speedTop.has_value())
                                ? static_cast<double>(*stored.speedTop) * kTenth
                                : 0.0;
    formatTopSpeed();

    tripCounters.tripDistance =
        stored.distTrip.has_value() ? static_cast<double>(*stored.distTrip) * 0.001 : 0.0;
    formatTripDistance();

    // A trip time below zero was left by a clock that ran backwards; it never happened.
    tripCounters.tripSeconds =
        stored.timeTrip.has_value() ? static_cast<double>(std::max(*stored.timeTrip, 0)) : 0.0;
    if (tripCounters.tripSeconds > 0.0) {
        refreshAverageSpeed();
        formatTripTime();
    }
}

PersistedCounters persistCounters() {
    std::lock_guard lock(tripCountersMutex);
    PersistedCounters stored;
    stored.distTotal = tripCounters.totalDistanceWhole;
    stored.distTrip = storedScaled(tripCounters.tripDistance, 1000.0, 0.001);
    stored.timeTrip = truncateToInt(tripCounters.tripSeconds);
    stored.speedTop = storedScaled(tripCounters.topSpeed, 10.0, kTenth);
    return stored;
}
