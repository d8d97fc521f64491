/*
 * Checks how a display size becomes a set of rectangles, and how a night setting and an
 * orientation become colours, pens and a background picture. computeLayout settles the orientation
 * and fills in the rectangles, screenButton picks one screen's tap target out of that layout, and
 * applyColourScheme then needs the same orientation to choose the picture. These functions get
 * their input as arguments, so the tests need no fixture and can run in any order. The expected
 * rectangles are exact pixels, written as left, top, right, bottom.
 */
#include "display/layout.h"

#include <gtest/gtest.h>

#include "display/colour_scheme.h"
#include "display/screens.h"

namespace {

// The desktop rows show that the two sides are compared with each other and not matched against
// known handheld sizes. Both entry points are asked, so computeLayout cannot drift from
// detectOrientation.
TEST(LayoutTest, OrientationFromTheDisplaySize) {
    struct Row {
        const char* legend;
        int width, height;  // pixels
        Orientation expected;
    };
    const Row rows[] = {
        {"240 x 320 portrait", 240, 320, Orientation::Portrait},
        {"320 x 240 landscape", 320, 240, Orientation::Landscape},
        {"240 x 240 square", 240, 240, Orientation::Square},
        {"a taller desktop screen is portrait", 1080, 1920, Orientation::Portrait},
        {"a wide desktop screen is landscape", 1920, 1080, Orientation::Landscape},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(detectOrientation(row.width, row.height), row.expected);
        EXPECT_EQ(computeLayout(row.width, row.height).orientation, row.expected);
    }
}

// The frame tests check where the drawn buttons go; these are the tap targets that the
// frame does not draw at their rectangle, and the rules that tie the rectangles together.
TEST(LayoutTest, TapTargetsAndSpacing) {
    const ScreenLayout portrait = computeLayout(240, 320);
    const ScreenLayout landscape = computeLayout(320, 240);
    const ScreenLayout square = computeLayout(240, 240);
    EXPECT_EQ(screenButton(portrait, ScreenId::Coordinates), (Rect{3, 3, 237, 19}));
    EXPECT_EQ(screenButton(portrait, ScreenId::Coordinates), portrait.positionStrip);
    EXPECT_EQ(screenButton(landscape, ScreenId::Coordinates), (Rect{3, 3, 237, 19}));
    // The square shape still has a position strip, but the Coordinates button is a separate
    // rectangle below it. Code that wants the tap target must therefore ask screenButton and not
    // use positionStrip.
    EXPECT_EQ(screenButton(square, ScreenId::Coordinates), (Rect{7, 24, 35, 56}));
    EXPECT_EQ(square.positionStrip, (Rect{3, 3, 237, 19}));
    EXPECT_EQ(screenButton(portrait, ScreenId::Status), (Rect{201, 24, 233, 56}));
    EXPECT_EQ(screenButton(square, ScreenId::Status), screenButton(portrait, ScreenId::Status));

    // Landscape: a column whose first button is 30 tall, the others 28, 2 pixels apart.
    EXPECT_EQ(landscape.limitButtons[0].bottom - landscape.limitButtons[0].top, 30);
    // Starts at 1 because each button is measured against the one before it. In landscape that
    // puts the tops after the second 28 + 2 = 30 pixels apart; in the square shape the left edges
    // from the second button on are 30 + 5 = 35 apart.
    for (int i = 1; i < kLimitButtonCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(landscape.limitButtons[i].top, landscape.limitButtons[i - 1].bottom + 2);
        EXPECT_EQ(landscape.limitButtons[i].bottom - landscape.limitButtons[i].top, 28);
        // Square: a row of buttons 30 wide, 5 pixels apart, between night and mute.
        EXPECT_EQ(square.limitButtons[i].left, square.limitButtons[i - 1].right + 5);
        EXPECT_EQ(square.limitButtons[i].right - square.limitButtons[i].left, 30);
    }
    // Strict comparisons, so the night and mute buttons may not even share an edge with the row
    // between them.
    EXPECT_LT(square.nightButton.right, square.limitButtons[0].left);
    EXPECT_GT(square.muteButton.left, square.limitButtons[5].right);
}

TEST(LayoutTest, MenuBarToggleAndMirroring) {
    // The toggle is 16 pixels on a side. With the bar shown its bottom is 294 - 26 = 268 and its
    // top 252; with the bar hidden it sits on the bottom edge, from 278 to 294. The same rule at a
    // height of 214 gives 188 and 172.
    EXPECT_EQ(menuBarToggle(294, true), (Rect{0, 252, 16, 268})) << "above the shown menu bar";
    EXPECT_EQ(menuBarToggle(294, false), (Rect{0, 278, 16, 294})) << "at the bottom";
    EXPECT_EQ(menuBarToggle(214, true), (Rect{0, 172, 16, 188}));

    // Pixel x goes to width - 1 - x, so the first and last columns swap and doing it twice gives
    // back the start: 17 becomes 302 and then 17 again. The tap rule is width - x, which is 230
    // for 10 where the picture rule gives 229.
    EXPECT_EQ(mirroredX(0, 240), 239);
    EXPECT_EQ(mirroredX(239, 240), 0);
    EXPECT_EQ(mirroredX(mirroredX(17, 320), 320), 17);
    EXPECT_EQ(mirroredTapX(10, 240), 230) << "the handheld's tap rule, one beside the picture";
}

TEST(ColourSchemeTest, DayAndNight) {
    const Colour black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0};
    // Only what changes between rows is listed. The selected limit button and the limit line are
    // red in each scheme, and the thin and thick pens take the row's text colour, so those are
    // checked below without a column of their own.
    struct Row {
        const char* legend;
        int32_t nightMode;
        Orientation orientation;
        Colour text, fill, limit;
        Pen grid, series;
        // Picked by night mode and orientation together: portrait and landscape share 137 at
        // night, and the square shape has its own pair, 187 by day and 186 at night.
        int background;
    };
    const Row rows[] = {
        {"day",
         0,
         Orientation::Portrait,
         black,
         white,
         {200, 200, 200},
         {{157, 157, 157}, 1},
         {{0, 0, 255}, 2},
         138},
        {"night",
         1,
         Orientation::Landscape,
         white,
         black,
         {100, 100, 100},
         {{0, 127, 0}, 1},
         {{0, 255, 0}, 2},
         137},
        {"night is any value above 0",
         2,
         Orientation::Portrait,
         white,
         black,
         {100, 100, 100},
         {{0, 127, 0}, 1},
         {{0, 255, 0}, 2},
         137},
        {"a negative value is day",
         -1,
         Orientation::Portrait,
         black,
         white,
         {200, 200, 200},
         {{157, 157, 157}, 1},
         {{0, 0, 255}, 2},
         138},
        {"square day",
         0,
         Orientation::Square,
         black,
         white,
         {200, 200, 200},
         {{157, 157, 157}, 1},
         {{0, 0, 255}, 2},
         187},
        {"square night",
         1,
         Orientation::Square,
         white,
         black,
         {100, 100, 100},
         {{0, 127, 0}, 1},
         {{0, 255, 0}, 2},
         186},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const ColourScheme scheme = applyColourScheme(row.nightMode, row.orientation);
        EXPECT_EQ(scheme.textColour, row.text);
        EXPECT_EQ(scheme.fillBrush, (Brush{row.fill}));
        EXPECT_EQ(scheme.limitFill, (Brush{row.limit}));
        EXPECT_EQ(scheme.limitSelectedFill, (Brush{red}));
        EXPECT_EQ(scheme.gridPen, row.grid);
        EXPECT_EQ(scheme.seriesPen, row.series);
        EXPECT_EQ(scheme.limitLinePen, (Pen{red, 2}));
        // Both pens must turn with the text colour; a pen left black at night would vanish against
        // the black fill.
        EXPECT_EQ(scheme.thinPen, (Pen{row.text, 1}));
        EXPECT_EQ(scheme.thickPen, (Pen{row.text, 3}));
        EXPECT_EQ(scheme.backgroundPicture, row.background);
    }
}

// Pins face, height and weight together, since text placed by fixed rectangles depends on all
// three. The two largest sizes are the bold ones, at weight 700.
TEST(ColourSchemeTest, Fonts) {
    struct Row {
        const char* legend;
        FontId font;
        const char* face;
        int pixelHeight;
        int weight;
    };
    const Row rows[] = {
        {"fixed", FontId::Fixed, "DejaVu Sans Mono", 10, 400},
        {"small", FontId::Small, "DejaVu Sans", 11, 400},
        {"medium", FontId::Medium, "DejaVu Sans", 18, 400},
        {"large", FontId::Large, "DejaVu Sans", 28, 400},
        {"huge", FontId::Huge, "DejaVu Sans", 65, 700},
        {"giant", FontId::Giant, "DejaVu Sans", 80, 700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const FontDescriptor font = fontDescriptor(row.font);
        EXPECT_EQ(font.face, row.face);
        EXPECT_EQ(font.pixelHeight, row.pixelHeight);
        EXPECT_EQ(font.weight, row.weight);
    }
}

}  // namespace
