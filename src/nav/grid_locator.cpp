#include "nav/grid_locator.h"

// TODO(helper): grid locator.
std::string gridLocatorOf(double, double) { return {}; }
void updateGridLocator() {}
