#pragma once
// Distance between positions, truncation, and the display units for speed, distance
// and elevation with their labels.
#include <cstdint>

// Double to 32-bit integer toward zero (2.9 gives 2, -2.9 gives -2). A value beyond the
// 32-bit range gives the nearest end of the range and NaN gives 0, so that no caller can
// reach an undefined conversion.
int32_t truncateToInt(double value);

// Haversine distance in the current distance unit ("Units"); signed decimal degrees.
double greatCircleDistance(double lat1, double lon1, double lat2, double lon2);

// The central angle between two positions in radians, the step of greatCircleDistance
// before the conversion to a distance (the camera bearings start from it).
double greatCircleAngle(double lat1, double lon1, double lat2, double lon2);

// A central angle in radians as a distance in the current distance unit: the step of
// greatCircleDistance after the angle.
double greatCircleDistanceOfAngle(double angle);

// Knots to the display speed unit; sets fixState.speedUnitLabel. Caller holds
// fixStateMutex. (The 1500-knot limit is applied by updateSpeed.)
double convertSpeed(double knots);

// Writes elevation, elevationText and elevationWithUnitText of fixState from an
// altitude in metres. Caller holds fixStateMutex.
void convertElevation(double altitudeMetres);

// Sets the unit labels from "Units" and "ElevUnits". Takes fixStateMutex itself.
void refreshUnitLabels();

// Multiplier from the current distance unit to metres (km) or yards (nm, miles).
double shortDistanceFactor();
