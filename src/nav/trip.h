#pragma once
// The trip computer: the current speed with its digits, the top speed, trip and total
// distance, trip time and average speed, from the stream of valid fixes.
//
// Threads: updateSpeed and updateTrip run on the reader thread, whose RMC handler holds
// fixStateMutex and then tripCountersMutex (always in that order); the resets,
// restoreCounters and persistCounters take tripCountersMutex themselves.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "nav/units.h"

struct FixState;

// The last valid fix: a distance step counts only when it starts there.
struct TripStepStart {
    bool known = false;
    double latitude = 0.0;   // signed decimal degrees
    double longitude = 0.0;  // signed decimal degrees
    double timeOfDay = 0.0;  // UTC seconds since midnight, with the fraction
};

struct TripCounters {
    double tripDistance = 0.0;          // current distance unit
    double totalDistance = 0.0;         // current distance unit
    int32_t totalDistanceWhole = 0;     // whole distance units; stored as "DistTotal"
    double tripSeconds = 0.0;           // seconds
    double averageSpeed = 0.0;          // distance unit per hour, never negative
    double topSpeed = 0.0;              // display speed unit
    double secondsOfDay = 0.0;          // UTC time of day of the latest RMC, whole seconds
    double previousSecondsOfDay = 0.0;  // seconds; 0.0 means not yet set
    std::string tripDistanceText = "0.000";
    std::string totalDistanceText = "00000";
    std::string averageSpeedText = "0.0";
    std::string topSpeedText = "0.0";
    std::string tripTimeText = "00:00:00";
    TripStepStart stepStart;  // bookkeeping of the distance steps, not shown or stored
};

extern TripCounters tripCounters;
extern std::mutex tripCountersMutex;

struct SplitTime {
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
};

// The stored form of the counters ("DistTotal", "DistTrip", "TimeTrip", "SpeedTop").
struct PersistedCounters {
    std::optional<int32_t> distTotal;  // whole distance units
    std::optional<int32_t> distTrip;   // thousandths of the distance unit
    std::optional<int32_t> timeTrip;   // seconds
    std::optional<int32_t> speedTop;   // tenths of the speed unit
};

// Called on each valid fix with the speed over ground in knots; writes speed,
// speedText, the three digits and speedUnitLabel of `fix`, and the top speed, in the
// speed unit of `units`. Without `showDecimal` ("ShowSpeedDecimal") the speed is whole.
void updateSpeed(FixState& fix, UnitSystem units, bool showDecimal, double speedKnots);
// Called on each valid fix after updateSpeed and the heading, with the speed, position,
// previous position and time of `fix`. Adds the step from the previous position to the
// current one only when the previous position is the last valid fix and the step is
// possible (at most 350 m/s since that fix); trip time never runs backwards (a step back
// of more than 12 hours is a midnight crossing).
// A speed below `movementTolerance` (display speed unit) adds no distance.
void updateTrip(const FixState& fix, UnitSystem units, double movementTolerance);
SplitTime splitSeconds(double seconds);

void resetTrip();
void resetTotal();
void resetTopSpeed();

// Rebuilds the counters and their texts from the stored integers at start-up.
void restoreCounters(const PersistedCounters& stored, bool saveTopSpeed);
// The four integers to store at exit (all present).
PersistedCounters persistCounters();
