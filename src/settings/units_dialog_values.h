#pragma once
// What the Units dialog shows and stores: the six speed limits, the units, the position
// format and the scales and tolerances measured in them. Every number is a field's text,
// so that a field left as it was shown keeps its setting (a negative elevation offset has
// no digits-only way back in).
#include <array>
#include <cstdint>
#include <string>

constexpr int kSpeedLimitCount = 6;

struct UnitsDialogValues {
    std::array<std::string, kSpeedLimitCount> limitTexts;  // display speed unit
    int32_t unitsIndex = -1;                               // "knots", "km/h", "mph"
    int32_t elevUnitsIndex = -1;                           // "metres", "feet"
    int32_t locDisplayIndex = -1;                          // the five position formats
    std::string maxElevText;                               // display elevation unit
    std::string elevOffsetText;                            // display elevation unit
    std::string maxSpeedText;                              // display speed unit
    std::string movementToleranceText;                     // display speed unit
};

// The values the dialog opens with.
UnitsDialogValues unitsDialogValues();

// Stores what the confirmed dialog shows, in this order: the six limits, "Units",
// "ElevUnits", the unit labels made anew, "LocDisplay", "MaxSpeed", "MaxElev",
// "ElevOffset", "MovementTolerance"; then saves the group. Nothing already counted is
// converted to the new units. `opened` is what the dialog showed on opening.
void storeUnitsDialogValues(const UnitsDialogValues& confirmed, const UnitsDialogValues& opened);
