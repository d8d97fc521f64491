/*
 * Feeds fixes to sampleGraphs and checks what it leaves in the global graphHistory, then draws the
 * graph screens and checks the recorded calls. Samples are stored newest first as percentages of
 * the full scale, and the screens plot them from the right edge leftwards. Settings work in both
 * directions: they supply scales, step and tolerance, and sampling may itself raise MaxElev. Fixes
 * are mostly passed in directly; the last test instead goes through paintScreen and the global
 * fixState.
 */
#include "display/graphs.h"
#include "display/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/renderer.h"
#include "support/globals.h"
#include "support/recording_surface.h"
#include "support/test_colours.h"

namespace {

// The scales make the sums easy: speed 60 of 120 and elevation 250 of 500 are both 50 percent. The
// history has a reset of its own beside resetGlobals. Both run again afterwards, because sampling
// can leave a raised MaxElev and a filled history behind.
class GraphsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        resetGraphHistory();
        settings.MaxSpeed = 120;
        settings.MaxElev = 500;
        settings.GraphUpdateSpeed = 2;
        settings.AlwaysMoveGraph = 0;
        settings.MovementTolerance = 3;
        settings.SelectedLimit = 0;
        settings.SpeedLimit0 = 50;
    }
    void TearDown() override {
        resetGlobals();
        resetGraphHistory();
    }
};

// A valid fix moving at `speed` (display speed unit) at `elevation` (display unit).
FixState movingFix(double speed, double elevation) {
    FixState fix;
    fix.fixValid = true;
    fix.speed = speed;
    fix.elevation = elevation;
    return fix;
}

// The first `count` entries of a history, newest first.
std::vector<int> newest(const std::array<int8_t, kGraphSamples>& history, int count) {
    // Widening int8_t to int makes gtest print numbers instead of characters. The count must not
    // exceed kGraphSamples.
    return std::vector<int>(history.begin(), history.begin() + count);
}

// Where a graph screen puts sample i of value `percent` with `step` pixels per sample.
Point curvePoint(int i, int percent, int step) {
    // y grows downwards, so 100 percent lies at 73 and 0 percent at 193. The integer division cuts
    // the fraction: 41 percent gives 59 * 120 / 100 = 70 and so y 143.
    return {230 - i * step, 73 + ((100 - percent) * 120) / 100};
}

// Sets SelectedDisplay as well as choosing the function, so that the setting agrees with the
// screen drawn. The colours are passed straight in, so NightMode plays no part. An id other than
// the speed graph's draws the elevation graph; callers pass 1 or 2.
RecordingSurface graphScreen(int32_t screenId, const FixState& fix,
                             const ColourScheme& colours = kDay) {
    settings.SelectedDisplay = screenId;
    RecordingSurface surface(240, 294);
    if (screenId == static_cast<int32_t>(ScreenId::SpeedGraph)) {
        drawSpeedGraphScreen(surface, colours, fix);
    } else {
        drawElevationGraphScreen(surface, colours, fix);
    }
    return surface;
}

// Speed and limit are held between 0 and 100 and cut to whole percent: a limit of 50 on a scale of
// 120 is 41.6 and is stored as 41. With a scale of zero or below, a 0 is still put in front, so
// the three histories stay in step. A speed scale of no size leaves the elevation sample
// unaffected, and the other way round.
TEST_F(GraphsTest, SamplesArePercentagesOfTheFullScale) {
    struct Row {
        const char* legend;
        int32_t maxSpeed;                               // display speed unit
        double speed;                                   // display speed unit
        int32_t limit;                                  // display speed unit, selected
        int32_t maxElev;                                // display elevation unit
        double elevation;                               // display elevation unit
        int speedSample, limitSample, elevationSample;  // percent, exact
    };
    const Row rows[] = {
        {"half the speed scale", 120, 60.0, 50, 500, 250.0, 50, 41, 50},
        {"fractions are cut toward zero", 120, 59.99, 119, 500, 4.99, 49, 99, 0},
        {"above the scale is held at the top", 120, 150.0, 130, 500, 499.0, 100, 100, 99},
        {"below the offset gives 0", 120, 10.0, -20, 500, -35.0, 8, 0, 0},
        {"a zero speed scale records nothing", 0, 60.0, 50, 500, 100.0, 0, 0, 20},
        {"a negative speed scale records nothing", -10, 60.0, 50, 500, 100.0, 0, 0, 20},
        {"a zero elevation scale records nothing", 120, 60.0, 50, 0, 100.0, 50, 41, 0},
        {"a negative elevation scale records nothing", 120, 60.0, 50, -5, 100.0, 50, 41, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGraphHistory();
        // Three different fill values tell old entries from the new sample and the histories from
        // one another.
        graphHistory.speedHistory.fill(7);
        graphHistory.limitHistory.fill(8);
        graphHistory.elevationHistory.fill(9);
        settings.MaxSpeed = row.maxSpeed;
        settings.MaxElev = row.maxElev;
        settings.SpeedLimit0 = row.limit;
        sampleGraphs(movingFix(row.speed, row.elevation));
        EXPECT_EQ(newest(graphHistory.speedHistory, 3), (std::vector<int>{row.speedSample, 7, 7}));
        EXPECT_EQ(newest(graphHistory.limitHistory, 3), (std::vector<int>{row.limitSample, 8, 8}));
        EXPECT_EQ(newest(graphHistory.elevationHistory, 3),
                  (std::vector<int>{row.elevationSample, 9, 9}));
        // The shift by one place must leave an old sample in the last cell too.
        EXPECT_EQ(graphHistory.speedHistory[kGraphSamples - 1], 7);
        EXPECT_EQ(settings.MaxElev, row.maxElev) << "no rescale below the top";
    }
}

// A sample of 100 percent or more raises the scale by half, brought up to a multiple of 10: 150
// gives 225 and then 230. The whole history, new sample included, is cut to two thirds rather than
// by the exact ratio, so 100 percent becomes 66 although 150 of 230 would be 65. A cell holds at
// most 127, so 300 percent is stored as 127 and shrinks to 84.
TEST_F(GraphsTest, ElevationAtTheTopRaisesTheScaleAndShrinksTheHistory) {
    struct Row {
        const char* legend;
        int32_t maxElev;                 // display elevation unit, before
        std::vector<double> elevations;  // display elevation unit, oldest first
        int32_t maxElevAfter;
        std::vector<int> samples;  // newest first, percent, exact
    };
    const Row rows[] = {
        {"120 of 100 rescales to 150", 100, {99.0, 50.0, 120.0}, 150, {80, 33, 66, 0}},
        {"exactly the top rescales", 100, {10.0, 100.0}, 150, {66, 6, 0}},
        {"just below the top stays", 100, {99.9}, 100, {99, 0}},
        {"150 becomes 230", 150, {75.0, 150.0}, 230, {66, 33, 0}},
        {"230 becomes 350", 230, {230.0}, 350, {66, 0}},
        {"one step per sample however far past the top", 100, {300.0}, 150, {84, 0}},
        {"a cell-sized sample is kept exactly", 100, {127.0}, 150, {84, 0}},
        {"a sample past the cell is held, not wrapped", 100, {1000.0}, 150, {84, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGraphHistory();
        settings.MaxElev = row.maxElev;
        // Elevations go in oldest first while the expected samples are listed newest first, so the
        // order is reversed. The closing 0 in a row is a cell still empty from the reset.
        for (double elevation : row.elevations) {
            sampleGraphs(movingFix(60.0, elevation));
        }
        EXPECT_EQ(settings.MaxElev, row.maxElevAfter);
        EXPECT_EQ(newest(graphHistory.elevationHistory, static_cast<int>(row.samples.size())),
                  row.samples);
    }
}

// Twelve is the spacing of the vertical grid lines, so the grid moves along with the curves and
// looks the same again after one spacing. The steps 1, 2 and 3 divide 12, so the phase comes back
// to exactly 0 after 12, 6 and 4 samples.
TEST_F(GraphsTest, PhaseAdvancesByTheStepModuloTwelve) {
    struct Row {
        const char* legend;
        int32_t step;  // pixels per sample
        std::vector<int> phases;
    };
    const Row rows[] = {
        {"normal", 2, {2, 4, 6, 8, 10, 0, 2}},
        {"high", 3, {3, 6, 9, 0, 3}},
        {"low", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGraphHistory();
        settings.GraphUpdateSpeed = row.step;
        std::vector<int> phases;
        for (std::size_t i = 0; i < row.phases.size(); ++i) {
            sampleGraphs(movingFix(60.0, 0.0));
            phases.push_back(graphHistory.graphPhase);
        }
        EXPECT_EQ(phases, row.phases);
    }
}

// A sample needs a valid fix, and then either a speed at or above the tolerance or the always-move
// setting. The first row turns always-move on and has a speed of 60, which shows that a missing
// fix outweighs both. Speed 3.0 of 120 is 2.5 percent, stored as 2.
TEST_F(GraphsTest, StandingStillOrWithoutFixLeavesTheGraphsAlone) {
    struct Row {
        const char* legend;
        bool fixValid;
        double speed;  // display speed unit; the tolerance is 3
        uint8_t alwaysMove;
        bool advances;
        int speedSample;  // percent, when it advances
    };
    const Row rows[] = {
        {"no fix", false, 60.0, 1, false, 0},
        {"standing", true, 2.9, 0, false, 0},
        {"at the tolerance moves", true, 3.0, 0, true, 2},
        {"standing with always-move", true, 0.0, 1, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGraphHistory();
        graphHistory.speedHistory.fill(40);
        // A start that is not zero tells a graph left alone from one that was cleared. With the
        // step of 2 an advance gives 7.
        graphHistory.graphPhase = 5;
        settings.AlwaysMoveGraph = row.alwaysMove;
        FixState fix = movingFix(row.speed, 0.0);
        fix.fixValid = row.fixValid;
        sampleGraphs(fix);
        if (row.advances) {
            EXPECT_EQ(graphHistory.graphPhase, 7);
            EXPECT_EQ(newest(graphHistory.speedHistory, 2),
                      (std::vector<int>{row.speedSample, 40}));
        } else {
            EXPECT_EQ(graphHistory.graphPhase, 5);
            EXPECT_EQ(newest(graphHistory.speedHistory, 2), (std::vector<int>{40, 40}));
        }
    }
}

// The order of the calls is part of the check, as later calls paint over earlier ones: grid first,
// then curves, then labels.
TEST_F(GraphsTest, SpeedGraphDrawsGridCurvesAndLabelsInOrder) {
    sampleGraphs(movingFix(60.0, 0.0));  // speed 50 %, limit 41 %, phase 2
    FixState fix = movingFix(60.0, 0.0);
    fix.speedText = "60.0";
    const RecordingSurface surface = graphScreen(1, fix, kNight);

    std::vector<std::string> expected;
    // Eleven lines, 12 pixels apart on a plot 120 high, so one gap stands for 10 percent.
    for (int y = 73; y <= 193; y += 12) {
        expected.push_back("line 10," + std::to_string(y) + " to 230," + std::to_string(y));
    }
    for (int x = 20; x <= 226; x += 12) {  // k = 12 .. 216, less the phase of 2
        expected.push_back("line " + std::to_string(x) + ",73 to " + std::to_string(x) + ",193");
    }
    std::string speedCurve = "polyline 230,133";  // 73 + 50 * 120 / 100
    std::string limitCurve = "polyline 230,143";  // 73 + 59 * 120 / 100 (cut)
    // Only one sample was taken, so the remaining 109 points come from the reset history and lie
    // on the base line at 193. The last x is 12, since a point at 10 would be on the left edge.
    for (int x = 228; x > 10; x -= 2) {
        speedCurve += ' ' + std::to_string(x) + ",193";
        limitCurve += ' ' + std::to_string(x) + ",193";
    }
    expected.push_back(speedCurve);
    expected.push_back(limitCurve);
    // The three labels share the plot rectangle and are kept apart by alignment alone: full scale
    // at the top left, zero at the bottom left, the current value at the bottom right.
    expected.push_back("text '120' in 10,73,230,193 small left top single");
    expected.push_back("text '0' in 10,73,230,193 small left bottom single");
    expected.push_back("text '60.0' in 10,73,230,193 large right bottom single");
    EXPECT_EQ(describeCalls(surface.calls), expected);

    // The text form of a call carries neither pen nor colour, so these are checked separately.
    const std::vector<DrawCall> lines = surface.callsOf(DrawKind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().pen, kNight.gridPen);
    const std::vector<DrawCall> curves = surface.callsOf(DrawKind::Polyline);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].pen, kNight.seriesPen);
    EXPECT_EQ(curves[1].pen, kNight.limitLinePen);
    for (const DrawCall& text : surface.callsOf(DrawKind::Text)) {
        EXPECT_EQ(text.colour, kNight.textColour);
    }
}

TEST_F(GraphsTest, CurvesShowAsManySamplesAsFitTheStep) {
    struct Row {
        const char* legend;
        int32_t step;  // pixels per sample
        std::size_t points;
    };
    const Row rows[] = {{"low", 1, 220}, {"normal", 2, 110}, {"high", 3, 74}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGraphHistory();
        settings.GraphUpdateSpeed = row.step;
        // 300 samples are more than the 220 points of the smallest step, so the full width shows
        // real samples. The speeds run from 0 to 100 percent of 120 over and over; 50 * 1.2 is 60,
        // for instance.
        for (int percent = 0; percent < 300; ++percent) {
            sampleGraphs(movingFix(percent % 101 * 1.2, 0.0));  // MaxSpeed 120
        }
        const RecordingSurface surface = graphScreen(1, movingFix(0.0, 0.0));
        const std::vector<DrawCall> curves = surface.callsOf(DrawKind::Polyline);
        ASSERT_EQ(curves.size(), 2u);
        const std::vector<Point>& points = curves[0].points;
        ASSERT_EQ(points.size(), row.points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Read back from the history instead of worked out again, because percent * 1.2 is not
            // exact in floating point and may be cut to one percent less.
            const int sample = graphHistory.speedHistory[i];
            ASSERT_EQ(points[i], curvePoint(static_cast<int>(i), sample, row.step)) << i;
        }
        // Together these two checks say that the curve stays right of the edge at 10 and that one
        // more point would not. For step 3 the last of 74 points is at 230 - 73 * 3 = 11, and the
        // next would be at 8.
        EXPECT_GT(points.back().x, 10);
        EXPECT_LE(points.back().x - row.step, 10);
    }
}

// The first line is at 22 less the phase and the others follow 12 apart. At phase 11 the first has
// moved to 11, still inside the left edge at 10, and a nineteenth has come in at 227 on the right.
TEST_F(GraphsTest, VerticalGridFollowsThePhase) {
    struct Row {
        const char* legend;
        int32_t phase;  // pixels
        int first, last, count;
    };
    const Row rows[] = {
        {"at rest", 0, 22, 226, 18},
        {"five pixels left", 5, 17, 221, 18},
        {"eleven pixels left", 11, 11, 227, 19},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Set by hand, since sampling with the step of 2 from a reset history gives only even
        // phases.
        graphHistory.graphPhase = row.phase;
        const RecordingSurface surface = graphScreen(2, movingFix(0.0, 0.0));
        std::vector<int> xs;
        for (const DrawCall& line : surface.callsOf(DrawKind::Line)) {
            // Horizontal grid lines are of the same kind; equal x values pick out the vertical
            // ones.
            if (line.points[0].x == line.points[1].x) {
                EXPECT_EQ(line.points[0].y, 73);
                EXPECT_EQ(line.points[1].y, 193);
                xs.push_back(line.points[0].x);
            }
        }
        ASSERT_EQ(static_cast<int>(xs.size()), row.count);
        EXPECT_EQ(xs.front(), row.first);
        EXPECT_EQ(xs.back(), row.last);
    }
}

// A scale of zero or below takes away the curves of its own screen only. Grid and labels stay, and
// the setting is printed as it is, even -10. Sampling an elevation of 250 against a scale of 0
// does not raise that scale, as the label still reads 0.
TEST_F(GraphsTest, ElevationGraphAndScalesOfNoSize) {
    struct Row {
        const char* legend;
        int32_t screen;
        int32_t maxSpeed, maxElev;  // display units
        std::vector<Pen> curvePens;
        std::string fullScaleText, valueText;
    };
    const Row rows[] = {
        {"elevation graph", 2, 120, 500, {kDay.seriesPen}, "500", "250m"},
        {"speed graph with no speed scale", 1, 0, 500, {}, "0", "60.0"},
        {"speed graph with a negative scale", 1, -10, 500, {}, "-10", "60.0"},
        {"elevation graph with no scale", 2, 120, 0, {}, "0", "250m"},
        {"speed graph unaffected by the elevation scale",
         1,
         120,
         0,
         {kDay.seriesPen, kDay.limitLinePen},
         "120",
         "60.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGraphHistory();
        settings.MaxSpeed = row.maxSpeed;
        settings.MaxElev = row.maxElev;
        sampleGraphs(movingFix(60.0, 250.0));
        FixState fix = movingFix(60.0, 250.0);
        fix.speedText = "60.0";
        fix.elevationWithUnitText = "250m";
        const RecordingSurface surface = graphScreen(row.screen, fix);

        // Eleven horizontal lines and eighteen vertical ones, the latter at the phase of 2 left by
        // the single sample.
        EXPECT_EQ(surface.callsOf(DrawKind::Line).size(), 11u + 18u) << "the grid stays";
        const std::vector<DrawCall> curves = surface.callsOf(DrawKind::Polyline);
        // The counts must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(curves.size(), row.curvePens.size());
        for (std::size_t i = 0; i < curves.size(); ++i) {
            EXPECT_EQ(curves[i].pen, row.curvePens[i]);
            EXPECT_EQ(curves[i].points.size(), 110u);
        }
        if (row.screen == 2 && !curves.empty()) {
            EXPECT_EQ(curves[0].points[0], (Point{230, 133}));  // 50 % of 500
        }
        const std::vector<DrawCall> texts = surface.callsOf(DrawKind::Text);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].text, row.fullScaleText);
        EXPECT_EQ(texts[1].text, "0");
        EXPECT_EQ(texts[2].text, row.valueText);
        EXPECT_EQ(describeCall(texts[2]),
                  "text '" + row.valueText + "' in 10,73,230,193 large right bottom single");
    }
}

// A call of paintScreen takes one sample, so two paints move the phase by 2 * 2 = 4 and leave 50,
// 50, 0 in the speed history. The status screen draws no curve but samples all the same, so a
// graph selected later already has its history.
TEST_F(GraphsTest, EveryPaintSamplesWhicheverScreenIsShown) {
    struct Row {
        const char* legend;
        int32_t screen;
        std::size_t curves;  // polylines after the frame
        const char* lastText;
    };
    const Row rows[] = {
        {"speed graph", 1, 2, "60.0"},
        {"elevation graph", 2, 1, "250m"},
        {"status screen", 5, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGraphHistory();
        settings.SelectedDisplay = row.screen;
        // paintScreen is given no fix and takes it from the global fixState. The fix has to be
        // valid and moving, or no sample would be recorded.
        fixState.fixValid = true;
        fixState.speed = 60.0;
        fixState.speedText = "60.0";
        fixState.elevation = 250.0;
        fixState.elevationWithUnitText = "250m";
        RenderState state;
        state.layout = computeLayout(240, 320);
        state.colours = kDay;

        // Two surfaces keep the recordings apart, so the curve count below belongs to the second
        // paint alone.
        RecordingSurface first(240, 294);
        paintScreen(first, state);
        RecordingSurface second(240, 294);
        paintScreen(second, state);
        EXPECT_EQ(graphHistory.graphPhase, 4) << "two paints, two samples";
        EXPECT_EQ(newest(graphHistory.speedHistory, 3), (std::vector<int>{50, 50, 0}));

        EXPECT_EQ(second.callsOf(DrawKind::Polyline).size(), row.curves);
        // A null text marks the row whose last call is not compared.
        if (row.lastText != nullptr) {
            EXPECT_EQ(second.calls.back().text, row.lastText);
        }
    }
}

}  // namespace
