// GGA, GSA and GSV: fix quality, satellites, dilutions and the sky.
#include <gtest/gtest.h>

#include <string>

#include "gps/sentence_handlers.h"
#include "nav/fix_state.h"
#include "support/globals.h"
#include "support/nmea_text.h"

namespace {

// The handlers are called directly, so neither the reader nor the dispatcher takes part. They
// write into the shared fixState, which is why each test starts from a reset.
class QualitySentences : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
};

// Time and position stay fixed; only the fields the tests look at vary. They are passed as text so
// that empty, overlong and nonsense values can be sent too.
std::string gga(std::string_view quality, std::string_view used, std::string_view hdop,
                std::string_view altitude = "545.4") {
    return sentence("GPGGA,123519,4807.038,N,01131.000,E," + std::string(quality) + "," +
                    std::string(used) + "," + std::string(hdop) + "," + std::string(altitude) +
                    ",M,46.9,M,,");
}

TEST_F(QualitySentences, GgaSetsQualitySatellitesAndHdop) {
    struct Row {
        const char* legend;
        std::string line;
        int32_t fixQuality;
        std::string fixQualityText;
        int32_t satellitesUsed;
        std::string satellitesUsedText;
        double hdop;  // exact
        std::string hdopText;
    };
    // The rows share one fixState without a reset, so their order matters: quality 6 stores its
    // number but keeps the text that the differential row left. An HDOP of 99.9 is held at 50.0.
    // The text has one decimal and is padded to four characters; 1.25 lies exactly halfway and
    // comes out as "01.2". The satellite text is cut to five characters while the number is read
    // from the whole field, so "0000012" gives "00000" and 12.
    const Row rows[] = {
        {"no fix", gga("0", "00", "99.9"), 0, "No GPS fix", 0, "00", 50.0, "50.0"},
        {"gps fix", gga("1", "08", "0.9"), 1, "GPS fix", 8, "08", 0.9, "00.9"},
        {"differential", gga("2", "12", "1.25"), 2, "Differential GPS fix", 12, "12", 1.25, "01.2"},
        {"estimated keeps the text", gga("6", "4", "12.34"), 6, "Differential GPS fix", 4, "4",
         12.34, "12.3"},
        {"empty fields", gga("", "", ""), 0, "No GPS fix", 0, "", 0.0, "00.0"},
        {"a long count is cut", gga("1", "0000012", "50"), 1, "GPS fix", 12, "00000", 50.0, "50.0"},
        {"nonsense numbers read as empty", gga("1", "nan", "inf"), 1, "GPS fix", 0, "nan", 0.0,
         "00.0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        handleGga(row.line, fixState);
        EXPECT_EQ(fixState.fixQuality, row.fixQuality);
        EXPECT_EQ(fixState.fixQualityText, row.fixQualityText);
        EXPECT_EQ(fixState.satellitesUsed, row.satellitesUsed);
        EXPECT_EQ(fixState.satellitesUsedText, row.satellitesUsedText);
        EXPECT_EQ(fixState.hdop, row.hdop);
        EXPECT_EQ(fixState.hdopText, row.hdopText);
    }
}

// A missing field differs from an empty one. An empty HDOP is read as 0.0, as the table above
// shows, but this second sentence ends after the satellite count, so HDOP and altitude keep the
// values of the first.
TEST_F(QualitySentences, GgaTakesTheAltitudeAndASentenceThatEndsEarlyLeavesTheRest) {
    handleGga(gga("1", "08", "0.9", "-12.5"), fixState);
    EXPECT_EQ(fixState.altitude, -12.5);
    handleGga(sentence("GPGGA,123520,4807.038,N,01131.000,E,2,09"), fixState);
    EXPECT_EQ(fixState.fixQuality, 2);
    EXPECT_EQ(fixState.satellitesUsed, 9);
    EXPECT_EQ(fixState.hdop, 0.9) << "fields after the end are untouched";
    EXPECT_EQ(fixState.altitude, -12.5);
}

TEST_F(QualitySentences, GsaSetsModeSatellitesAndDilutions) {
    handleGsa(sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,99.9"), fixState);
    EXPECT_EQ(fixState.fixMode, 3);
    EXPECT_EQ(fixState.fixModeText, "3D");
    // An empty field keeps its place as 0 instead of moving the later satellites up, so 24 stays
    // in slot 7.
    const int32_t expectedPrns[kUsedPrnFields] = {4, 5, 0, 9, 12, 0, 0, 24, 0, 0, 0, 0};
    for (int i = 0; i < kUsedPrnFields; ++i) {
        EXPECT_EQ(fixState.usedPrns[i], expectedPrns[i]) << "slot " << i;
    }
    EXPECT_EQ(fixState.pdopText, "02.5");
    EXPECT_EQ(fixState.hdop, 1.3);
    EXPECT_EQ(fixState.hdopText, "01.3");
    EXPECT_EQ(fixState.vdop, 50.0);
    EXPECT_EQ(fixState.vdopText, "50.0");

    struct Row {
        const char* legend;
        std::string type;
        std::string text;
    };
    // Row order matters here as well: mode 7 has no text of its own, so the "NA" of the row before
    // it must remain.
    const Row rows[] = {
        {"two-dimensional", "2", "2D"},
        {"no fix", "1", "NA"},
        {"other values keep the text", "7", "NA"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        handleGsa(sentence("GPGSA,A," + row.type + ",,,,,,,,,,,,,,,"), fixState);
        EXPECT_EQ(fixState.fixModeText, row.text);
    }
}

TEST_F(QualitySentences, GsvMessagesFillTheirFourSlots) {
    for (int slot = 0; slot < kSatelliteSlots; ++slot) {
        // Numbers from 90 up occur in none of the sentences below, so a slot that no message wrote
        // is easy to tell: slot 10 still holds 100.
        fixState.satellites[slot].prn = 90 + slot;  // left by an earlier group
    }
    handleGsa(sentence("GPGSA,A,3,05,12,30,,,,,,,,,,1.9,1.0,1.6"), fixState);
    handleGsv(sentence("GPGSV,3,1,10,01,40,083,46,05,17,308,41,12,07,344,39,13,22,228,45"),
              fixState);
    handleGsv(sentence("GPGSV,3,2,10,14,10,020,30,15,20,040,31,16,30,060,32,17,40,080,33"),
              fixState);
    handleGsv(sentence("GPGSV,3,3,10,,50,100,34,30,60,120,35"), fixState);
    EXPECT_EQ(fixState.satellitesInView, 10);
    EXPECT_EQ(fixState.satellitesInViewText, "10");

    struct Row {
        const char* legend;
        int slot;
        SatelliteEntry entry;
    };
    // Message n starts at slot (n - 1) * 4, so the two satellites of message 3 go to slots 8 and
    // 9. The sentence gives elevation before azimuth, the entry the reverse: "01,40,083,46"
    // becomes {1, 83, 40, 46}. Empty fields of the GSA are stored as 0, so satellite 0 must be
    // kept from matching them and being marked as used.
    const Row rows[] = {
        {"first of message 1", 0, {1, 83, 40, 46, false}},
        {"listed in the GSA", 1, {5, 308, 17, 41, true}},
        {"12 is used", 2, {12, 344, 7, 39, true}},
        {"13 is not", 3, {13, 228, 22, 45, false}},
        {"first of message 2", 4, {14, 20, 10, 30, false}},
        {"an empty number is satellite 0, never used", 8, {0, 100, 50, 34, false}},
        {"30 is used", 9, {30, 120, 60, 35, true}},
        {"beyond the group: older data", 10, {100, 0, 0, 0, false}},
        {"beyond the group: older data", 11, {101, 0, 0, 0, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const SatelliteEntry& entry = fixState.satellites[row.slot];
        EXPECT_EQ(entry.prn, row.entry.prn);
        EXPECT_EQ(entry.azimuth, row.entry.azimuth);
        EXPECT_EQ(entry.elevationAngle, row.entry.elevationAngle);
        EXPECT_EQ(entry.snr, row.entry.snr);
        EXPECT_EQ(entry.used, row.entry.used);
    }
}

TEST_F(QualitySentences, GsvMessageTwoLeavesSlotsOfMessageOne) {
    handleGsv(sentence("GPGSV,2,1,08,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45"),
              fixState);
    handleGsv(sentence("GPGSV,2,2,08,05,40,083,46,06,17,308,41,07,07,344,39,08,22,228,45"),
              fixState);
    // The same message again with other satellites: slots 4 to 7 are overwritten, 5 by 25 and so
    // on, while slots 0 to 3 keep message 1.
    handleGsv(sentence("GPGSV,2,2,08,25,40,083,46,26,17,308,41,27,07,344,39,28,22,228,45"),
              fixState);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(fixState.satellites[slot].prn, slot + 1);
        EXPECT_EQ(fixState.satellites[slot + 4].prn, slot + 25);
    }
}

TEST_F(QualitySentences, GsvMessageNumbersOutsideTheTableStoreNothing) {
    // Ten messages of four fill a system's forty slots; the eleventh has none.
    for (const char* number : {"0", "11", "-1", ""}) {
        SCOPED_TRACE(number);
        // Without this reset the count of 23 left by the round before would satisfy the check
        // below.
        resetGlobals();
        handleGsv(sentence(std::string("GPGSV,11,") + number +
                           ",23,31,40,083,46,32,17,308,41,33,07,344,39,34,22,228,45"),
                  fixState);
        EXPECT_EQ(fixState.satellitesInView, 23) << "the count is still taken";
        // The whole table is searched, so a satellite stored in any wrong slot is noticed too.
        for (const SatelliteEntry& entry : fixState.satellites) {
            EXPECT_EQ(entry.prn, 0);
        }
    }
}

// Dilutions are limited only from above, so -1e300 passes through and its text would run to some
// 300 characters. Each text is cut on its own; the unit is added after the cut, which makes the
// last one 16 characters long.
TEST_F(QualitySentences, HostileNumbersAreCutAtTheCapacitiesOfTheirTexts) {
    handleGsa(sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,-1e300,-1e300,-1e300"), fixState);
    handleGsv(sentence("GPGSV,1,1,-2147483648,01,40,083,46"), fixState);
    handleGga(gga("1", "08", "-1e300", "-1e300"), fixState);
    struct Row {
        const char* legend;
        const std::string& text;
        std::string expected;  // exact
    };
    const Row rows[] = {
        {"PDOP, 7 characters", fixState.pdopText, "-100000"},
        {"VDOP, 7 characters", fixState.vdopText, "-100000"},
        {"HDOP, 5 characters", fixState.hdopText, "-1000"},
        {"satellites in view, 7 characters", fixState.satellitesInViewText, "-214748"},
        {"elevation, 15 characters", fixState.elevationText, "-10000000000000"},
        {"elevation with its unit", fixState.elevationWithUnitText, "-10000000000000m"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(row.text, row.expected);
    }
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal is read.
    EXPECT_EQ(fixState.satellitesInView, -2147483647 - 1) << "the numbers stay as received";
    EXPECT_EQ(fixState.altitude, -1e300);
}

}  // namespace
