#pragma once
// Conversion factors that several computations share, each written out as the double it
// has always been, so that distances, bearings and the screens' angles stay the same to
// the last digit.

// pi/180 and 180/pi with pi taken as 3.1415926535898, as the distances, the camera
// bearings and the screens' angles have always been computed.
inline constexpr double kDegreesToRadians = 0.017453292519943334;
inline constexpr double kRadiansToDegrees = 57.295779513082195;

inline constexpr double kStatuteMilesPerNauticalMile = 1.150779447584;

// The double nearest 1/60: multiplying by it, not dividing, keeps every minute of a clock
// and of a position text identical to what earlier releases showed.
inline constexpr double kPerMinute = 0.016666666666666666;
