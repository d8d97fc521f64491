/*
 * Checks the compass screen, a tilted rose with a two-coloured needle, by drawing it on a
 * recording surface and comparing the calls with exact pixels. Each test goes through one helper
 * that stores the course in the global fixState and draws the screen from it. Positions are then
 * looked up by label or by kind of call, while the drawing-order test walks the complete list. The
 * heading and compass point texts are taken from fixState as they are, so a test that checks them
 * must set them before it draws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/renderer.h"
#include "support/globals.h"
#include "support/recording_surface.h"
#include "support/test_colours.h"

namespace {

// The tests share the global fixState through compassScreen, so it is reset on both sides of each
// test and a course left behind cannot reach the next one.
class CompassScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }
};

// Sets the course and nothing else in fixState. The texts keep what the test, or the reset, put
// there, even when they do not agree with the course.
RecordingSurface compassScreen(double course, const ColourScheme& colours = kDay) {
    fixState.course = course;
    RecordingSurface surface(240, 294);
    drawCompassScreen(surface, colours, fixState);
    return surface;
}

// The index of the compass point's label among the calls, or -1.
int labelIndex(const RecordingSurface& surface, const std::string& name) {
    // The first match is returned. The compass point text at the end of the screen may also read
    // "N" or "E", but the rose is drawn earlier, so its label is the one found.
    for (std::size_t i = 0; i < surface.calls.size(); ++i) {
        const DrawCall& call = surface.calls[i];
        if (call.kind == DrawKind::Text && call.text == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The box has no width or height. The text is centred on the point by its flags, and without
// noclip such a box would cut it away.
std::string onPoint(const std::string& name, Point at) {
    const std::string x = std::to_string(at.x);
    const std::string y = std::to_string(at.y);
    return "text '" + name + "' in " + x + ',' + y + ',' + x + ',' + y +
           " small hcentre vcentre single noclip";
}

std::string line(Point from, Point to) {
    return "line " + std::to_string(from.x) + ',' + std::to_string(from.y) + " to " +
           std::to_string(to.x) + ',' + std::to_string(to.y);
}

// Exact pixels. The labels sit at 101 pixels across and 110 up the flat rose, the ticks
// run from radius 75 to 89, the vertical offset cut to whole pixels before the 65-degree
// squash (x 0.4226). Degrees are turned to radians with the program's pi, a hair above
// the true one, so sin(180) is just below zero and "S" at course 0 lands on x 119.
TEST_F(CompassScreenTest, CompassPointsAndTheirTicksByCourse) {
    struct Label {
        const char* name;
        Point at;
        Point tickInner, tickOuter;
    };
    struct Row {
        const char* legend;
        double course;  // degrees true
        std::vector<Label> labels;
    };
    const Row rows[] = {
        {"course 0: north up",
         0.0,
         {{"N", {120, 99}, {120, 114}, {120, 108}},
          {"NE", {191, 113}, {173, 123}, {182, 119}},
          {"E", {221, 146}, {195, 146}, {209, 146}},
          {"S", {119, 192}, {119, 177}, {119, 183}},
          {"W", {19, 146}, {45, 146}, {31, 146}},
          {"NW", {48, 113}, {66, 123}, {57, 119}}}},
        {"no course yet draws north up",
         -1.0,
         {{"N", {120, 99}, {120, 114}, {120, 108}}, {"S", {119, 192}, {119, 177}, {119, 183}}}},
        {"course 30: north up and left",
         30.0,
         {{"N", {69, 105}, {82, 118}, {75, 113}},
          {"NE", {146, 101}, {139, 115}, {143, 110}},
          {"E", {207, 123}, {184, 130}, {197, 127}},
          {"S", {170, 186}, {157, 173}, {164, 178}},
          {"W", {32, 168}, {55, 161}, {42, 164}}}},
        {"course 90: travelling east, north on the left",
         90.0,
         {{"N", {19, 146}, {45, 146}, {31, 146}},
          {"E", {120, 99}, {120, 114}, {120, 108}},
          {"S", {221, 146}, {195, 146}, {209, 146}},
          {"W", {119, 192}, {119, 177}, {119, 183}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const RecordingSurface surface = compassScreen(row.course);
        for (const Label& label : row.labels) {
            SCOPED_TRACE(label.name);
            const int index = labelIndex(surface, label.name);
            ASSERT_GE(index, 0);
            // The tick is read at the next index, so a label that is the last call must stop the
            // test here.
            ASSERT_LT(index + 1, static_cast<int>(surface.calls.size()));
            EXPECT_EQ(describeCall(surface.calls[index]), onPoint(label.name, label.at));
            // Each named point's thick tick follows its label.
            const DrawCall& tick = surface.calls[index + 1];
            EXPECT_EQ(describeCall(tick), line(label.tickInner, label.tickOuter));
            EXPECT_EQ(tick.pen, kDay.thickPen);
        }
    }
}

// The needle's tips on the rim, its sides 20 pixels out, its ridge raised to y 139.
TEST_F(CompassScreenTest, NeedleByCourse) {
    struct Row {
        const char* legend;
        double course;  // degrees true
        Point north, south, right, left;
    };
    const Row rows[] = {
        {"course 0: red half up", 0.0, {120, 107}, {119, 184}, {140, 146}, {100, 146}},
        {"no course yet as course 0", -1.0, {120, 107}, {119, 184}, {140, 146}, {100, 146}},
        {"course 30: red tip up and left", 30.0, {74, 113}, {164, 178}, {137, 142}, {102, 150}},
        {"course 90: red tip on the left", 90.0, {30, 146}, {210, 146}, {120, 137}, {120, 154}},
    };
    const Point ridge{120, 139};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const std::vector<DrawCall> needle =
            compassScreen(row.course, kNight).callsOf(DrawKind::Polygon);
        ASSERT_EQ(needle.size(), 4u);
        const std::vector<Point> expected[4] = {{row.north, row.right, ridge},
                                                {row.north, row.left, ridge},
                                                {row.south, row.right, ridge},
                                                {row.south, row.left, ridge}};
        // The order matches the corners above: right face, then left face, first for the north
        // half and then for the south. The right faces have half the strength of the left ones,
        // and they keep that when the needle turns.
        const Colour shades[4] = {{128, 0, 0}, {255, 0, 0}, {0, 0, 128}, {0, 0, 255}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(needle[i].points, expected[i]);
            EXPECT_EQ(needle[i].brush, (Brush{shades[i]})) << "the same in both schemes";
            EXPECT_EQ(needle[i].pen, (Pen{{255, 255, 255}, 1}));
        }
    }
}

// The rim is the box of the rim points every 15 degrees, so a course between them pulls
// it in by a pixel where no sample reaches the exact ellipse.
TEST_F(CompassScreenTest, RimBox) {
    struct Row {
        const char* legend;
        double course;  // degrees true
        Rect rim;
    };
    const Row rows[] = {
        {"course 0", 0.0, {30, 107, 210, 184}},
        {"course 30 samples the same points", 30.0, {30, 107, 210, 184}},
        {"course 90", 90.0, {30, 107, 210, 184}},
        {"course 10: no sample on the axes", 10.0, {30, 108, 209, 183}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const RecordingSurface surface = compassScreen(row.course);
        ASSERT_FALSE(surface.calls.empty());
        EXPECT_EQ(surface.calls[0].kind, DrawKind::Ellipse) << "the disc goes under the rest";
        EXPECT_EQ(surface.calls[0].rect, row.rim);
    }
}

// Disc, then per 15 degrees the label of a named point and its tick, then the needle and
// the two texts, in the scheme's pens and colours.
TEST_F(CompassScreenTest, DrawingOrderAndSchemeColours) {
    struct Row {
        const char* legend;
        const ColourScheme& colours;
    };
    const Row rows[] = {{"day", kDay}, {"night", kNight}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const RecordingSurface surface = compassScreen(0.0, row.colours);
        const std::vector<DrawCall>& calls = surface.calls;
        // One disc, 8 labels, 24 ticks, 4 needle faces and 2 texts make 39 calls. Checking the
        // total first keeps the running index below within the list.
        ASSERT_EQ(calls.size(), 1u + 8u + 24u + 4u + 2u);
        EXPECT_EQ(calls[0].pen, row.colours.thinPen);
        EXPECT_EQ(calls[0].brush, row.colours.fillBrush);
        std::size_t next = 1;
        for (int a = 0; a < 360; a += 15) {
            SCOPED_TRACE(a);
            // Every third step, at a multiple of 45 degrees, is a named point and takes two calls
            // instead of one, so the index has to move on once more.
            if (a % 45 == 0) {
                EXPECT_EQ(calls[next].kind, DrawKind::Text);
                EXPECT_EQ(calls[next].colour, row.colours.textColour);
                ++next;
            }
            EXPECT_EQ(calls[next].kind, DrawKind::Line);
            EXPECT_EQ(calls[next].pen, a % 45 == 0 ? row.colours.thickPen : row.colours.thinPen);
            ++next;
        }
        // The disc is call 0, the N label and its tick are calls 1 and 2, so call 3 is the first
        // tick without a label.
        EXPECT_EQ(describeCall(calls[3]), "line 139,115 to 143,110") << "15-degree tick";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(calls[next++].kind, DrawKind::Polygon);
        }
        EXPECT_EQ(calls[next++].kind, DrawKind::Text);
        EXPECT_EQ(calls[next++].kind, DrawKind::Text);
    }
}

TEST_F(CompassScreenTest, HeadingAndCompassPointTexts) {
    struct Row {
        const char* legend;
        double course;  // degrees true
        std::string headingText, compassPointText;
        const ColourScheme& colours;
    };
    const Row rows[] = {
        {"before the first course", -1.0, "*", "*", kDay},
        {"course 30, night", 30.0, " 30°", "NE", kNight},
        {"course 90", 90.0, " 90°", "E", kDay},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // The texts have to be in place before compassScreen runs, since it draws at once and
        // returns the finished recording.
        fixState.headingText = row.headingText;
        fixState.compassPointText = row.compassPointText;
        const RecordingSurface surface = compassScreen(row.course, row.colours);
        ASSERT_GE(surface.calls.size(), 2u);
        // The heading and the compass point are the last two calls, in that order. They share one
        // box and are told apart by left and right alignment.
        const DrawCall& heading = surface.calls[surface.calls.size() - 2];
        const DrawCall& point = surface.calls.back();
        EXPECT_EQ(heading.text, row.headingText);
        EXPECT_EQ(point.text, row.compassPointText);
        EXPECT_EQ(describeCall(heading),
                  "text '" + row.headingText + "' in 8,73,230,208 large left top single");
        EXPECT_EQ(describeCall(point),
                  "text '" + row.compassPointText + "' in 8,73,230,208 large right top single");
        EXPECT_EQ(heading.colour, row.colours.textColour);
        EXPECT_EQ(point.colour, row.colours.textColour);
    }
}

// Here -1 stands for no course and is drawn as 0, unlike the approach view, where it turns the
// radar by one degree. The texts are the same in both drawings because compassScreen leaves them
// alone, so the complete lists can be compared.
TEST_F(CompassScreenTest, NoCourseDrawsTheSamePictureAsCourseZero) {
    EXPECT_EQ(describeCalls(compassScreen(-1.0).calls), describeCalls(compassScreen(0.0).calls));
}

}  // namespace
