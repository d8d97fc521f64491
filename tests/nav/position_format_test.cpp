/*
 * Checks how NMEA coordinate numbers and a course become the values and texts shown for a fix. A
 * coordinate is made in two steps: buildCoordinate splits the unsigned ddmm.mmmm number, then
 * applyHemisphere adds the sign, the letter and the texts that depend on them. Heading texts are
 * written straight into the shared fix, which is why the globals are reset.
 */
#include "nav/position_format.h"

#include <gtest/gtest.h>

#include "support/globals.h"

namespace {

class PositionFormatTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
};

TEST_F(PositionFormatTest, CoordinateFromNmeaField) {
    struct Row {
        const char* legend;
        double field;
        const char* hemisphere;
        int32_t degrees, minutes, seconds;
        double decimalDegrees;
        double rawValue;
        const char* dmsText;
        const char* hemisphereText;
        const char* decimalText;
        const char* dmmText;
    };
    // The last two digits before the point are minutes and the fraction becomes seconds: 7.39 is 0
    // degrees, 7 minutes and 0.39 x 60 = 23.4, cut to 23. Cutting keeps 5130.9999 at 59 seconds,
    // where rounding 59.994 would show 60. Minutes are not checked against 60, so 35999.9999 gives
    // 359 degrees 99 minutes, or 359 + 99.9999 / 60 = 360.666665.
    const Row rows[] = {
        {"latitude north", 5130.5, "N", 51, 30, 30, 51.50833333333333, 5130.5, "51\u00B0 30' 30\"N",
         "N", "51.50833", "5130.5000"},
        {"longitude west, leading zeros dropped", 7.39, "W", 0, 7, 23, -0.12316666666666666, -7.39,
         "0\u00B0 07' 23\"W", "W", "-0.12317", "-7.3900"},
        {"south negates", 3351.408, "S", 33, 51, 24, -33.8568, -3351.408, "33\u00B0 51' 24\"S", "S",
         "-33.85680", "-3351.4080"},
        {"seconds truncated, never 60", 5130.9999, "N", 51, 30, 59, 51.516665, 5130.9999,
         "51\u00B0 30' 59\"N", "N", "51.51666", "5130.9999"},
        {"36000 is the empty position", 36000.0, "N", 0, 0, 0, 0.0, 0.0, "0\u00B0 00' 00\"N", "N",
         "0.00000", "0.0000"},
        {"72000 is the empty position", 72000.0, "E", 0, 0, 0, 0.0, 0.0, "0\u00B0 00' 00\"E", "E",
         "0.00000", "0.0000"},
        {"just below 36000 passes, 99 minutes", 35999.9999, "N", 359, 99, 59, 360.666665,
         35999.9999, "359\u00B0 99' 59\"N", "N", "360.66667", "35999.9999"},
        {"three-digit longitude east", 17959.0, "E", 179, 59, 0, 179.98333333333333, 17959.0,
         "179\u00B0 59' 00\"E", "E", "179.98333", "17959.0000"},
        {"long field cut, first letter decides", 4807.038, "South", 48, 7, 2, -48.1173, -4807.038,
         "48\u00B0 07' 02\"So", "So", "-48.11730", "-4807.0380"},
        {"empty hemisphere stays positive", 4807.038, "", 48, 7, 2, 48.1173, 4807.038,
         "48\u00B0 07' 02\"", "", "48.11730", "4807.0380"},
    };
    const double toleranceDegrees = 1e-9;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        CoordinateRecord record = buildCoordinate(row.field);
        // The order matters: the hemisphere step works on a record that is already built. It
        // negates the decimal and raw values for S and W, while degrees, minutes and seconds stay
        // positive.
        applyHemisphere(record, row.hemisphere);
        EXPECT_EQ(record.degrees, row.degrees);
        EXPECT_EQ(record.minutes, row.minutes);
        EXPECT_EQ(record.seconds, row.seconds);
        EXPECT_NEAR(record.decimalDegrees, row.decimalDegrees, toleranceDegrees);
        EXPECT_NEAR(record.rawValue, row.rawValue, toleranceDegrees);
        EXPECT_EQ(record.dmsText, row.dmsText);
        EXPECT_EQ(record.hemisphereText, row.hemisphereText);
        EXPECT_EQ(record.decimalText, row.decimalText);
        EXPECT_EQ(record.dmmText, row.dmmText);
    }
}

TEST_F(PositionFormatTest, DecimalDegreesMultiplyByTheNearestSixtieth) {
    struct Row {
        const char* legend;
        double field;
        double expected;  // exact double
    };
    const Row rows[] = {
        {"London latitude", 5130.5, 51.50833333333333},
        {"London longitude", 7.39, 0.12316666666666666},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Compared without a tolerance on purpose. Another order of multiplying and dividing can
        // change the last bit of the double, which the tolerance in the previous test would let
        // through.
        EXPECT_EQ(nmeaToDegrees(row.field), row.expected);
        EXPECT_EQ(buildCoordinate(row.field).decimalDegrees, row.expected);
    }
}

// Between the two steps a record has its degrees, minutes and seconds text without a letter, and
// the other three texts are still empty.
TEST_F(PositionFormatTest, BuildLeavesHemisphereTextsEmpty) {
    const CoordinateRecord record = buildCoordinate(5130.5);
    EXPECT_EQ(record.dmsText, "51\u00B0 30' 30\"");
    EXPECT_TRUE(record.hemisphereText.empty());
    EXPECT_TRUE(record.decimalText.empty());
    EXPECT_TRUE(record.dmmText.empty());
}

TEST_F(PositionFormatTest, HeadingTexts) {
    struct Row {
        const char* legend;
        double course;  // degrees
        const char* compassPoint;
        const char* heading;
    };
    // Compass sectors are 45 degrees wide and include their lower edge, so N runs from 337.5 up
    // to, but not including, 22.5. The number is rounded separately, with halves going to the even
    // neighbour: 112.5 gives 112 but 337.5 gives 338. That is also why 359.6 can read 360.
    const Row rows[] = {
        {"22.5 opens the NE sector", 22.5, "NE", " 22\u00B0"},
        {"just below 22.5 is N", 22.4999, "N", " 22\u00B0"},
        {"67.5 is E", 67.5, "E", " 68\u00B0"},
        {"SE", 112.5, "SE", "112\u00B0"},
        {"S", 180.0, "S", "180\u00B0"},
        {"SW", 202.5, "SW", "202\u00B0"},
        {"W", 270.0, "W", "270\u00B0"},
        {"just below 337.5 is NW", 337.4999, "NW", "337\u00B0"},
        {"337.5 is N", 337.5, "N", "338\u00B0"},
        {"360 is taken as 0", 360.0, "N", "0\u00B0"},
        {"negative is taken as 0", -5.0, "N", "0\u00B0"},
        {"zero is one digit", 0.0, "N", "0\u00B0"},
        {"five is padded to three", 5.0, "N", "  5\u00B0"},
        {"359.6 rounds to 360 in the text", 359.6, "N", "360\u00B0"},
        {"no course yet keeps the stars", -1.0, "*", "*"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // The reset puts the stars back. A course of exactly -1 leaves both texts alone, unlike
        // -5, so without the reset the last row would see the heading of the row before it.
        resetGlobals();
        updateHeading(fixState, row.course);
        EXPECT_EQ(fixState.compassPointText, row.compassPoint);
        EXPECT_EQ(fixState.headingText, row.heading);
    }
}

}  // namespace
