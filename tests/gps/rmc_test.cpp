/*
 * Feeds single RMC sentences straight to handleRmc, with no port or reader thread between, and
 * checks what they leave in the global fixState, tripCounters and soundSlots. An RMC sentence
 * alone cannot make a fix valid, so the fixture first plants the quality values that the other
 * sentence types would have left. The rmc helper then builds a line in which a test changes only
 * the fields it is about. Many tests send several sentences in a row, because the outcome depends
 * on the fix before: its validity, position and speed. Table tests whose rows must not influence
 * each other reset the globals in every row.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "gps/sentence_handlers.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "settings/settings.h"
#include "sound/sound_slot.h"
#include "support/globals.h"
#include "support/nmea_text.h"

namespace {

class Rmc : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        makeQualityGood();
    }

    // What GGA, GSA and GSV leave when the receiver has a fix.
    static void makeQualityGood() {
        // These values lie well inside the limits, so a test that spoils one of them knows what
        // made the fix void. The function is separate from SetUp because table tests must call it
        // again after each resetGlobals.
        fixState.hdop = 0.9;
        fixState.satellitesUsed = 8;
        fixState.rmcFreshness = 11;
        fixState.ggaFreshness = 11;
        fixState.gsaFreshness = 11;
        fixState.gsvFreshness = 11;
    }
};

// The parameters are not in sentence order: time and date come last, so that most calls need to
// give only the status and the position. An empty argument leaves an empty field between its
// commas and shifts nothing. A line that ends early has to be written out by the test itself.
std::string rmc(std::string_view status, std::string_view latitude = "5130.5000",
                std::string_view north = "N", std::string_view longitude = "00007.3900",
                std::string_view east = "W", std::string_view knots = "10.0",
                std::string_view course = "84.4", std::string_view time = "123519.00",
                std::string_view date = "230394") {
    // Each view is turned into a std::string because + does not join a string and a string_view.
    // The two fields after the date stay empty, and the closing A is the mode field.
    return sentence("GPRMC," + std::string(time) + "," + std::string(status) + "," +
                    std::string(latitude) + "," + std::string(north) + "," +
                    std::string(longitude) + "," + std::string(east) + "," + std::string(knots) +
                    "," + std::string(course) + "," + std::string(date) + ",,,A");
}

TEST_F(Rmc, TheFixIsValidOnlyWhenStatusQualityAndFreshnessAgree) {
    struct Row {
        const char* legend;
        std::string status;
        double hdop;
        int32_t satellitesUsed;
        int32_t gsvFreshness;
        bool valid;
    };
    // Each row departs from the good state in one value. Both HDOP limits are exclusive: 0.0 and
    // 50.0 are refused, 49.9 passes. A freshness of 1 still counts, 0 does not.
    const Row rows[] = {
        {"all good", "A", 0.9, 8, 11, true},
        {"void status", "V", 0.9, 8, 11, false},
        {"empty status", "", 0.9, 8, 11, false},
        {"HDOP of exactly 50", "A", 50.0, 8, 11, false},
        {"HDOP of zero (empty field)", "A", 0.0, 8, 11, false},
        {"HDOP just under 50", "A", 49.9, 8, 11, true},
        {"no satellites used", "A", 0.9, 0, 11, false},
        {"GSV gone stale", "A", 0.9, 8, 0, false},
        {"GSV fresh by one", "A", 0.9, 8, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // The order matters: the reset clears the fix of the row before, the good quality goes on
        // top, and the row's own values come last so that they are not overwritten.
        resetGlobals();
        makeQualityGood();
        fixState.hdop = row.hdop;
        fixState.satellitesUsed = row.satellitesUsed;
        fixState.gsvFreshness = row.gsvFreshness;
        handleRmc(rmc(row.status), fixState);
        EXPECT_EQ(fixState.fixValid.load(), row.valid);
        EXPECT_EQ(fixState.dataValidText, row.valid ? "Yes" : "No");
    }
}

TEST_F(Rmc, SoundsAreAskedForOnlyWhenValidityChanges) {
    settings.FixSoundReplay = 2;
    settings.LostFixSoundReplay = 3;
    struct Row {
        const char* legend;
        std::string status;
        int32_t fixPlays;
        int32_t lostPlays;
    };
    // The rows form one sequence and depend on their order, as validity carries over from row to
    // row. The second row asks for nothing because the fix was already valid, and the fourth asks
    // again only because the third made it void.
    const Row rows[] = {
        {"first valid", "A", 2, 0},
        {"still valid", "A", 0, 0},
        {"void", "V", 0, 3},
        {"valid again", "A", 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Clearing both counts before the sentence makes the numbers checked below those of this
        // row alone.
        soundSlots[FixSound].pendingCount = 0;
        soundSlots[LostFixSound].pendingCount = 0;
        handleRmc(rmc(row.status), fixState);
        EXPECT_EQ(soundSlots[FixSound].pendingCount.load(), row.fixPlays);
        EXPECT_EQ(soundSlots[LostFixSound].pendingCount.load(), row.lostPlays);
    }
}

TEST_F(Rmc, AFixThatTheTimerDeclaredLostAsksForTheFixSoundAgain) {
    handleRmc(rmc("A"), fixState);
    // Both sentences carry status A, so the sound can be asked for again only if the handler
    // compares with the fixValid flag itself, not with the status of the last sentence.
    fixState.fixValid = false;  // the timer's silence check
    soundSlots[FixSound].pendingCount = 0;
    handleRmc(rmc("A"), fixState);
    EXPECT_EQ(soundSlots[FixSound].pendingCount.load(), 1);
}

TEST_F(Rmc, OutOfRangeAxesKeepTheirPreviousRecord) {
    struct Row {
        const char* legend;
        std::string latitude;
        std::string north;
        std::string longitude;
        std::string east;
        double latitudeDegrees;  // within 1e-12 degrees
        double longitudeDegrees;
        std::string latitudeText;
    };
    const Row rows[] = {
        {"above 90 keeps the latitude", "9130.0000", "N", "00007.3900", "W", -33.5,
         -0.12316666666666666, "33\u00B0 30' 00\"S"},
        {"90 itself is taken", "9000.0000", "N", "00007.3900", "W", 90.0, -0.12316666666666666,
         "90\u00B0 00' 00\"N"},
        {"a negative latitude and a longitude above 180", "-5130.0000", "N", "18030.0000", "E",
         -33.5, -0.12316666666666666, "33\u00B0 30' 00\"S"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        makeQualityGood();
        // The two sentences before the row's own differ in longitude, 151.2 and then about -0.123
        // degrees. A refused longitude must therefore leave the latest value, and an older one
        // would be noticed.
        handleRmc(rmc("A", "3330.0000", "S", "15112.0000", "E"), fixState);
        handleRmc(rmc("A", "3330.0000", "S", "00007.3900", "W"), fixState);
        handleRmc(rmc("A", row.latitude, row.north, row.longitude, row.east), fixState);
        EXPECT_NEAR(fixState.latitude.decimalDegrees, row.latitudeDegrees, 1e-12);
        EXPECT_NEAR(fixState.longitude.decimalDegrees, row.longitudeDegrees, 1e-12);
        EXPECT_EQ(fixState.latitude.dmsText, row.latitudeText)
            << "a refused value must not take the hemisphere letter of the sentence again";
    }
}

TEST_F(Rmc, TheFirstValidFixAddsNoDistance) {
    settings.MovementTolerance = 0;
    handleRmc(rmc("A", "5130.5000", "N", "00007.3900", "W", "30.0"), fixState);
    // With the previous position equal to the current one, the first step has length zero.
    // Measured from zero degrees instead, it would add thousands of kilometres to the trip.
    EXPECT_EQ(fixState.previousLatitude.decimalDegrees, fixState.latitude.decimalDegrees);
    EXPECT_EQ(fixState.previousLongitude.decimalDegrees, fixState.longitude.decimalDegrees);
    EXPECT_EQ(tripCounters.tripDistance, 0.0);
    handleRmc(rmc("A", "5130.6000", "N", "00007.3900", "W", "30.0"), fixState);
    EXPECT_GT(tripCounters.tripDistance, 0.18) << "0.1 minute of latitude is about 185 m";
    EXPECT_LT(tripCounters.tripDistance, 0.19);
}

TEST_F(Rmc, TheCourseFreezesWhileTheVehicleStands) {
    settings.MovementTolerance = 3;
    handleRmc(rmc("A", "5130.5000", "N", "00007.3900", "W", "1.0", "123.4"), fixState);
    EXPECT_EQ(fixState.course, -1.0) << "speed 0 before this sentence: no course yet";
    EXPECT_EQ(fixState.headingText, "*");
    // The speed that counts here is the 1.0 knot of the sentence before, or 1.852 km/h, which is
    // below the tolerance of 3 in either unit. The 20 knots sent now take effect on the next
    // sentence, so 123.4 is never stored as the course.
    handleRmc(rmc("A", "5130.5000", "N", "00007.3900", "W", "20.0", "123.4"), fixState);
    EXPECT_EQ(fixState.course, -1.0) << "the speed is that of the previous valid fix";
    handleRmc(rmc("A", "5130.5000", "N", "00007.3900", "W", "20.0", "130.0"), fixState);
    EXPECT_EQ(fixState.course, 130.0);
    EXPECT_EQ(fixState.previousCourse, -1.0);
}

TEST_F(Rmc, AVoidSentenceUpdatesPositionAndTimeButComputesNothing) {
    handleRmc(rmc("A", "5130.5000", "N", "00007.3900", "W", "20.0"), fixState);
    // Copies, taken before the void sentence. That sentence brings another speed and a distant
    // position, so recomputing either text would show.
    const std::string speedText = fixState.speedText;
    const std::string locator = fixState.gridLocatorText;
    handleRmc(rmc("V", "4807.0380", "N", "01131.0000", "E", "50.0", "84.4", "235959.000", "311208"),
              fixState);
    EXPECT_EQ(fixState.utcTime, 235959.0);
    EXPECT_EQ(fixState.utcDate, 311208);
    EXPECT_EQ(fixState.utcTimeText, "23:59:59");
    EXPECT_EQ(fixState.speedKnots, 50.0);
    EXPECT_NEAR(fixState.latitude.decimalDegrees, 48.1173, 1e-9);
    EXPECT_EQ(fixState.speedText, speedText);
    EXPECT_EQ(fixState.gridLocatorText, locator);
}

TEST_F(Rmc, ASentenceWithoutPositionGivesZeroDegreesWithItsLetters) {
    // The void status matters: the same empty fields under status A leave the old position in
    // place.
    handleRmc(sentence("GPRMC,081836,V,,N,,E,,,130998,,"), fixState);
    EXPECT_EQ(fixState.latitude.dmsText, "0\u00B0 00' 00\"N");
    EXPECT_EQ(fixState.longitude.dmsText, "0\u00B0 00' 00\"E");
    EXPECT_FALSE(fixState.fixValid);
}

TEST_F(Rmc, AVoidSentenceThatEndsAfterTheLatitudeLeavesTheRestAndEmptyTexts) {
    handleRmc(sentence("GPRMC,081836,V,5130.5000"), fixState);
    // The number is stored although its letter never came, while the texts that depend on the
    // letter end up empty. The longitude still shows its reset text.
    EXPECT_EQ(fixState.latitude.degrees, 51);
    EXPECT_EQ(fixState.latitude.hemisphereText, "");
    EXPECT_EQ(fixState.latitude.decimalText, "");
    EXPECT_EQ(fixState.longitude.decimalText, "0.00000") << "never reached";
    EXPECT_EQ(fixState.utcTimeText, "08:18:36") << "time and validity still run";
}

TEST_F(Rmc, AClaimedFixWithoutAWholePositionKeepsThePositionAndIsVoid) {
    struct Row {
        const char* legend;
        std::string line;
    };
    // Several rows carry a good latitude of 5130.6000 beside a broken longitude. It differs from
    // the stored 5130.5000, so a handler that took one axis without the other would fail here.
    const Row rows[] = {
        {"empty position", rmc("A", "", "", "", "")},
        {"empty latitude", rmc("A", "", "N")},
        {"empty longitude", rmc("A", "5130.6000", "N", "", "W")},
        {"no hemisphere letters", rmc("A", "5130.6000", "", "00007.4000", "")},
        {"a latitude letter that is no hemisphere", rmc("A", "5130.6000", "E")},
        {"a longitude letter that is no hemisphere", rmc("A", "5130.6000", "N", "00007.4000", "N")},
        {"noise inside the digits", rmc("A", "51#0.6000")},
        {"a line cut after the latitude", sentence("GPRMC,123520.03,A,4808")},
        {"a line cut after the longitude", "$GPRMC,123520,A,5130.6000,N,00007.4000\r\n"},
        {"a line cut before the position", sentence("GPRMC,123520,A")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        makeQualityGood();
        settings.LostFixSoundReplay = 2;
        // Two fixes at different places make the current and previous positions differ, so that
        // moving current into previous on a refused sentence would be caught as well.
        handleRmc(rmc("A", "5130.4000", "N", "00007.3800", "W", "20.0"), fixState);
        handleRmc(rmc("A", "5130.5000", "N", "00007.3900", "W", "20.0"), fixState);
        const FixState before = fixState;
        // The fixes above are valid, so the count checked below can come only from the change to
        // void.
        soundSlots[LostFixSound].pendingCount = 0;

        handleRmc(row.line, fixState);
        // The tuples hold pointers, pairing each axis in the snapshot with the live one, so one
        // set of checks serves all four records.
        for (const auto& [axis, was, now] :
             {std::tuple{"latitude", &before.latitude, &fixState.latitude},
              std::tuple{"longitude", &before.longitude, &fixState.longitude},
              std::tuple{"previous latitude", &before.previousLatitude, &fixState.previousLatitude},
              std::tuple{"previous longitude", &before.previousLongitude,
                         &fixState.previousLongitude}}) {
            SCOPED_TRACE(axis);
            EXPECT_EQ(now->decimalDegrees, was->decimalDegrees);
            EXPECT_EQ(now->rawValue, was->rawValue);
            EXPECT_EQ(now->dmsText, was->dmsText);
            EXPECT_EQ(now->hemisphereText, was->hemisphereText);
            EXPECT_EQ(now->decimalText, was->decimalText);
            EXPECT_EQ(now->dmmText, was->dmmText);
        }
        // The quality values are still good and the status field says A, so the incomplete
        // position alone makes the fix void.
        EXPECT_FALSE(fixState.fixValid);
        EXPECT_EQ(fixState.dataValidText, "No");
        EXPECT_EQ(soundSlots[LostFixSound].pendingCount.load(), 2);
        EXPECT_EQ(fixState.speedText, before.speedText) << "nothing is computed";
    }
}

}  // namespace
