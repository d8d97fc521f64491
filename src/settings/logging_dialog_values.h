#pragma once
// What the Logging dialog shows and stores: the twelve columns of the CSV track log, in
// the order of their boxes and of the group's save.
#include <array>

constexpr int kLogColumnCount = 12;

using LogColumnBoxes = std::array<bool, kLogColumnCount>;

// Ticked where the column is switched on: "Position_DEC", "Position_DMM",
// "Position_OSGB", "Elevation", "SpeedCurrent", "SpeedAverage", "DistanceTrip",
// "DistanceTotal", "Satellites", "HDOP", "LOC", "GridLocator".
LogColumnBoxes logColumnBoxes();

// Stores the twelve flags from the confirmed boxes and saves the group.
void storeLogColumnBoxes(const LogColumnBoxes& boxes);
