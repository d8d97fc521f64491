// Sentences whose fields hold numbers at the ends of what they can carry, and settings
// that only a hand-edited registry holds: every screen is composed without its arithmetic
// leaving its range (the sanitizer build stops at the first overflow), and what is drawn
// stays where the screen's own rules put it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>

#include "display/graphs.h"
#include "display/renderer.h"
#include "display/screens.h"
#include "gps/reader.h"
#include "support/globals.h"
#include "support/nmea_text.h"
#include "support/recording_surface.h"
#include "support/status_screen.h"

namespace {

// The ends of the 32-bit range that the settings fields can hold. One step past either in signed
// arithmetic is undefined behaviour, which is what the sanitizer build catches.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Settings, fix state and graph history are globals, so they are reset on both sides of each test
// to keep an extreme value from reaching the next one. A test that calls resetGlobals again for
// each row also starts each row without the connected flag set here, and sets it again if it needs
// it.
class HostileNumbersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        resetGraphHistory();
        fixState.connected = true;
    }
    void TearDown() override {
        resetGlobals();
        resetGraphHistory();
    }
};

// Goes through the same dispatchLine entry for each line, in the order given, so the global
// fixState ends up holding the combined result of the sentences.
void feed(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
        dispatchLine(line, fixState);
    }
}

// A valid fix, moving, so that every paint samples the graphs.
void feedValidFix(const std::string& rmcSpeedAndCourse = "30.0,045.0",
                  const std::string& altitude = "25.9") {
    // The altitude goes into the GGA sentence and the speed and course pair into the RMC sentence,
    // so a caller can push each to its limit while the rest of the fix stays ordinary. The pair is
    // a single string because the two fields are neighbours, separated by their comma.
    feed(
        {sentence("GPGGA,083000.000,5130.4470,N,00007.6680,W,1,10,0.9," + altitude + ",M,47.0,M,,"),
         sentence("GPGSA,A,3,02,05,17,19,21,22,26,27,31,32,,,1.8,0.9,1.5"),
         sentence("GPGSV,1,1,02,02,52,201,44,05,57,289,45"),
         sentence("GPRMC,083000.000,A,5130.4470,N,00007.6680,W," + rmcSpeedAndCourse +
                  ",120626,,,A")});
}

// The signal bars stand on y 200 and are at most 35 pixels tall.
TEST_F(HostileNumbersTest, SignalBarsOfAnySnrStayWithinAFullBar) {
    struct Row {
        const char* legend;
        const char* snr;
        // An SNR of 50 gives the full 35 pixels, or 0.7 pixel per unit, so its top is 200 - 35 =
        // 165 and larger values stop there. For -5 the height is -3.5, cut to -3, which puts the
        // top at 203; the lowest possible value stops at 200 + 35 = 235.
        int barTop;  // y, pixels
        const char* label;
    };
    const Row rows[] = {
        {"the largest 32-bit SNR fills the bar", "2147483647", 165, "2147483647"},
        {"2^30, whose double overflowed, fills the bar", "1073741824", 165, "1073741824"},
        {"50 fills the bar", "50", 165, "50"},
        {"a negative SNR hangs below the baseline", "-5", 203, nullptr},
        {"the smallest 32-bit SNR hangs at most a full bar below it", "-2147483648", 235, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        feed({sentence(std::string("GPGSV,1,1,01,07,45,090,") + row.snr)});
        // Proves that the number came through the parser whole, so a bar of the right height comes
        // from the drawing's own limit and not from a value shortened earlier.
        ASSERT_EQ(fixState.satellites[0].snr, std::stoll(row.snr));
        const RecordingSurface surface = statusScreen();
        const auto bars = surface.callsOf(DrawKind::RoundRect);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].rect.top, row.barTop);
        // The bottom stays on the baseline even for a negative SNR, so that bar's rectangle has
        // its top value greater than its bottom one.
        EXPECT_EQ(bars[0].rect.bottom, 200);
        if (row.label != nullptr) {
            EXPECT_NE(surface.findText(row.label), nullptr) << "the strength as received";
        }
    }
}

TEST_F(HostileNumbersTest, SatellitesAtAnyAngleStayInsideTheSkyView) {
    struct Row {
        const char* legend;
        const char* elevationAndAzimuth;
    };
    // The pair is in sentence order, elevation first. In the last row 450 is one turn and 90
    // degrees, and -810 is two turns back and another 90.
    const Row rows[] = {
        {"largest elevation, smallest azimuth", "2147483647,-2147483648"},
        {"smallest elevation, largest azimuth", "-2147483648,2147483647"},
        {"a full turn and a bit", "450,-810"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        settings.MovementTolerance = 0;  // the course is taken standing still
        feed({sentence(std::string("GPGSV,1,1,01,07,") + row.elevationAndAzimuth + ",40"),
              sentence("GPRMC,083000.000,A,5130.4470,N,00007.6680,W,30.0,1e300,120626,,,A")});
        // Checked before drawing, because the row is only a test of the sky view if the huge
        // course really was stored and takes part in the paint.
        ASSERT_EQ(fixState.course, 1e300);
        const auto discs = statusScreen().callsOf(DrawKind::Ellipse);
        ASSERT_EQ(discs.size(), 2u) << "the sky circle and one satellite";
        const Rect& disc = discs[1].rect;
        // Dividing by 2.0 keeps half pixels: edges at 184 and 193 have their middle at 188.5,
        // which whole-number division would cut to 188.
        const double dx = (disc.left + disc.right) / 2.0 - 188;  // pixels from the centre
        const double dy = (disc.top + disc.bottom) / 2.0 - 113;
        EXPECT_LE(std::hypot(dx, dy), 33.0 + 1.0) << "within the label circle, 1 pixel";
    }
}

TEST_F(HostileNumbersTest, AnySatelliteCountLeavesTheBarsInThePanel) {
    // The sentence claims 2147483647 satellites in view but carries two. The bars must follow the
    // two that are there, and their spacing must not be worked out from the claim in a way that
    // leaves the panel.
    feed({sentence("GPGSV,1,1,2147483647,07,45,090,40,08,10,180,20")});
    const auto bars = statusScreen().callsOf(DrawKind::RoundRect);
    ASSERT_EQ(bars.size(), 2u);
    for (const DrawCall& bar : bars) {
        EXPECT_GE(bar.rect.left, textScreenRect.left);
        EXPECT_LE(bar.rect.right, textScreenRect.right);
    }
}

bool nearTheScreen(int coordinate) {
    constexpr int kFarOff = 1'000'000;  // pixels
    // Compares against both ends instead of taking an absolute value, since the absolute value of
    // the smallest int does not fit in an int.
    return coordinate >= -kFarOff && coordinate <= kFarOff;
}

// Every screen on every shape, by day and night, several paints each so that the graphs
// sample: nothing overflows and every drawing lands within a million pixels.
TEST_F(HostileNumbersTest, EveryScreenSurvivesRegistryExtremes) {
    struct Row {
        const char* legend;
        int32_t graphUpdateSpeed;  // pixels per sample
        int32_t maxSpeed;          // display speed unit
        int32_t maxElev;           // display elevation unit
        int32_t speedLimit;        // display speed unit
        const char* speedAndCourse;
        const char* altitude;  // metres
    };
    // The step rows aim at the graph phase, which stays within 0 to 11. Adding kMax - 5 to a phase
    // of 5 just fits in 32 bits, while a phase of 6 goes one past the end, so this row needs
    // several samples before it bites.
    const Row rows[] = {
        {"largest step", kMax, 120, 500, 50, "30.0,045.0", "25.9"},
        {"smallest step", kMin, 120, 500, 50, "30.0,045.0", "25.9"},
        {"a step just short of the largest", kMax - 5, 120, 500, 50, "30.0,045.0", "25.9"},
        {"largest scales and limit", 2, kMax, kMax, kMax, "30.0,045.0", "25.9"},
        {"smallest scales and limit", 3, kMin, kMin, kMin, "30.0,045.0", "25.9"},
        {"a scale of ten under a huge climb", 1, 10, 10, kMin, "99999999.9,1e300", "9999999999.9"},
    };
    struct Shape {
        int width, height;  // pixels of the whole display
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        // Reset once for each row and not for each shape, so the phase keeps advancing through all
        // the shapes, schemes, screens and paints of the row.
        resetGraphHistory();
        fixState.connected = true;
        settings.GraphUpdateSpeed = row.graphUpdateSpeed;
        settings.MaxSpeed = row.maxSpeed;
        settings.MaxElev = row.maxElev;
        settings.SpeedLimit0 = row.speedLimit;
        settings.SelectedLimit = 0;
        for (const Shape& shape : {Shape{240, 320}, Shape{320, 240}, Shape{240, 240}}) {
            for (int32_t night = 0; night <= 1; ++night) {
                for (const ScreenRow& screen : screenTable()) {
                    SCOPED_TRACE(std::string(screen.name));
                    RenderState state;
                    // The layout has to come first, because the colour scheme is chosen from its
                    // orientation.
                    state.layout = computeLayout(shape.width, shape.height);
                    state.colours = applyColourScheme(night, state.layout.orientation);
                    settings.SelectedDisplay = static_cast<int32_t>(screen.id);
                    for (int paint = 0; paint < 3; ++paint) {
                        // Fed again before each paint, so that each of the three has fresh data to
                        // sample.
                        feedValidFix(row.speedAndCourse, row.altitude);
                        RecordingSurface surface(shape.width, shape.height - 26);
                        paintScreen(surface, state);
                        for (const DrawCall& call : surface.calls) {
                            // Looks at the position, rectangle and points of each call whatever
                            // its kind, so a new drawing kind must leave the fields it does not
                            // use within range too.
                            bool near =
                                nearTheScreen(call.at.x) && nearTheScreen(call.at.y) &&
                                nearTheScreen(call.rect.left) && nearTheScreen(call.rect.right) &&
                                nearTheScreen(call.rect.top) && nearTheScreen(call.rect.bottom);
                            for (const Point& p : call.points) {
                                near = near && nearTheScreen(p.x) && nearTheScreen(p.y);
                            }
                            ASSERT_TRUE(near) << describeCall(call);
                        }
                    }
                }
            }
        }
        EXPECT_TRUE(fixState.fixValid) << "the graphs sampled";
        // The remainder of a negative number is negative in C++: kMin % 12 is -8. The lower bound
        // catches a phase that was wrapped without allowing for that.
        EXPECT_GE(graphHistory.graphPhase, 0);
        EXPECT_LT(graphHistory.graphPhase, 12);
    }
}

}  // namespace
