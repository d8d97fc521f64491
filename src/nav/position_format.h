#pragma once
// Positions as degrees-minutes-seconds, decimal degrees and degrees with decimal
// minutes, and the course as a compass point and heading text.
#include <string_view>

#include "nav/fix_state.h"

// NMEA ddmm.mmmm to decimal degrees.
double nmeaToDegrees(double nmeaValue);

// An unsigned record of an NMEA value: degrees, minutes, seconds, dmsText without the
// letter, rawValue and decimalDegrees; the other texts empty.
CoordinateRecord buildCoordinate(double nmeaValue);

// Stores the hemisphere field, signs the values for "S" and "W", and builds the texts.
void applyHemisphere(CoordinateRecord& record, std::string_view hemisphereField);

// Writes compassPointText and headingText of `fix` from a course in degrees. Caller
// holds fixStateMutex when `fix` is the live fixState.
void updateHeading(FixState& fix, double courseDegrees);
