/*
 * Paints whole frames onto a recording surface and compares the recorded calls, as text or field
 * by field, with the expected ones. The inputs are the global settings and fixState: a test fills
 * them, stateFor turns shape and settings into a render state, and frameOn draws it and hands back
 * the recording. Settings must therefore be in place before frameOn is called. Drawing also writes
 * to fixState, as the sentence counters and seen flags change with a paint. The tests loop over
 * tables and trace a legend for each row, so that a failure names its case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/renderer.h"
#include "support/globals.h"
#include "support/recording_surface.h"

namespace {

// Both sizes are needed: the layout is computed from the display size, while the surface has the
// client size. Positions at the bottom count from the client height, so the portrait menu arrow,
// 42 above the bottom, is expected at 294 - 42 = 252.
struct Shape {
    const char* legend;
    int displayWidth, displayHeight;  // pixels
    int clientWidth, clientHeight;    // pixels: the display less the 26-pixel top bar
};
constexpr Shape kPortrait{"portrait", 240, 320, 240, 294};
constexpr Shape kLandscape{"landscape", 320, 240, 320, 214};
// Equal sides get a layout of their own, neither portrait nor landscape. The client height is the
// same as in landscape, so the menu arrow lands at 214 - 42 = 172 in both.
constexpr Shape kSquare{"square", 240, 240, 240, 214};

// Reads settings.NightMode at the moment of the call, so a row has to set it first. The colours
// depend on the orientation in the layout, so the layout must be assigned before them.
RenderState stateFor(const Shape& shape, bool menuBarVisible = true) {
    RenderState state;
    state.layout = computeLayout(shape.displayWidth, shape.displayHeight);
    state.colours = applyColourScheme(settings.NightMode, state.layout.orientation);
    state.menuBarVisible = menuBarVisible;
    return state;
}

// Paints exactly one frame per call and lets drawFrame work on the global fixState itself:
// counters lowered by one paint stay lowered for the next. A test that looks at fixState
// afterwards must call this once per row.
RecordingSurface frameOn(const Shape& shape, bool menuBarVisible = true) {
    RecordingSurface surface(shape.clientWidth, shape.clientHeight);
    drawFrame(surface, stateFor(shape, menuBarVisible), fixState);
    return surface;
}

// The reset before a test removes what earlier tests left behind, and the one after it keeps
// changes away from other suites. Nothing is reset between the rows of a table, so a row must set
// each value that an earlier row may have changed.
class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

// Compares complete call lists, so a missing, extra or reordered call fails. Fields not set here
// keep their reset values, which is why no quarters appear between the ring, picture 230, and the
// '07', and why the pointer is 172, the picture for no course yet.
TEST_F(FrameTest, EveryPartInDrawingOrderForTheThreeShapes) {
    settings.SpeedLimit0 = 30;
    settings.SpeedLimit1 = 40;
    settings.SpeedLimit2 = 50;
    settings.SpeedLimit3 = 60;
    settings.SpeedLimit4 = 70;
    settings.SpeedLimit5 = 80;
    settings.SelectedLimit = 1;
    fixState.latitude.dmsText = "51° 30' 26\"N";
    fixState.longitude.dmsText = "0° 07' 39\"W";
    fixState.elevationText = "35";
    // 47 is above the selected limit of 40, so the square behind the digits is picture 190. The
    // digits are separate fields, and digit d is drawn as picture 163 + d: 0, 4 and 7 give 163,
    // 167 and 170.
    fixState.speed = 47.0;
    fixState.speedTens = 4;
    fixState.speedOnes = 7;
    fixState.compassPointText = "NE";
    fixState.satellitesUsedText = "07";

    // Latitude and longitude are drawn into this one rectangle and kept apart by left and right
    // alignment. Portrait and landscape share it.
    const std::string strip = "3,3,237,19 medium";
    // Portrait puts limits 0 to 2 in one row and 3 to 5 in the row below, with columns 68 apart
    // and rows 38 apart. Rectangles read left, top, right, bottom, so a button is 63 wide and 33
    // high.
    const std::vector<std::string> portrait = {
        "picture 188 at 0,252",
        "text '51° 30' 26\"N' in " + strip + " left vcentre single",
        "text '0° 07' 39\"W' in " + strip + " right vcentre single",
        "roundrect 35,218,98,251 corner 10x10",
        "text '30' in 35,218,98,251 large hcentre vcentre single",
        "roundrect 103,218,166,251 corner 10x10",
        "text '40' in 103,218,166,251 large hcentre vcentre single",
        "roundrect 171,218,234,251 corner 10x10",
        "text '50' in 171,218,234,251 large hcentre vcentre single",
        "roundrect 35,256,98,289 corner 10x10",
        "text '60' in 35,256,98,289 large hcentre vcentre single",
        "roundrect 103,256,166,289 corner 10x10",
        "text '70' in 103,256,166,289 large hcentre vcentre single",
        "roundrect 171,256,234,289 corner 10x10",
        "text '80' in 171,256,234,289 large hcentre vcentre single",
        "picture 116 at 7,24",
        "picture 129 at 45,24",
        "picture 132 at 84,24",
        "text '35' in 84,24,116,56 small right top single",
        "picture 190 at 162,24",
        "picture 163 at 162,24",
        "picture 167 at 172,24",
        "picture 170 at 182,24",
        "picture 172 at 123,24",
        "text 'NE' in 123,24,155,56 small hcentre vcentre single",
        "picture 230 at 201,24",
        "text '07' in 201,24,233,56 small hcentre vcentre single",
        "picture 151 at 5,231",
    };
    // Landscape stacks the limits in one column at the right with gaps of 2 pixels; the first
    // button is 30 high, the others 28. The parts from the night icon to the satellite count stay
    // where portrait has them, while the mute icon moves to 264,0.
    const std::vector<std::string> landscape = {
        "picture 188 at 0,172",
        "text '51° 30' 26\"N' in " + strip + " left vcentre single",
        "text '0° 07' 39\"W' in " + strip + " right vcentre single",
        "roundrect 243,28,315,58 corner 10x10",
        "text '30' in 243,28,315,58 large hcentre vcentre single",
        "roundrect 243,60,315,88 corner 10x10",
        "text '40' in 243,60,315,88 large hcentre vcentre single",
        "roundrect 243,90,315,118 corner 10x10",
        "text '50' in 243,90,315,118 large hcentre vcentre single",
        "roundrect 243,120,315,148 corner 10x10",
        "text '60' in 243,120,315,148 large hcentre vcentre single",
        "roundrect 243,150,315,178 corner 10x10",
        "text '70' in 243,150,315,178 large hcentre vcentre single",
        "roundrect 243,180,315,208 corner 10x10",
        "text '80' in 243,180,315,208 large hcentre vcentre single",
        "picture 116 at 7,24",
        "picture 129 at 45,24",
        "picture 132 at 84,24",
        "text '35' in 84,24,116,56 small right top single",
        "picture 190 at 162,24",
        "picture 163 at 162,24",
        "picture 167 at 172,24",
        "picture 170 at 182,24",
        "picture 172 at 123,24",
        "text 'NE' in 123,24,155,56 small hcentre vcentre single",
        "picture 230 at 201,24",
        "text '07' in 201,24,233,56 small hcentre vcentre single",
        "picture 151 at 264,0",
    };
    // Square: no position strip, the limits form the top row in the medium font, small
    // night and mute icons, and the globe selects the coordinates screen.
    const std::vector<std::string> square = {
        "picture 188 at 0,172",
        "roundrect 18,1,48,21 corner 10x10",
        "text '30' in 18,1,48,21 medium hcentre vcentre single",
        "roundrect 53,1,83,21 corner 10x10",
        "text '40' in 53,1,83,21 medium hcentre vcentre single",
        "roundrect 88,1,118,21 corner 10x10",
        "text '50' in 88,1,118,21 medium hcentre vcentre single",
        "roundrect 123,1,153,21 corner 10x10",
        "text '60' in 123,1,153,21 medium hcentre vcentre single",
        "roundrect 158,1,188,21 corner 10x10",
        "text '70' in 158,1,188,21 medium hcentre vcentre single",
        "roundrect 193,1,223,21 corner 10x10",
        "text '80' in 193,1,223,21 medium hcentre vcentre single",
        "picture 183 at 0,1",
        "picture 182 at 7,24",
        "picture 129 at 45,24",
        "picture 132 at 84,24",
        "text '35' in 84,24,116,56 small right top single",
        "picture 190 at 162,24",
        "picture 163 at 162,24",
        "picture 167 at 172,24",
        "picture 170 at 182,24",
        "picture 172 at 123,24",
        "text 'NE' in 123,24,155,56 small hcentre vcentre single",
        "picture 230 at 201,24",
        "text '07' in 201,24,233,56 small hcentre vcentre single",
        "picture 184 at 224,1",
    };
    // The members are references, so nothing is copied. The shapes are constants and the lists are
    // locals declared above the loop, so they outlive the rows.
    struct Row {
        const Shape& shape;
        const std::vector<std::string>& expected;
    };
    for (const Row& row :
         {Row{kPortrait, portrait}, Row{kLandscape, landscape}, Row{kSquare, square}}) {
        SCOPED_TRACE(row.shape.legend);
        EXPECT_EQ(describeCalls(frameOn(row.shape).calls), row.expected);
    }
}

// The toggle is the first call of a frame, so only call 0 is looked at. The surface height is the
// same whether the bar is shown or hidden; the flag alone changes arrow and place. Portrait gives
// 294 - 42 = 252 when shown and 294 - 16 = 278 when hidden, landscape 214 - 16 = 198 when hidden.
TEST_F(FrameTest, MenuBarToggleFollowsTheBar) {
    struct Row {
        const char* legend;
        const Shape& shape;
        bool menuBarVisible;
        std::string expected;
    };
    const Row rows[] = {
        {"shown: down arrow 42 above the bottom", kPortrait, true, "picture 188 at 0,252"},
        {"hidden: up arrow at the bottom", kPortrait, false, "picture 189 at 0,278"},
        {"hidden, landscape", kLandscape, false, "picture 189 at 0,198"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // at(0) throws on an empty recording, so a frame without calls fails the test instead of
        // reading out of bounds.
        EXPECT_EQ(describeCall(frameOn(row.shape, row.menuBarVisible).calls.at(0)), row.expected);
    }
}

// Each text form has its own marker value, so a mix-up between formats or between latitude and
// longitude shows in the result. Modes 0 to 2 draw two texts, 3 and 4 a single centred one, and an
// unknown mode such as 7 draws none.
TEST_F(FrameTest, PositionStripByLocDisplay) {
    fixState.latitude.dmsText = "LAT-DMS";
    fixState.latitude.decimalText = "LAT-DEC";
    fixState.latitude.dmmText = "LAT-DMM";
    fixState.longitude.dmsText = "LON-DMS";
    fixState.longitude.decimalText = "LON-DEC";
    fixState.longitude.dmmText = "LON-DMM";
    fixState.gridLocatorText = "IO91wm41";
    fixState.osgbText = "TQ 30037 80446";
    const std::string at = " in 3,3,237,19 medium ";
    struct Row {
        const char* legend;
        const Shape& shape;
        int32_t locDisplay;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"0 degrees, minutes, seconds",
         kPortrait,
         0,
         {"text 'LAT-DMS'" + at + "left vcentre single",
          "text 'LON-DMS'" + at + "right vcentre single"}},
        {"1 decimal degrees",
         kPortrait,
         1,
         {"text 'LAT-DEC'" + at + "left vcentre single",
          "text 'LON-DEC'" + at + "right vcentre single"}},
        {"2 decimal minutes",
         kLandscape,
         2,
         {"text 'LAT-DMM'" + at + "left vcentre single",
          "text 'LON-DMM'" + at + "right vcentre single"}},
        {"3 grid locator centred",
         kPortrait,
         3,
         {"text 'IO91wm41'" + at + "hcentre vcentre single"}},
        {"4 national grid centred",
         kPortrait,
         4,
         {"text 'TQ 30037 80446'" + at + "hcentre vcentre single"}},
        {"7 draws nothing", kPortrait, 7, {}},
        {"square never has a strip", kSquare, 3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.LocDisplay = row.locDisplay;
        std::vector<std::string> strip;
        for (const DrawCall& call : frameOn(row.shape).calls) {
            // The strip is recognised by its rectangle and not by its text, so wrong content in
            // the right place is still collected and reported. For the rows that expect an empty
            // list, it means that no text may be drawn there at all.
            if (call.kind == DrawKind::Text && call.rect == Rect{3, 3, 237, 19}) {
                strip.push_back(describeCall(call));
                // Black is the text colour of the day scheme, which applies because no row sets
                // NightMode.
                EXPECT_EQ(call.colour, (Colour{0, 0, 0}));
            }
        }
        EXPECT_EQ(strip, row.expected);
    }
}

// The buttons are recorded in the order of their limit index, so entry i is limit i. The selected
// one is red in both schemes, while the grey of the others depends on the scheme. Index 6 matches
// no i in the loop, so all six are then expected in grey.
TEST_F(FrameTest, LimitButtonsSelectedRedInDayAndNight) {
    const Brush red{{255, 0, 0}};
    struct Row {
        const char* legend;
        int32_t nightMode;
        int32_t selectedLimit;
        Brush other;
        Colour text;
    };
    const Row rows[] = {
        {"day, limit 0", 0, 0, {{200, 200, 200}}, {0, 0, 0}},
        {"day, limit 5", 0, 5, {{200, 200, 200}}, {0, 0, 0}},
        {"night, limit 2", 1, 2, {{100, 100, 100}}, {255, 255, 255}},
        {"an index outside 0 to 5 selects none", 0, 6, {{200, 200, 200}}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.NightMode = row.nightMode;
        settings.SelectedLimit = row.selectedLimit;
        const RecordingSurface surface = frameOn(kPortrait);
        const std::vector<DrawCall> buttons = surface.callsOf(DrawKind::RoundRect);
        // Must stop the test on a wrong count, because the loop below indexes six entries.
        ASSERT_EQ(buttons.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(buttons[i].brush, i == row.selectedLimit ? red : row.other);
            EXPECT_EQ(buttons[i].pen, (Pen{{0, 0, 0}, 1})) << "black outline in both schemes";
        }
        // Covers every text in the frame, not just the button labels, as they share the text
        // colour of the scheme.
        for (const DrawCall& text : surface.callsOf(DrawKind::Text)) {
            EXPECT_EQ(text.colour, row.text) << text.text;
        }
    }
}

// The test for red is strictly greater and uses the unrounded speed, while the digits come from
// fields of their own. At 50.1 against a limit of 50 the square is therefore red although the
// digits read 050. Index 9 has no limit behind it, so even 200 stays white. A hundreds value of 15
// has no glyph and is skipped, which leaves three pictures.
TEST_F(FrameTest, SpeedReadoutRedOnlyAboveTheSelectedLimit) {
    struct Row {
        const char* legend;
        double speed;  // display speed unit
        int32_t selectedLimit;
        int32_t hundreds, tens, ones;
        std::vector<int> pictures;  // square, then the digits
    };
    const Row rows[] = {
        {"equal to the limit is white", 50.0, 2, 0, 5, 0, {191, 163, 168, 163}},
        {"a tenth above is red", 50.1, 2, 0, 5, 0, {190, 163, 168, 163}},
        {"one above is red", 51.0, 2, 0, 5, 1, {190, 163, 168, 164}},
        {"below is white", 49.9, 2, 0, 4, 9, {191, 163, 167, 162}},
        {"the selected limit counts, not the others", 45.0, 5, 0, 4, 5, {191, 163, 167, 168}},
        {"no limit selected is never red", 200.0, 9, 2, 0, 0, {191, 165, 163, 163}},
        {"a digit outside 0 to 9 draws no glyph", 1500.0, 0, 15, 0, 0, {190, 163, 163}},
    };
    settings.SpeedLimit2 = 50;
    settings.SpeedLimit5 = 70;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.SelectedLimit = row.selectedLimit;
        fixState.speed = row.speed;
        fixState.speedHundreds = row.hundreds;
        fixState.speedTens = row.tens;
        fixState.speedOnes = row.ones;
        std::vector<int> readout;
        std::vector<int> xs;
        for (const DrawCall& call : frameOn(kPortrait).callsOf(DrawKind::Picture)) {
            // This window takes in the square at 162 and the digits at 162, 172 and 182. It leaves
            // out the north pointer at 123 and the satellite ring at 201, which lie on the same
            // line.
            if (call.at.y == 24 && call.at.x >= 162 && call.at.x < 194) {
                readout.push_back(call.pictureId);
                xs.push_back(call.at.x);
            }
        }
        EXPECT_EQ(readout, row.pictures);
        // A skipped digit shortens the list, so positions are compared only for a full readout.
        // The square and the hundreds digit share x 162, so the square has to be drawn first or it
        // would cover the digit.
        if (readout.size() == 4) {
            EXPECT_EQ(xs, (std::vector<int>{162, 162, 172, 182}));
        }
    }
}

// The pointer shows where north lies as seen in the direction of travel, so it turns against the
// course: heading east at 90 gives the left arrow. The eight sectors are 45 degrees wide, centred
// on multiples of 45, and include their lower bound, so 22.5 is already up-left and 337.5 is up
// again. Exactly -1 has its own picture, while -0.5 and 360 draw none.
TEST_F(FrameTest, NorthPointerByCourse) {
    struct Row {
        const char* legend;
        double course;  // degrees true
        int picture;    // 0: none
    };
    const Row rows[] = {
        {"-1 before any course: grey arrows", -1.0, 172},
        {"0 up", 0.0, 175},
        {"22.5 starts up-left", 22.5, 177},
        {"just below 22.5 is still up", 22.4999, 175},
        {"90 east: north lies to the left", 90.0, 173},
        {"135 down-left", 135.0, 180},
        {"180 down", 180.0, 178},
        {"225 down-right", 225.0, 179},
        {"270 right", 270.0, 174},
        {"337.4 up-right", 337.4, 176},
        {"337.5 up again", 337.5, 175},
        {"359.9 up", 359.9, 175},
        {"360 is outside every sector", 360.0, 0},
        {"-0.5 is outside every sector", -0.5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        fixState.course = row.course;
        std::vector<int> pointer;
        for (const DrawCall& call : frameOn(kLandscape).callsOf(DrawKind::Picture)) {
            // The compass text starts at the same corner, but only pictures are searched here.
            if (call.at == Point{123, 24}) {
                pointer.push_back(call.pictureId);
            }
        }
        // A picture of 0 stands for an empty list. Comparing lists also fails when two pointers
        // are drawn.
        EXPECT_EQ(pointer, row.picture == 0 ? std::vector<int>{} : std::vector<int>{row.picture});
    }
}

// A counter above zero draws its quarter, drops by 2 and has its seen flag cleared; at zero or
// below nothing is drawn, it drops by 1 and the flag is left as it was. So 3 becomes 1, 1 becomes
// -1, 0 becomes -1 and -4 becomes -5. The validity of the fix chooses green or red pictures and
// has no effect on the counting.
TEST_F(FrameTest, SentenceQuartersLowerTheCountersAndClearTheSeenFlags) {
    struct Row {
        const char* legend;
        bool fixValid;
        int32_t rmc, gga, gsa, gsv;         // freshness before the paint
        std::vector<std::string> quarters;  // drawn after the ring
        int32_t rmcAfter, ggaAfter, gsaAfter, gsvAfter;
        bool rmcSeen, ggaSeen, gsaSeen, gsvSeen;  // after the paint
    };
    const Row rows[] = {
        {"3 shows and drops to 1; 1 shows and drops to -1; 0 and -4 drop by one",
         true,
         3,
         1,
         0,
         -4,
         {"picture 226 at 201,24", "picture 232 at 217,24"},
         1,
         -1,
         -1,
         -5,
         false,
         false,
         true,
         true},
        {"all fresh with a valid fix: four green quarters",
         true,
         11,
         11,
         11,
         11,
         {"picture 226 at 201,24", "picture 232 at 217,24", "picture 228 at 217,40",
          "picture 229 at 201,40"},
         9,
         9,
         9,
         9,
         false,
         false,
         false,
         false},
        {"no valid fix: red quarters",
         false,
         0,
         2,
         5,
         11,
         {"picture 234 at 217,24", "picture 235 at 217,40", "picture 236 at 201,40"},
         -1,
         0,
         3,
         9,
         true,
         false,
         false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        fixState.fixValid = row.fixValid;
        fixState.rmcFreshness = row.rmc;
        fixState.ggaFreshness = row.gga;
        fixState.gsaFreshness = row.gsa;
        fixState.gsvFreshness = row.gsv;
        // The flags start as true, so a false after the paint can only come from the paint.
        fixState.rmcSeen = fixState.ggaSeen = fixState.gsaSeen = fixState.gsvSeen = true;
        const std::vector<std::string> calls = describeCalls(frameOn(kPortrait).calls);
        std::vector<std::string> quarters;
        bool afterRing = false;
        // The order of the steps matters: the ring sets the flag after the append, so it is not
        // collected itself. The first text after the ring is the satellite count and ends the run;
        // without the break the mute icon would be taken for a quarter.
        for (const std::string& call : calls) {
            if (call.starts_with("text '") && afterRing) {
                break;
            }
            if (afterRing) {
                quarters.push_back(call);
            }
            afterRing = afterRing || call == "picture 230 at 201,24";
        }
        EXPECT_EQ(quarters, row.quarters);
        EXPECT_EQ(fixState.rmcFreshness, row.rmcAfter);
        EXPECT_EQ(fixState.ggaFreshness, row.ggaAfter);
        EXPECT_EQ(fixState.gsaFreshness, row.gsaAfter);
        EXPECT_EQ(fixState.gsvFreshness, row.gsvAfter);
        EXPECT_EQ(fixState.rmcSeen, row.rmcSeen);
        EXPECT_EQ(fixState.ggaSeen, row.ggaSeen);
        EXPECT_EQ(fixState.gsaSeen, row.gsaSeen);
        EXPECT_EQ(fixState.gsvSeen, row.gsvSeen);
    }
}

// The night icon is drawn before the mute icon, so the collected pair has a fixed order. A Mute
// value of 2 counts as sound on.
TEST_F(FrameTest, NightAndMuteIcons) {
    struct Row {
        const char* legend;
        const Shape& shape;
        int32_t nightMode;
        uint8_t mute;
        int nightIcon, muteIcon;
    };
    const Row rows[] = {
        {"day offers the moon; sound on", kPortrait, 0, 0, 116, 151},
        {"night offers the sun; muted shows the cross", kPortrait, 1, 1, 115, 152},
        {"square day, small icons", kSquare, 0, 0, 183, 184},
        {"square night and muted, small icons", kSquare, 1, 1, 181, 185},
        {"Mute counts only when it is 1", kLandscape, 0, 2, 116, 151},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.NightMode = row.nightMode;
        settings.Mute = row.mute;
        // Built from the same settings as the state inside frameOn, so its button corners are
        // those of the painted frame and need not be written into the table.
        const RenderState state = stateFor(row.shape);
        const RecordingSurface surface = frameOn(row.shape);
        std::vector<int> icons;
        for (const DrawCall& call : surface.callsOf(DrawKind::Picture)) {
            const Point night{state.layout.nightButton.left, state.layout.nightButton.top};
            const Point mute{state.layout.muteButton.left, state.layout.muteButton.top};
            // Matching by corner leaves out picture 182 on the square, which sits at 7,24 where
            // the other shapes have their night icon.
            if (call.at == night || call.at == mute) {
                icons.push_back(call.pictureId);
            }
        }
        EXPECT_EQ(icons, (std::vector<int>{row.nightIcon, row.muteIcon}));
    }
}

}  // namespace
