/*
 * Checks the conversion from WGS84 degrees to the British national grid in three steps: metres
 * from nationalGridOf, text from formatNationalGrid, and the two joined by updateNationalGrid on
 * the shared fix. Known places and square corners give exact texts, and positions off the grid
 * must be refused without touching the fix. The last test compares a net of points over Britain
 * with PROJ and is skipped where its command line tool is not installed.
 */
#include "nav/national_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nav/fix_state.h"
#include "support/globals.h"

namespace {

class NationalGridTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
};

void placeAt(double latitude, double longitude) {
    fixState.latitude.decimalDegrees = latitude;
    fixState.longitude.decimalDegrees = longitude;
}

TEST_F(NationalGridTest, ReferencesOfKnownPlaces) {
    struct Row {
        const char* legend;
        double latitude, longitude;  // WGS84 degrees
        const char* reference;
    };
    const Row rows[] = {
        {"Trafalgar Square", 51.50833, -0.12317, "TQ 30347 80492"},
        {"Cornwall", 50.0, -5.0, "SW 85106 15407"},
        {"Highlands", 57.0, -4.0, "NN 78610 91650"},
        {"Shetland", 60.15, -1.15, "HU 47297 40915"},
        {"Scilly, leading zero kept", 49.9, -6.3, "SV 91329 08845"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // The tests loop over rows inside one test body, so the fixture's reset covers the first
        // row only; without this one a text left by the previous row could hide a missing write.
        resetGlobals();
        placeAt(row.latitude, row.longitude);
        ASSERT_TRUE(updateNationalGrid(fixState));
        EXPECT_EQ(fixState.osgbText, row.reference);
        EXPECT_EQ(fixState.osgbLetters, std::string(row.reference, 2));
        // The reference has fixed columns: letters at 0, easting at 3, northing at 9, five digits
        // for either number.
        EXPECT_EQ(fixState.osgbEastingText, std::string(row.reference + 3, 5));
        EXPECT_EQ(fixState.osgbNorthingText, std::string(row.reference + 9, 5));
    }
}

TEST_F(NationalGridTest, EastingAndNorthingOfTrafalgarSquare) {
    double easting = 0.0;
    double northing = 0.0;
    ASSERT_TRUE(nationalGridOf(51.50833, -0.12317, easting, northing));
    const double toleranceMetres = 0.005;
    // These metres lead to the text of the first table: 530347.39 rounds to 530347 and gives
    // 30347, while 180491.74 rounds up to 180492 and gives 80492.
    EXPECT_NEAR(easting, 530347.39, toleranceMetres);
    EXPECT_NEAR(northing, 180491.74, toleranceMetres);
}

TEST_F(NationalGridTest, OutsideTheGridChangesNothing) {
    struct Row {
        const char* legend;
        double latitude, longitude;  // WGS84 degrees
    };
    const Row rows[] = {
        {"south of 30 degrees", 29.9, -2.0},
        {"east of 3 degrees", 52.0, 3.1},
        {"north of 70 degrees", 70.1, -2.0},
        {"west of 10 degrees", 55.0, -10.1},
        {"far west of Ireland: negative easting", 53.0, -10.0},
        {"north of 1300 km", 62.0, -2.0},
        {"Bay of Biscay: negative northing", 45.0, -2.0},
        {"North Sea coast of Denmark: beyond 700 km", 56.0, 3.0},
        {"not a number", std::nan(""), -2.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        // A valid old reference is planted so that a refused update which cleared or rewrote the
        // text would show. The letters and digits checked below are still at their reset values.
        fixState.osgbText = "TQ 30347 80492";
        placeAt(row.latitude, row.longitude);
        EXPECT_FALSE(updateNationalGrid(fixState));
        EXPECT_EQ(fixState.osgbText, "TQ 30347 80492");
        EXPECT_EQ(fixState.osgbLetters, "**");
        EXPECT_EQ(fixState.osgbEastingText, "00000");
    }
}

TEST_F(NationalGridTest, SquareLetters) {
    struct Row {
        const char* legend;
        double easting, northing;  // metres
        const char* reference;
    };
    // Rounding to whole metres has to come before the square is chosen. Easting 99999.5 becomes
    // 100000, which is square SW with remainder 00000; choosing the square first would give SV
    // with a remainder of six digits.
    const Row rows[] = {
        {"false origin", 0.0, 0.0, "SV 00000 00000"},
        {"half a metre rounds up into the next square", 99999.5, 99999.4, "SW 00000 99999"},
        {"second letter skips I", 300000.0, 1000000.0, "HY 00000 00000"},
        {"first letter T east of 500 km", 650000.0, 350000.0, "TG 50000 50000"},
        {"first letter O skips I", 550000.0, 550000.0, "OV 50000 50000"},
        {"first letter N", 278610.0, 791650.0, "NN 78610 91650"},
        {"first letter H", 447297.0, 1140915.0, "HU 47297 40915"},
        {"top right corner", 700000.0, 1300000.0, "JH 00000 00000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        formatNationalGrid(fixState, row.easting, row.northing);
        EXPECT_EQ(fixState.osgbText, row.reference);
    }
}

// An outside check: the same Helmert shift and projection done by PROJ's cs2cs. PROJ's
// +towgs84 is the shift from OSGB36 to WGS84 (position vector rotations), the opposite of
// the shift applied here, so its parameters carry the opposite signs.
TEST_F(NationalGridTest, AgreesWithProjAcrossBritain) {
    if (!std::filesystem::exists("/usr/bin/cs2cs")) {
        GTEST_SKIP() << "PROJ's cs2cs is not installed (Debian package proj-bin)";
    }
    struct Point {
        double latitude, longitude, easting, northing;
    };
    std::vector<Point> points;
    // Half-degree steps from 49.9 to 60.4 north and from 7.5 west to 1.5 east make 22 x 19 = 418
    // candidates. Those that nationalGridOf refuses are dropped, and more than 200 must remain for
    // the comparison to mean anything.
    for (int la = 0; la <= 21; ++la) {
        for (int lo = 0; lo <= 18; ++lo) {
            Point point{49.9 + la * 0.5, -7.5 + lo * 0.5, 0.0, 0.0};
            if (point.longitude > 1.8) {
                point.longitude = 1.8;
            }
            if (nationalGridOf(point.latitude, point.longitude, point.easting, point.northing)) {
                points.push_back(point);
            }
        }
    }
    ASSERT_GT(points.size(), 200U);

    const std::string input = ::testing::TempDir() + "national_grid_points.txt";
    {
        // The inner block closes the stream, which flushes the file before cs2cs opens it.
        std::ofstream out(input);
        out.precision(10);
        for (const Point& point : points) {
            // PROJ's longlat takes longitude first, the reverse of the argument order of
            // nationalGridOf.
            out << point.longitude << ' ' << point.latitude << '\n';
        }
    }
    const std::string command =
        "/usr/bin/cs2cs -f %.4f +proj=longlat +datum=WGS84 +no_defs +to +proj=tmerc +lat_0=49 "
        "+lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy "
        "+towgs84=446.448,-125.157,542.06,0.1502,0.247,0.8421,-20.4894 +units=m +no_defs < " +
        input;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::pair<double, double>> projected;
    double easting = 0.0;
    double northing = 0.0;
    double height = 0.0;
    // The height is not compared, but it has to be read so that the next scan starts at the
    // following point's easting.
    while (std::fscanf(pipe, "%lf %lf %lf", &easting, &northing, &height) == 3) {
        projected.emplace_back(easting, northing);
    }
    ASSERT_EQ(pclose(pipe), 0);
    std::filesystem::remove(input);
    // Points are matched by index alone, so a line lost on either side would shift the pairs after
    // it.
    ASSERT_EQ(projected.size(), points.size());

    // Our value is rounded and PROJ's has four decimals, so rounding alone can account for half a
    // metre. The other half is left for differences between the two calculations.
    const double toleranceMetres = 1.0;  // on the rounded grid values
    for (std::size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << points[k].latitude << ", " << points[k].longitude);
        EXPECT_NEAR(std::round(points[k].easting), projected[k].first, toleranceMetres);
        EXPECT_NEAR(std::round(points[k].northing), projected[k].second, toleranceMetres);
    }
}

}  // namespace
