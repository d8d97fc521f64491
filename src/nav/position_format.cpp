#include "nav/position_format.h"

// TODO(helper): position formats.
double nmeaToDegrees(double) { return 0.0; }
CoordinateRecord buildCoordinate(double) { return {}; }
void applyHemisphere(CoordinateRecord&, std::string_view) {}
void updateHeading(double) {}
