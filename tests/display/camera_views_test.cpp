/*
 * Checks the approach view, a small radar with the nearby cameras on it, and the close view by
 * drawing them on a recording surface and comparing the recorded calls with exact pixels, pens and
 * texts. The drawing tests fill the fixture's own fix and camera table and call a draw function
 * directly, which bypasses the choice of view. That choice has a test of its own, and the last two
 * tests go through paintScreen, which gets the fix and the cameras from globals. Settings and the
 * database flag are globals too, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cameras/camera_records.h"
#include "display/camera_views.h"
#include "display/renderer.h"
#include "support/globals.h"
#include "support/recording_surface.h"
#include "support/test_colours.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Holds the fix and the camera table that are passed to the draw functions, while the settings
// stay global. A test changes what it needs after SetUp and then calls approach() or close(), each
// of which draws on a fresh surface, so calls from an earlier drawing do not pile up.
class CameraViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        // The values a first start loads.
        settings.DetectAngle = 60;
        settings.DetectDistance1 = 500.0F;
        settings.DetectDistance2 = 200.0F;
        settings.SpeedLimit0 = 50;
        // Index 0 selects SpeedLimit0, so the limit in force is 50. The speed of 42 set below
        // stays under it, which keeps the texts in the scheme's own colour unless a test raises
        // the speed.
        settings.SelectedLimit = 0;
        fix_.course = 0.0;
        fix_.speed = 42.0;
        fix_.speedText = "42";
    }
    // The globals outlive the fixture, so without this reset a changed setting would leak into
    // whatever test runs next in the same process.
    void TearDown() override { resetGlobals(); }

    // One camera in the watch's table, the current one unless told otherwise.
    void oneCamera(NearbyCamera camera, bool current = true) {
        // Slot 0 is overwritten on each call, so a loop over rows can call this again and still
        // have one camera. An index of -1 stands for no current camera.
        nearby_.cameras[0] = camera;
        nearby_.nearbyCount = 1;
        nearby_.currentCamera = current ? 0 : -1;
    }

    // 240 x 294 is the 240 x 320 portrait display less 26 pixels of height, the same size that the
    // paintScreen tests use.
    RecordingSurface approach(const ColourScheme& colours = kDay) {
        RecordingSurface surface(240, 294);
        drawCameraApproach(surface, colours, fix_, nearby_);
        return surface;
    }
    RecordingSurface close(const ColourScheme& colours = kDay) {
        RecordingSurface surface(240, 294);
        drawCameraClose(surface, colours, fix_, nearby_);
        return surface;
    }

    // These are separate from the global fixState and nearbyCameras, so changing them has no
    // effect on paintScreen.
    FixState fix_;
    NearbyCameras nearby_;
};

// The limit comes before the identifier, and both are integers, so swapped arguments would still
// compile.
NearbyCamera camera(int16_t type, double distance, double bearing, int16_t limit = 30,
                    int32_t id = 1234) {
    NearbyCamera entry;
    entry.type = type;
    entry.id = id;
    entry.speed = limit;
    entry.distance = distance;
    entry.bearing = bearing;
    return entry;
}

// The pictures drawn, plain or inverted, in order.
std::vector<std::string> pictures(const RecordingSurface& surface) {
    std::vector<std::string> found;
    for (const DrawCall& call : surface.calls) {
        if (call.kind == DrawKind::Picture || call.kind == DrawKind::PictureInverted) {
            found.push_back(describeCall(call));
        }
    }
    return found;
}

// Gives the wording alone, in drawing order, for tests that do not care about places or fonts.
std::vector<std::string> texts(const RecordingSurface& surface) {
    std::vector<std::string> found;
    for (const DrawCall& call : surface.callsOf(DrawKind::Text)) {
        found.push_back(call.text);
    }
    return found;
}

// The outer distance is scaled to 100 pixels and the inner one in proportion, so 200 of 500 gives
// radius 40, and 111 of 333 gives 33.3, cut to 33. The arc has one point per degree on both sides,
// twice the angle in total: 60 gives 120 points. An angle of -300 becomes 60 by adding 360, while
// 100000 is held at 360 and gives 720 points.
TEST_F(CameraViewsTest, SectorsSpanTheDetectionAngleAtTheRadarScale) {
    struct Row {
        const char* legend;
        float outer;  // "DetectDistance1", metres or yards
        float inner;  // "DetectDistance2"
        int angle;    // "DetectAngle", degrees
        int outerRadius;
        int innerRadius;  // pixels
        int arcPoints;    // per sector
    };
    const Row rows[] = {
        {"the defaults", 500.0F, 200.0F, 60, 100, 40, 120},
        {"a narrow angle, a far first warning", 1000.0F, 250.0F, 30, 100, 25, 60},
        {"an odd distance keeps the outer radius at 100", 333.0F, 111.0F, 95, 100, 33, 190},
        {"a negative angle counts one turn on", 500.0F, 200.0F, -300, 100, 40, 120},
        {"beyond a whole turn draws the circle once", 500.0F, 200.0F, 100000, 100, 40, 720},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.DetectDistance1 = row.outer;
        settings.DetectDistance2 = row.inner;
        settings.DetectAngle = row.angle;
        const RecordingSurface surface = approach();
        const std::vector<DrawCall> sectors = surface.callsOf(DrawKind::Polyline);
        // The loop below indexes both sectors, so the test has to stop here if one is absent.
        ASSERT_EQ(sectors.size(), 2u);
        const int radii[2] = {row.outerRadius, row.innerRadius};
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(s == 0 ? "outer" : "inner");
            const std::vector<Point>& points = sectors[s].points;
            // The two points beyond the arc are the vehicle's position and a repeat of the first
            // arc point, which closes the outline.
            ASSERT_EQ(points.size(), static_cast<std::size_t>(row.arcPoints) + 2);
            // The arc starts at minus the angle and steps by one degree, so the index equal to the
            // angle is the point at 0 degrees.
            const std::size_t ahead = static_cast<std::size_t>(row.arcPoints) / 2;
            EXPECT_EQ(points[ahead], (Point{120, 185 - radii[s]})) << "straight ahead";
            EXPECT_EQ(points[points.size() - 2], (Point{120, 185})) << "closed at the vehicle";
            EXPECT_EQ(points.back(), points.front());
            EXPECT_EQ(sectors[s].pen, kDay.thinPen);
        }
    }
}

TEST_F(CameraViewsTest, DefaultSectorsRunFromSixtyLeftToFiftyNineRight) {
    const std::vector<DrawCall> sectors = approach().callsOf(DrawKind::Polyline);
    ASSERT_EQ(sectors.size(), 2u);
    // 100 px at 60 degrees left: x 120 - 86.6, y 185 - 49.99 (the program's degree factor is
    // a hair above pi / 180, so the cosine falls just short of a half); at 59 degrees right:
    // 120 + 85.7, 185 - 51.5.
    EXPECT_EQ(sectors[0].points.front(), (Point{33, 136}));
    // Index 119 is the last of the 120 arc points. Counting up from -60 in whole degrees, it falls
    // on 59.
    EXPECT_EQ(sectors[0].points[119], (Point{205, 134}));
    // The inner arc starts at 40 pixels and 60 degrees left: x is 120 - 34.64 = 85.36, cut to 85,
    // and y is 185 less 19.99 cut to 19, which gives 166. The sum is cut for x but the offset
    // alone for y, so the two round differently.
    EXPECT_EQ(sectors[1].points.front(), (Point{85, 166}));
}

// With an angle of 0 both polylines are left out altogether, rather than drawn as bare lines.
TEST_F(CameraViewsTest, NoAngleDrawsNoSector) {
    settings.DetectAngle = 0;
    EXPECT_TRUE(approach().callsOf(DrawKind::Polyline).empty());
}

// At 100 pixels for 500 m, 250 m is 50 pixels, so a camera straight ahead is centred at 120,135
// and its icon starts 8 pixels up and left of that, at 112,127. What is drawn depends on the whole
// icon fitting: at 91 degrees it spans y 178 to 194 and is shown, at 92 degrees it would span 180
// to 196 and is dropped. The course is subtracted from the bearing across north, so 5 less 355
// counts as 10 degrees right.
TEST_F(CameraViewsTest, NearbyCamerasSitAtTheirDistanceAndRelativeAngle) {
    struct Row {
        const char* legend;
        double distance;            // metres
        double bearing;             // degrees
        double course;              // degrees
        std::optional<Point> icon;  // top-left of the 16 x 16 icon
    };
    const Row rows[] = {
        {"250 m straight ahead is centred at 120,135", 250, 0, 0, Point{112, 127}},
        {"450 m at 80 degrees right is centred at 208,170", 450, 80, 0, Point{200, 162}},
        {"450 m at 100 degrees right falls below the panel", 450, 100, 0, std::nullopt},
        {"behind the vehicle", 250, 180, 0, std::nullopt},
        {"heading 355 and bearing 5 is 10 degrees right", 250, 5, 355, Point{120, 128}},
        {"bearing 350 with heading 10 is 20 degrees left", 250, 350, 10, Point{94, 131}},
        {"the course -1 counts as it stands", 250, 0, -1, Point{112, 128}},
        {"at the first detection distance it is off the radar", 500, 0, 0, std::nullopt},
        {"the distance -1 is never drawn", -1, 0, 0, std::nullopt},
        {"a bearing that is no number is never drawn", 250, kNaN, 0, std::nullopt},
        {"a course that is no number draws no camera", 250, 0, kNaN, std::nullopt},
        {"450 m at 91 degrees right just fits above the panel's bottom", 450, 91, 0,
         Point{201, 178}},
        {"at 92 degrees its icon reaches past the bottom", 450, 92, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        fix_.course = row.course;
        // The camera is not made current, because a current one adds a frame and a second copy of
        // its icon to the pictures.
        oneCamera(camera(Gatso, row.distance, row.bearing), false);
        const std::vector<std::string> drawn = pictures(approach());
        if (row.icon) {
            EXPECT_EQ(drawn, std::vector<std::string>{"inverted picture 201 at " +
                                                      std::to_string(row.icon->x) + ',' +
                                                      std::to_string(row.icon->y)});
        } else {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(drawn.empty()) << drawn.front();
        }
        EXPECT_EQ(approach().findText("GATSO"), nullptr) << "no texts without a current camera";
    }
}

// How a row's picture is drawn at `at`, as the recording surface describes it.
std::string drawnPicture(const CameraTypeRow& row, int picture, const char* at) {
    return std::string(row.inverted ? "inverted " : "") + "picture " + std::to_string(picture) +
           " at " + at;
}

// The expected pictures come from the table itself, so this proves that each row is used as it
// stands, not that its picture numbers are right. The frame starts 4 pixels up and left of the
// icon, at 108,123. The close view is drawn here at 250 m, beyond its usual distance, because the
// draw function leaves that decision to chooseCameraView.
TEST_F(CameraViewsTest, EveryTypeDrawsThePicturesOfItsRow) {
    for (const CameraTypeRow& row : kCameraTypes) {
        SCOPED_TRACE(row.shownName);
        oneCamera(camera(row.type, 250, 0));
        const std::string radar = drawnPicture(row, row.radarPicture, "112,127");
        // Once among the nearby cameras, then again over the frame of the current one.
        EXPECT_EQ(pictures(approach()),
                  (std::vector<std::string>{radar, "picture 206 at 108,123", radar}));
        EXPECT_EQ(pictures(close()),
                  std::vector<std::string>{drawnPicture(row, row.closePicture, "145,120")});
        EXPECT_NE(approach().findText(row.shownName), nullptr);
    }
}

TEST_F(CameraViewsTest, ATypeOutsideTheTableIsDrawnAsUnknown) {
    // The values are one below the table, the first one past its end, and one far beyond it, so an
    // off-by-one in either bound would show.
    for (const int16_t type :
         {int16_t{-1}, static_cast<int16_t>(kCameraTypes.size()), int16_t{99}}) {
        SCOPED_TRACE(type);
        oneCamera(camera(type, 250, 0));
        EXPECT_EQ(pictures(approach()),
                  (std::vector<std::string>{"picture 204 at 112,127", "picture 206 at 108,123",
                                            "picture 204 at 112,127"}));
        EXPECT_EQ(pictures(close()), std::vector<std::string>{"picture 217 at 145,120"});
        EXPECT_NE(approach().findText("UNKNOWN"), nullptr);
    }
}

// A type's two pictures go together: types that share one share both, drawn alike.
TEST_F(CameraViewsTest, TypesThatShareAPictureShareBoth) {
    for (const CameraTypeRow& a : kCameraTypes) {
        SCOPED_TRACE(a.shownName);
        EXPECT_NE(a.radarPicture, a.closePicture);
        for (const CameraTypeRow& b : kCameraTypes) {
            // Comparing the two results demands that both pictures match or both differ. Changing
            // one picture of a row that shares its pair, and forgetting the other, fails here.
            EXPECT_EQ(a.radarPicture == b.radarPicture, a.closePicture == b.closePicture)
                << b.shownName;
            if (a.radarPicture == b.radarPicture) {
                EXPECT_EQ(a.inverted, b.inverted) << b.shownName;
            }
        }
    }
}

// The current camera's line, frame and icon must come after the icons of all nearby cameras,
// otherwise a neighbour drawn later could cover them. The red line runs from the vehicle at
// 120,185 to the icon's centre at 120,135, not to its corner.
TEST_F(CameraViewsTest, CurrentCameraHasARedLineAndAFrame) {
    oneCamera(camera(Gatso, 250, 0));
    nearby_.cameras[1] = camera(RedLight, 450, 80);
    nearby_.nearbyCount = 2;
    const RecordingSurface surface = approach();
    std::vector<std::string> order;
    for (const DrawCall& call : surface.calls) {
        // Sectors, texts and the compass ticks, which are the lines in the thin pen, are skipped,
        // so what remains is the order of the camera marks.
        if (call.kind != DrawKind::Polyline && call.kind != DrawKind::Text &&
            !(call.kind == DrawKind::Line && call.pen == kDay.thinPen)) {
            order.push_back(describeCall(call));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{
                         "inverted picture 201 at 112,127",
                         "picture 208 at 200,162",
                         "line 120,185 to 120,135",
                         "picture 206 at 108,123",
                         "inverted picture 201 at 112,127",
                     }));
    const std::vector<DrawCall> lines = surface.callsOf(DrawKind::Line);
    ASSERT_FALSE(lines.empty());
    // The ticks are lines as well, so the red line being last shows that it is drawn after the
    // compass.
    EXPECT_EQ(lines.back().pen, kDay.limitLinePen);
}

// At 450 m and 100 degrees right the icon does not fit the panel. The frame and the red line go
// with it, but the camera is still the current one, so its name stays on the screen.
TEST_F(CameraViewsTest, CurrentCameraOutsideThePanelKeepsItsTexts) {
    oneCamera(camera(Gatso, 450, 100));
    const RecordingSurface surface = approach();
    EXPECT_TRUE(pictures(surface).empty());
    EXPECT_NE(surface.findText("GATSO"), nullptr);
    for (const DrawCall& line : surface.callsOf(DrawKind::Line)) {
        EXPECT_NE(line.pen, kDay.limitLinePen);
    }
}

// The ticks run from radius 85 to 100 around 120,185 and the letters are centred at radius 107, so
// with heading 0 the N tick goes from y 100 to y 85 and its letter sits at y 78. A point level
// with the vehicle is still shown. With the course -1, E lies at 91 degrees and disappears, while
// N moves to 1 degree right, where 84.99 is cut to 84 and the tick starts at y 101.
TEST_F(CameraViewsTest, CompassTicksShowOnlyAheadOrLevel) {
    struct Row {
        const char* legend;
        double course;  // degrees
        std::vector<std::string> marks;
    };
    const Row rows[] = {
        {"heading 0: N up, E and W level at the ends, no S",
         0,
         {"line 120,100 to 120,85", "text 'N' in 120,78,120,78 small hcentre vcentre single noclip",
          "line 205,185 to 220,185",
          "text 'E' in 227,185,227,185 small hcentre vcentre single noclip",
          "line 35,185 to 20,185",
          "text 'W' in 13,185,13,185 small hcentre vcentre single noclip"}},
        {"heading 90: N level at the left, E up, S level at the right",
         90,
         {"line 35,185 to 20,185", "text 'N' in 13,185,13,185 small hcentre vcentre single noclip",
          "line 120,100 to 120,85", "text 'E' in 120,78,120,78 small hcentre vcentre single noclip",
          "line 205,185 to 220,185",
          "text 'S' in 227,185,227,185 small hcentre vcentre single noclip"}},
        {"the course -1 leaves E one degree below the level and N a pixel short",
         -1,
         {"line 121,101 to 121,86", "text 'N' in 121,79,121,79 small hcentre vcentre single noclip",
          "line 35,184 to 20,184",
          "text 'W' in 13,184,13,184 small hcentre vcentre single noclip"}},
        {"a course that is no number draws no marks", kNaN, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        fix_.course = row.course;
        std::vector<std::string> marks;
        // The camera table is empty here, so the lines and texts found are the compass marks. They
        // come in the order N, E, S, W whatever the heading. Looping over a member of the returned
        // surface keeps the whole temporary alive until the loop ends.
        for (const DrawCall& call : approach().calls) {
            if (call.kind == DrawKind::Line || call.kind == DrawKind::Text) {
                marks.push_back(describeCall(call));
                EXPECT_EQ(call.kind == DrawKind::Line ? call.pen.colour : call.colour,
                          kDay.textColour);
            }
        }
        EXPECT_EQ(marks, row.marks);
    }
}

// The unit setting changes the word behind the limit but not its number: 30 is shown as 30 in km/h
// and in mph. A limit of zero or less still draws a text, a single blank, whereas an identifier of
// 0 drops its text, so the number of calls differs between the rows.
TEST_F(CameraViewsTest, ApproachTexts) {
    struct Row {
        const char* legend;
        int32_t units;
        int16_t type;
        int16_t limit;
        int32_t id;
        double speed;  // display speed unit; the selected limit is 50
        std::vector<std::string> texts;
        bool red;
    };
    const Row rows[] = {
        {"km/h", 1, Gatso, 30, 1234, 42, {"GATSO", "30km/h", "Id 1234", "42"}, false},
        {"mph", 2, RedLight, 30, 7, 42, {"RED LIGHT", "30mph", "Id 7", "42"}, false},
        {"knots", 0, Specs, 40, 12, 42, {"SPECS", "40knots", "Id 12", "42"}, false},
        {"no limit leaves a blank",
         1,
         Mobile,
         0,
         1234,
         42,
         {"MOBILE", " ", "Id 1234", "42"},
         false},
        {"a negative limit too", 1, Temp, -5, 1234, 42, {"TEMP", " ", "Id 1234", "42"}, false},
        {"no identifier shows none", 1, PMobile, 30, 0, 42, {"PMOBILE", "30km/h", "42"}, false},
        {"an unknown type", 1, 42, 30, 5, 42, {"UNKNOWN", "30km/h", "Id 5", "42"}, false},
        {"the limit itself is within it",
         1,
         Gatso,
         30,
         1,
         50,
         {"GATSO", "30km/h", "Id 1", "42"},
         false},
        {"over the selected limit all is red",
         1,
         Gatso,
         30,
         1,
         51,
         {"GATSO", "30km/h", "Id 1", "42"},
         true},
    };
    for (const ColourScheme* colours : {&kDay, &kNight}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.legend);
            settings.Units = row.units;
            settings.ElevUnits = 1;  // the view never looks at it
            // The colour follows this number while the text shown comes from speedText, which
            // stays "42" even in the row with speed 51.
            fix_.speed = row.speed;
            fix_.course = kNaN;  // no compass letters among the texts
            oneCamera(camera(row.type, 300, 0, row.limit, row.id));
            const RecordingSurface surface = approach(*colours);
            EXPECT_EQ(texts(surface), row.texts);
            for (const DrawCall& call : surface.callsOf(DrawKind::Text)) {
                // The warning red is the same in both schemes and covers the camera's texts as
                // well as the speed. It needs a speed above the limit, since 50 at a limit of 50
                // keeps the normal colour.
                EXPECT_EQ(call.colour, row.red ? kRed : colours->textColour) << call.text;
            }
        }
    }
}

// Name, limit and identifier share one box and are kept apart by their alignment alone. The speed
// has a box that ends at y 130 instead of 195, so it stays above the identifier in the same
// right-hand column.
TEST_F(CameraViewsTest, ApproachTextPlaces) {
    oneCamera(camera(Gatso, 300, 0));
    fix_.course = kNaN;
    EXPECT_EQ(describeCalls(approach().callsOf(DrawKind::Text)),
              (std::vector<std::string>{
                  "text 'GATSO' in 10,65,230,195 medium left top single",
                  "text '30km/h' in 10,65,230,195 medium left bottom single",
                  "text 'Id 1234' in 10,65,230,195 medium right bottom single",
                  "text '42' in 10,65,230,130 huge right bottom single noclip",
              }));
}

// Unlike the approach view, this one puts name, distance, limit and identifier into a single text
// with line breaks, spells a missing limit as "Unknown" and shows the identifier 0. With ElevUnits
// at 0, km/h still gives metres, while mph and knots give yards. The distance itself is not
// converted: 180 reads 180m or 180yd. The last row uses 50.5 so that cutting the speed to a whole
// 50 before comparing would be noticed.
TEST_F(CameraViewsTest, CloseViewTexts) {
    struct Row {
        const char* legend;
        int32_t units;
        int32_t elevUnits;
        int16_t type;
        double distance;  // metres or yards
        int16_t limit;
        int32_t id;
        double speed;  // display speed unit; the selected limit is 50
        std::string lines;
        bool red;
    };
    const Row rows[] = {
        {"km/h in metres", 1, 1, Gatso, 180, 30, 1234, 42, "GATSO\n180m\n30km/h\nId 1234", false},
        {"mph in yards", 2, 0, Truvelo, 180, 30, 1234, 42, "TRUVELO\n180yd\n30mph\nId 1234", false},
        {"knots in yards", 0, 0, Specs, 12, 60, 3, 42, "SPECS\n12yd\n60knots\nId 3", false},
        {"no limit is Unknown", 1, 0, Mobile, 150, 0, 77, 42, "MOBILE\n150m\nUnknown\nId 77",
         false},
        {"the identifier 0 is shown", 1, 0, RedLight, 150, 30, 0, 42,
         "RED LIGHT\n150m\n30km/h\nId 0", false},
        {"standing at the camera", 1, 0, Gatso, 0, 30, 1, 42, "GATSO\n0m\n30km/h\nId 1", false},
        {"over the selected limit all is red", 1, 0, Gatso, 180, 30, 1, 50.5,
         "GATSO\n180m\n30km/h\nId 1", true},
    };
    for (const ColourScheme* colours : {&kDay, &kNight}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.legend);
            settings.Units = row.units;
            settings.ElevUnits = row.elevUnits;
            fix_.speed = row.speed;
            oneCamera(camera(row.type, row.distance, 0, row.limit, row.id));
            const RecordingSurface surface = close(*colours);
            const std::vector<DrawCall> drawn = surface.callsOf(DrawKind::Text);
            // There must be exactly two texts, the joined lines and then the speed, because both
            // are indexed below.
            ASSERT_EQ(drawn.size(), 2u);
            EXPECT_EQ(describeCall(drawn[0]),
                      "text '" + row.lines + "' in 10,65,230,195 large left top");
            EXPECT_EQ(describeCall(drawn[1]),
                      "text '42' in 10,65,230,130 huge right bottom single noclip");
            for (const DrawCall& call : drawn) {
                EXPECT_EQ(call.colour, row.red ? kRed : colours->textColour);
            }
        }
    }
}

TEST_F(CameraViewsTest, NoCurrentCameraDrawsOnlyTheRadar) {
    oneCamera(camera(Gatso, 250, 0), false);
    // Without a usable course there are no compass letters, so a text found on the radar could
    // only belong to a camera.
    fix_.course = kNaN;
    const RecordingSurface radar = approach();
    EXPECT_TRUE(radar.callsOf(DrawKind::Text).empty());
    EXPECT_EQ(radar.callsOf(DrawKind::Polyline).size(), 2u);
    // The close view has nothing to show without a current camera and makes no call at all, while
    // the radar keeps its two sectors.
    EXPECT_TRUE(close().calls.empty());
}

// Both distances are exclusive upper bounds: with 200 and 500, a camera at 199 m would get the
// close view, one at exactly 200 the approach view and one at exactly 500 none. A current index
// must also be below the number of cameras, so index 1 with one camera counts as no camera, and a
// distance or bearing that is no number gives no view either.
TEST_F(CameraViewsTest, TheChoiceFollowsTheDatabaseTheCameraAndTheDistances) {
    struct Row {
        const char* legend;
        bool loaded;
        int32_t current;
        double distance;  // metres
        double bearing;   // degrees
        CameraView view;
    };
    const Row rows[] = {
        {"within the second distance", true, 0, 150, 0, CameraView::Close},
        {"at the second distance", true, 0, 200, 0, CameraView::Approach},
        {"between the two", true, 0, 450, 0, CameraView::Approach},
        {"at the first distance", true, 0, 500, 0, CameraView::None},
        {"beyond it", true, 0, 520, 0, CameraView::None},
        {"no database", false, 0, 150, 0, CameraView::None},
        {"no current camera", true, -1, 150, 0, CameraView::None},
        {"an index past the table", true, 1, 150, 0, CameraView::None},
        {"a bearing that is no number", true, 0, 150, kNaN, CameraView::None},
        {"a distance that is no number", true, 0, kNaN, 0, CameraView::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        cameraDatabaseLoaded = row.loaded;
        oneCamera(camera(Gatso, row.distance, row.bearing));
        // This has to follow oneCamera, which sets the current index to 0 and would overwrite the
        // row's value.
        nearby_.currentCamera = row.current;
        EXPECT_EQ(chooseCameraView(nearby_), row.view);
    }
}

// Paints the whole screen, then draws the expected view alone with the same colours, fix and
// cameras, and requires the screen's last calls to be the same as the view's. Whatever the screen
// draws before the view is left unchecked. The distances 300 and 150 lie on either side of the
// second detection distance of 200, so both views are covered.
TEST_F(CameraViewsTest, ScreenFourShowsTheCameraViewsInEveryShapeAndScheme) {
    struct Shape {
        const char* legend;
        int width;   // display, pixels
        int height;  // display, pixels
    };
    const Shape shapes[] = {{"portrait", 240, 320}, {"landscape", 320, 240}, {"square", 240, 240}};
    struct Distance {
        double metres;
        const char* firstText;  // the view's first text
        void (*draw)(Surface&, const ColourScheme&, const FixState&, const NearbyCameras&);
    };
    const Distance distances[] = {{300, "GATSO", drawCameraApproach},
                                  {150, "GATSO\n150m\n30km/h\nId 1234", drawCameraClose}};
    settings.SelectedDisplay = 4;
    cameraDatabaseLoaded = true;
    // paintScreen is given just a surface and a render state, so the fix goes into the global here
    // instead of the fixture's fix_.
    fixState.speed = 42.0;
    fixState.speedText = "42";
    fixState.course = 10.0;
    for (const Shape& shape : shapes) {
        for (const int32_t night : {0, 1}) {
            for (const Distance& distance : distances) {
                SCOPED_TRACE(std::string(shape.legend) + (night ? " night " : " day ") +
                             distance.firstText);
                {
                    // The shared table is written under its mutex, and the inner block releases
                    // the lock before painting and before copyNearbyCameras is called.
                    std::lock_guard lock(nearbyCamerasMutex);
                    nearbyCameras.cameras[0] = camera(Gatso, distance.metres, 5);
                    nearbyCameras.nearbyCount = 1;
                    nearbyCameras.currentCamera = 0;
                }
                RenderState state;
                state.layout = computeLayout(shape.width, shape.height);
                state.colours = applyColourScheme(night, state.layout.orientation);
                RecordingSurface painted(shape.width, shape.height - 26);
                paintScreen(painted, state);
                RecordingSurface alone(shape.width, shape.height - 26);
                distance.draw(alone, state.colours, fixState, copyNearbyCameras());

                // A view that drew next to nothing would match the end of any screen, so a minimum
                // is required first.
                ASSERT_GT(alone.calls.size(), 2u);
                // The subtraction from all.end() below would step before the start of the list if
                // the screen had fewer calls than the view.
                ASSERT_GE(painted.calls.size(), alone.calls.size());
                const std::vector<std::string> all = describeCalls(painted.calls);
                EXPECT_EQ(std::vector<std::string>(all.end() - alone.calls.size(), all.end()),
                          describeCalls(alone.calls));
                const DrawCall* first = painted.findText(distance.firstText);
                ASSERT_NE(first, nullptr);
                EXPECT_EQ(first->colour, state.colours.textColour);
            }
        }
    }
}

// The camera at 150 m would call for the close view, and the database flag is left as resetGlobals
// sets it, so the flag is what decides here.
TEST_F(CameraViewsTest, ScreenFourKeepsTheSpeedScreenWithoutADatabase) {
    settings.SelectedDisplay = 4;
    {
        std::lock_guard lock(nearbyCamerasMutex);
        nearbyCameras.cameras[0] = camera(Gatso, 150, 0);
        nearbyCameras.nearbyCount = 1;
        nearbyCameras.currentCamera = 0;
    }
    RenderState state;
    state.layout = computeLayout(240, 320);
    state.colours = kDay;
    RecordingSurface painted(240, 294);
    paintScreen(painted, state);
    EXPECT_EQ(painted.findText("GATSO\n150m\n30km/h\nId 1234"), nullptr);
    // The missing camera text alone would also hold for a blank screen, so the test asks for a
    // text that the speed screen does draw.
    bool tripTexts = false;  // the speed screen's
    for (const DrawCall& call : painted.callsOf(DrawKind::Text)) {
        tripTexts = tripTexts || call.text.starts_with("AVG: ");
    }
    EXPECT_TRUE(tripTexts);
}

}  // namespace
