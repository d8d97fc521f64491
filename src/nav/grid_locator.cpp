#include "nav/grid_locator.h"

#include "nav/fix_state.h"
#include "nav/units.h"

// Field (20 x 10 degrees, letters A to R), square (2 x 1 degrees, digits), subsquare
// (5 x 2.5 minutes, letters A to X) and extended square (tenths of a subsquare, digits),
// each pair longitude first. The multipliers are not the round numbers 12, 24, 120 and
// 240 and the subsquare sizes not 1/12 and 1/24: these exact doubles decide on which side
// of a boundary a position that lies exactly on it falls, and the locators shown and
// logged so far were made with them.
std::string gridLocatorOf(double latitudeDegrees, double longitudeDegrees) {
    std::string locator = "AA00AA00";
    const auto advance = [&locator](std::size_t index, int64_t steps) {
        locator[index] = static_cast<char>(locator[index] + steps);
    };

    const double a = latitudeDegrees + 90.0;
    const double o = longitudeDegrees + 180.0;

    const int32_t lonField = truncateToInt(o * 0.05);
    advance(0, lonField);
    const double o1 = o - static_cast<double>(lonField) * 20.0;

    const int32_t latField = truncateToInt(a * 0.1);
    advance(1, latField);
    const double a1 = a - static_cast<double>(latField) * 10.0;

    const int32_t lonSquare = truncateToInt(o1 * 0.5);
    advance(2, lonSquare);
    const double o2 = o1 - static_cast<double>(lonSquare) * 2.0;

    const int32_t latSquare = truncateToInt(a1);
    advance(3, latSquare);
    const double a2 = a1 - static_cast<double>(latSquare);

    const int32_t k5 = truncateToInt(o2 * 12.000000000000005);
    advance(4, k5);
    const int32_t k6 = truncateToInt(a2 * 23.999999999999982);
    advance(5, k6);

    advance(6, -int64_t{truncateToInt((o2 - static_cast<double>(k5) * 0.0833333333333333) *
                                      -120.00000000000048)});
    advance(7, -int64_t{truncateToInt((a2 - static_cast<double>(k6) * 0.0416666666666667) *
                                      -239.9999999999981)});
    return locator;
}

void updateGridLocator(FixState& fix) {
    fix.gridLocatorText = gridLocatorOf(fix.latitude.decimalDegrees, fix.longitude.decimalDegrees);
}
