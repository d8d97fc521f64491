#include "nav/units.h"

// TODO(helper): units.
int32_t truncateToInt(double) { return 0; }
double greatCircleDistance(double, double, double, double) { return 0.0; }
double convertSpeed(double) { return 0.0; }
void convertElevation(double) {}
void refreshUnitLabels() {}
double shortDistanceFactor() { return 0.0; }
