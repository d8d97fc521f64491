#include "nav/national_grid.h"

// TODO(helper): national grid.
bool updateNationalGrid() { return false; }
bool nationalGridOf(double, double, double&, double&) { return false; }
void formatNationalGrid(double, double) {}
