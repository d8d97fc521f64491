/*
 * Checks the grid locator as a pure conversion from signed degrees, then as the text that
 * updateGridLocator writes into the shared fix. The table's edge rows pin down which square owns a
 * position lying on a boundary. Because the second test reads and changes global state, the
 * fixture resets it before a test body runs.
 */
#include "nav/grid_locator.h"

#include <gtest/gtest.h>

#include "nav/fix_state.h"
#include "support/globals.h"

namespace {

class GridLocatorTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
};

TEST_F(GridLocatorTest, LocatorsOfKnownPlaces) {
    struct Row {
        const char* legend;
        double latitude, longitude;  // signed degrees
        const char* locator;
    };
    const Row rows[] = {
        {"London", 51.50833, -0.12317, "IO91WM51"},
        {"Munich", 48.1374, 11.5755, "JN58SD92"},
        {"Sydney", -33.8568, 151.2153, "QF56OD54"},
        {"New York", 40.7128, -74.006, "FN20XR91"},
        {"origin", 0.0, 0.0, "JJ00AA00"},
        {"south-west corner", -90.0, -180.0, "AA00AA00"},
        {"north-east corner runs past R", 90.0, 180.0, "SS00AA00"},
        // 0.125 x 23.999999999999982 stays below 3: the boundary falls to the south.
        {"latitude exactly on a subsquare edge", 0.125, 0.0, "JJ00AC09"},
        // 0.25 x 12.000000000000005 reaches 3: the boundary falls to the east.
        {"longitude exactly on a subsquare edge", 0.0, 0.25, "JJ00DA00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(gridLocatorOf(row.latitude, row.longitude), row.locator);
    }
}

TEST_F(GridLocatorTest, UpdateWritesTheFixText) {
    // The stars are the text after a reset, so the final comparison can only pass if the update
    // wrote the locator.
    EXPECT_EQ(fixState.gridLocatorText, "********");
    fixState.latitude.decimalDegrees = 51.50833;
    fixState.longitude.decimalDegrees = -0.12317;
    updateGridLocator(fixState);
    EXPECT_EQ(fixState.gridLocatorText, "IO91WM51");
}

}  // namespace
