// The screen table: each screen's button in every display shape, and that the renderer
// and the frame reach each screen's own drawings through it.
#include "display/screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "display/graphs.h"
#include "display/renderer.h"
#include "support/globals.h"
#include "support/recording_surface.h"

namespace {

// Graph history is reset along with the globals because the graph screens draw from it, and
// samples left by one test would change the calls recorded in the next.
class ScreenTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        resetGraphHistory();
    }
    void TearDown() override {
        resetGlobals();
        resetGraphHistory();
    }
};

// Builds a daytime state for one display shape, with the layout computed first because the colours
// depend on its orientation.
RenderState stateFor(int displayWidth, int displayHeight) {
    RenderState state;
    state.layout = computeLayout(displayWidth, displayHeight);
    state.colours = applyColourScheme(0, state.layout.orientation);
    return state;
}

// Where each screen's button sits in each display shape: the handheld's own layout, which
// the taps and the pictures follow.
TEST_F(ScreenTableTest, ButtonsSitWhereTheHandheldHadThem) {
    struct Row {
        ScreenId id;
        Rect portrait, landscape, square;
    };
    const Rect strip{3, 3, 237, 19};
    // The square buttons are 32 pixels on a side and their left edges are 39 apart, which leaves 7
    // between neighbours. They keep their places in all three shapes; only Coordinates moves,
    // since the square shape gives it a button in the free space to the left of 45.
    const Row rows[] = {
        {ScreenId::Coordinates, strip, strip, {7, 24, 35, 56}},
        {ScreenId::SpeedGraph, {45, 24, 77, 56}, {45, 24, 77, 56}, {45, 24, 77, 56}},
        {ScreenId::ElevationGraph, {84, 24, 116, 56}, {84, 24, 116, 56}, {84, 24, 116, 56}},
        {ScreenId::Compass, {123, 24, 155, 56}, {123, 24, 155, 56}, {123, 24, 155, 56}},
        {ScreenId::Speed, {162, 24, 194, 56}, {162, 24, 194, 56}, {162, 24, 194, 56}},
        {ScreenId::Status, {201, 24, 233, 56}, {201, 24, 233, 56}, {201, 24, 233, 56}},
    };
    const ScreenLayout portrait = computeLayout(240, 320);
    const ScreenLayout landscape = computeLayout(320, 240);
    const ScreenLayout square = computeLayout(240, 240);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(screenRow(row.id).name));
        EXPECT_EQ(screenButton(portrait, row.id), row.portrait);
        EXPECT_EQ(screenButton(landscape, row.id), row.landscape);
        EXPECT_EQ(screenButton(square, row.id), row.square);
    }
}

// Taps walk the table in order; no two buttons of a shape share a pixel, so that order
// never decides between screens.
TEST_F(ScreenTableTest, ButtonsOfOneShapeNeverOverlap) {
    for (const ScreenLayout& layout :
         {computeLayout(240, 320), computeLayout(320, 240), computeLayout(240, 240)}) {
        SCOPED_TRACE(static_cast<int>(layout.orientation));
        for (const ScreenRow& a : screenTable()) {
            for (const ScreenRow& b : screenTable()) {
                // Each pair comes up twice, once in each order, and a screen is not compared with
                // itself.
                if (a.id == b.id) {
                    continue;
                }
                const Rect ra = screenButton(layout, a.id);
                const Rect rb = screenButton(layout, b.id);
                // Strict comparisons count a shared edge as an overlap. In portrait the speed
                // graph ends at x 77 and the elevation graph starts at 84, so they are apart
                // sideways, while the strip ends at y 19 and clears the buttons at 24 from above.
                const bool apart = ra.right < rb.left || rb.right < ra.left || ra.bottom < rb.top ||
                                   rb.bottom < ra.top;
                EXPECT_TRUE(apart) << a.name << " and " << b.name;
            }
        }
    }
}

TEST_F(ScreenTableTest, FrameDrawsTheSpeedReadoutBeforeTheNorthPointer) {
    // The frame keeps an order of its own: Speed comes before Compass although its button stands
    // further right, at 162 against 123. Comparing the whole array also catches a screen that is
    // missing or listed twice.
    const std::array<ScreenId, kScreenCount> expected = {
        ScreenId::Coordinates, ScreenId::SpeedGraph, ScreenId::ElevationGraph,
        ScreenId::Speed,       ScreenId::Compass,    ScreenId::Status};
    EXPECT_EQ(frameButtonOrder(), expected);
}

// Each row's content is its own screen's drawing, and a paint with that screen selected
// ends with exactly that drawing.
TEST_F(ScreenTableTest, EachRowDrawsItsOwnScreen) {
    // The count must agree with the number of array entries filled in below it.
    fixState.satellitesInView = 2;
    fixState.satellites[0] = {7, 90, 45, 40, true};
    fixState.satellites[1] = {12, 200, 10, 20, false};
    fixState.course = 135.0;
    fixState.speedText = "47";
    fixState.elevationWithUnitText = "35m";
    settings.MaxSpeed = 120;
    settings.MaxElev = 500;
    const RenderState state = stateFor(240, 320);
    using Direct = void (*)(Surface&, const RenderState&);
    struct Row {
        ScreenId id;
        // A plain function pointer is enough, because the lambdas capture nothing: fixState and
        // tripCounters are globals, and the surface and state come in as arguments.
        Direct direct;
    };
    const Row rows[] = {
        {ScreenId::Coordinates,
         [](Surface& s, const RenderState& r) { drawCoordinatesScreen(s, r.colours, fixState); }},
        {ScreenId::SpeedGraph,
         [](Surface& s, const RenderState& r) { drawSpeedGraphScreen(s, r.colours, fixState); }},
        {ScreenId::ElevationGraph,
         [](Surface& s, const RenderState& r) {
             drawElevationGraphScreen(s, r.colours, fixState);
         }},
        {ScreenId::Compass,
         [](Surface& s, const RenderState& r) { drawCompassScreen(s, r.colours, fixState); }},
        {ScreenId::Speed,
         [](Surface& s, const RenderState& r) {
             drawSpeedScreen(s, r.colours, fixState, tripCounters);
         }},
        {ScreenId::Status,
         [](Surface& s, const RenderState& r) { drawStatusScreen(s, r.colours, fixState); }},
    };
    for (const Row& row : rows) {
        const ScreenRow& screen = screenRow(row.id);
        SCOPED_TRACE(std::string(screen.name));
        RecordingSurface direct(240, 294);
        row.direct(direct, state);
        // Without this, a screen that drew nothing would match an equally empty result from the
        // table and the row would pass without testing anything.
        ASSERT_FALSE(direct.calls.empty());

        RecordingSurface viaTable(240, 294);
        // The direct, table and full paints run one after another on the same globals, so a
        // drawing that changed what the next one shows would fail the comparison as well.
        screen.drawContent(viaTable, {state, fixState, tripCounters});
        EXPECT_EQ(describeCalls(viaTable.calls), describeCalls(direct.calls));

        // The same screen reached by "SelectedDisplay", with the frame before it.
        settings.SelectedDisplay = static_cast<int32_t>(row.id);
        RecordingSurface painted(240, 294);
        paintScreen(painted, state);
        const std::vector<std::string> all = describeCalls(painted.calls);
        const std::vector<std::string> content = describeCalls(direct.calls);
        // Guards the step back from the end below, which would leave the vector if the paint had
        // made fewer calls than the content alone.
        ASSERT_GE(all.size(), content.size());
        // Only the tail is compared, since the picture and frame come first: with 50 calls in all
        // and 6 of content, it starts at index 44. The cast makes the unsigned size signed, as
        // iterator arithmetic expects.
        EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(content.size()),
                                           all.end()),
                  content);
    }
}

// The frame draws every row's button drawing at that row's button, for every shape.
TEST_F(ScreenTableTest, FrameDrawsEachRowsButtonAtItsRectangle) {
    // Filled with texts that differ from one another, so that one button's drawing is not mistaken
    // for another's in the search below.
    fixState.elevationText = "35";
    fixState.compassPointText = "NE";
    fixState.satellitesUsedText = "07";
    fixState.course = 45.0;
    struct Shape {
        const char* legend;
        int width, height;
    };
    for (const Shape& shape :
         {Shape{"portrait", 240, 320}, Shape{"landscape", 320, 240}, Shape{"square", 240, 240}}) {
        SCOPED_TRACE(shape.legend);
        const RenderState state = stateFor(shape.width, shape.height);
        RecordingSurface frame(shape.width, shape.height - 26);
        drawFrame(frame, state, fixState);
        const std::vector<std::string> all = describeCalls(frame.calls);
        for (const ScreenRow& row : screenTable()) {
            SCOPED_TRACE(std::string(row.name));
            RecordingSurface button(shape.width, shape.height - 26);
            // The button is drawn alone with the state the frame used and in Repaint mode; the
            // calls must come out identical to the frame's, so the mode matters as much as the
            // rectangle.
            row.drawButton(button, screenButton(state.layout, row.id), state, fixState,
                           Composition::Repaint);
            const std::vector<std::string> own = describeCalls(button.calls);
            // std::search looks for the calls as one unbroken run, so another drawing slipped in
            // between them would fail. Where the run stands in the frame is left open here, as the
            // order has its own test.
            const auto found = std::search(all.begin(), all.end(), own.begin(), own.end());
            EXPECT_NE(found, all.end()) << "the frame draws the row's button in one piece";
        }
    }
}

}  // namespace
