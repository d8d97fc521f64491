/*
 * Checks the speed screen in two ways: drawn directly from a local FixState and sample trip
 * counters, and painted through paintScreen from the global state with display 4 selected. The
 * speed limit always comes from the global settings, where SelectedLimit picks one of the numbered
 * limits. Both tests rely on the speed digits being the third of the screen's five calls, since
 * that call alone turns red above the limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/renderer.h"
#include "support/globals.h"
#include "support/recording_surface.h"
#include "support/test_colours.h"

namespace {

class SpeedScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

// Sets only the texts, because the screen shows them unchanged and does not format the numeric
// counters itself.
TripCounters sampleTrip() {
    TripCounters trip;
    trip.tripTimeText = "01:23:45";
    trip.averageSpeedText = "42.7";
    trip.topSpeedText = "118.3";
    trip.tripDistanceText = "59.612";
    trip.totalDistanceText = "12345";
    return trip;
}

TEST_F(SpeedScreenTest, LargeSpeedFooterAndTripTexts) {
    struct Row {
        const char* legend;
        const ColourScheme& colours;
        double speed;  // display speed unit
        const char* speedText;
        const char* unit;
        int32_t selectedLimit;  // index of the limit of 100
        bool overLimit;
    };
    // The warning compares the number in speed with the limit of 100 and needs it to be strictly
    // greater: 100.1 warns, 100.0 does not. The unit is only a label here, so 101 mph is held
    // against the same 100 without conversion. Index 6 selects no limit, so even 150 stays in the
    // text colour.
    const Row rows[] = {
        {"with decimals, under the limit", kDay, 87.5, "87.5", "km/h", 2, false},
        {"without decimals, over the limit", kDay, 101.0, "101", "mph", 2, true},
        {"a fraction over the limit", kNight, 100.1, "100.1", "km/h", 2, true},
        {"exactly the limit is within it", kNight, 100.0, "100", "kts", 2, false},
        {"no valid selection warns of nothing", kDay, 150.0, "150", "km/h", 6, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.SpeedLimit2 = 100;
        settings.SelectedLimit = row.selectedLimit;
        FixState fix;
        fix.speed = row.speed;
        fix.speedText = row.speedText;
        fix.speedUnitLabel = row.unit;
        RecordingSurface surface(240, 294);
        drawSpeedScreen(surface, row.colours, fix, sampleTrip());

        EXPECT_EQ(describeCalls(surface.calls),
                  (std::vector<std::string>{
                      std::string("text '") + row.unit +
                          "' in 11,145,230,155 medium right bottom single noclip",
                      "text '01:23:45' in 11,145,230,155 medium left bottom single noclip",
                      std::string("text '") + row.speedText +
                          "' in 11,74,230,145 giant right bottom single noclip",
                      "text 'AVG: 42.7\nTOP: 118.3' in 11,160,230,190 medium left top noclip",
                      "text '59.612\n12345' in 11,160,230,190 medium right top noclip",
                  }));
        ASSERT_EQ(surface.calls.size(), 5u);
        for (std::size_t i = 0; i < surface.calls.size(); ++i) {
            const Colour expected = (i == 2 && row.overLimit) ? kRed : row.colours.textColour;
            EXPECT_EQ(surface.calls[i].colour, expected) << i;
        }
    }
}

TEST_F(SpeedScreenTest, PaintShowsTheSpeedScreenForScreenFour) {
    settings.SelectedDisplay = 4;
    settings.SpeedLimit0 = 30;
    settings.SelectedLimit = 0;
    fixState.speed = 31.0;
    fixState.speedText = "31";
    {
        // The inner block gives the mutex back before paintScreen reads the counters on this same
        // thread.
        std::lock_guard lock(tripCountersMutex);
        tripCounters = sampleTrip();
    }
    RenderState state;
    state.layout = computeLayout(240, 320);
    state.colours = kNight;
    RecordingSurface painted(240, 294);
    paintScreen(painted, state);
    RecordingSurface alone(240, 294);
    drawSpeedScreen(alone, kNight, fixState, sampleTrip());

    ASSERT_GE(painted.calls.size(), alone.calls.size());
    const std::vector<std::string> all = describeCalls(painted.calls);
    // paintScreen may draw other parts first, so only the tail of its calls is compared with the
    // screen drawn alone. The size assertion above keeps the start of that tail inside the vector.
    EXPECT_EQ(std::vector<std::string>(all.end() - alone.calls.size(), all.end()),
              describeCalls(alone.calls));
    // Third from the end is the speed, third of five calls, and 31 is over the limit of 30.
    EXPECT_EQ(painted.calls[painted.calls.size() - 3].colour, kRed);
}

}  // namespace
