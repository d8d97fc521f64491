// Whole streams of sentences through the reader's line framing and dispatch, each with
// one fault that real receivers and recordings show, and the journey figures that must
// come out of them. The figures persist across restarts: one bad sentence must not
// corrupt them for good.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "gps/reader.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "settings/settings.h"
#include "support/globals.h"
#include "support/nmea_text.h"
#include "support/scripted_port.h"

namespace {

// The receiver moves north along the meridian of 0°07.39'W through London; one minute of
// latitude is 1.853250871666667 km on the program's sphere.
constexpr double kKmPerMinuteOfLatitude = 1.853250871666667;
constexpr double kStartMinutes = 5130.0;  // 51°30' as the NMEA number ddmm.mmmm
constexpr double kStepMinutes = 0.008;    // about 14.8 m, at 27 knots in one second
constexpr double kTopSpeedKmh = 27.0 * 1.852;

// Adds minutes straight to the ddmm.mmmm number, which works only while the minutes stay from 0 up
// to 60: from 5130 that allows 30 minutes south and just under 30 north. Two steps give 5130 +
// 0.016 = "5130.0160". Distances should be multiples of 0.0001 minute, since rounding to four
// decimals would otherwise break the tight tolerance in expectJourneys.
std::string latitudeField(double minutesFromStart) {
    char text[16];
    std::snprintf(text, sizeof text, "%09.4f", kStartMinutes + minutesFromStart);
    return text;
}

// The defaults form a complete, valid fix at the start point, so a test changes only the fields
// that carry its fault.
struct Fix {
    std::string time = "120000";
    std::string status = "A";
    std::string latitude = "5130.0000";
    std::string north = "N";
    std::string longitude = "00007.3900";
    std::string east = "W";
    std::string satellitesUsed = "08";
};

std::string rmcOf(const Fix& fix) {
    // Speed and date are the same in every sentence. The rows that cross midnight therefore have
    // only the time of day to go by.
    return sentence("GPRMC," + fix.time + "," + fix.status + "," + fix.latitude + "," + fix.north +
                    "," + fix.longitude + "," + fix.east + ",27.0,0.0,120626,,,A");
}

// One second of a receiver: GGA, GSA and GSV, then RMC, as real receivers order them.
std::string epochOf(const Fix& fix) {
    // GGA reports fix quality 1 whatever the status is. For a void epoch the V in RMC is thus the
    // only sign of it, while a count of "00" contradicts an RMC that still says A.
    return sentence("GPGGA," + fix.time + "," + fix.latitude + "," + fix.north + "," +
                    fix.longitude + "," + fix.east + ",1," + fix.satellitesUsed +
                    ",0.9,20.0,M,46.9,M,,") +
           sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,0.9,2.1") +
           sentence("GPGSV,1,1,02,01,40,083,46,02,17,308,41") + rmcOf(fix);
}

// A fix with a position `steps` steps of kStepMinutes north of the start.
std::string at(std::string_view time, double steps) {
    Fix fix;
    fix.time = time;
    fix.latitude = latitudeField(steps * kStepMinutes);
    return epochOf(fix);
}

// The same with a distance in minutes of latitude instead of steps.
std::string atMinutes(std::string_view time, double minutes) {
    // Dividing here and multiplying again in at() can leave a tiny floating-point error, which the
    // rounding to four decimals in latitudeField removes.
    return at(time, minutes / kStepMinutes);
}

std::string voidAt(std::string_view time, std::string_view latitude, std::string_view north,
                   std::string_view longitude, std::string_view east) {
    Fix fix;
    fix.time = time;
    fix.status = "V";
    fix.latitude = latitude;
    fix.north = north;
    fix.longitude = longitude;
    fix.east = east;
    return epochOf(fix);
}

struct Journey {
    double tripKm = 0.0;
    double totalKm = 0.0;
    double topSpeedKmh = 0.0;
    double tripSeconds = 0.0;
    std::string tripTimeText;
    bool fixValid = false;
};

// Starts from reset counters, feeds the bytes through framing and dispatch until no further line
// comes, and returns copies of the figures. The copies are made before the lock is released.
Journey drive(const std::string& bytes) {
    resetGlobals();
    ScriptedPort port;
    port.bytes(bytes);
    NmeaLine line;
    while (readNmeaLine(port, line)) {
        dispatchLine(line.text(), fixState);
    }
    std::lock_guard lock(tripCountersMutex);
    return {tripCounters.tripDistance, tripCounters.totalDistance, tripCounters.topSpeed,
            tripCounters.tripSeconds,  tripCounters.tripTimeText,  fixState.fixValid.load()};
}

struct Row {
    const char* legend;
    std::string stream;
    double minutesTravelled;  // of latitude, counted into the trip
    double tripSeconds;
    const char* tripTimeText;
};

// Trip and total must agree because both start from zero. Every good sentence reports 27 knots, so
// any other top speed means that a damaged one was believed. Trip seconds are compared exactly, as
// they are whole numbers.
void expectJourneys(const Row* rows, std::size_t count) {
    const double toleranceKm = 1e-9;
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.legend);
        const Journey journey = drive(row.stream);
        const double expectedKm = row.minutesTravelled * kKmPerMinuteOfLatitude;
        EXPECT_NEAR(journey.tripKm, expectedKm, toleranceKm);
        EXPECT_NEAR(journey.totalKm, expectedKm, toleranceKm);
        EXPECT_NEAR(journey.topSpeedKmh, kTopSpeedKmh, 1e-9);
        EXPECT_EQ(journey.tripSeconds, row.tripSeconds);
        EXPECT_EQ(journey.tripTimeText, row.tripTimeText);
        EXPECT_TRUE(journey.fixValid) << "every stream ends with a good fix";
    }
}

const double kStep = kStepMinutes;

TEST(JourneyStreams, AClaimedFixNeedsAWholePosition) {
    Fix empty;
    empty.time = "120002";
    empty.latitude = empty.north = empty.longitude = empty.east = "";
    Fix noLetters;
    noLetters.time = "120002";
    noLetters.latitude = latitudeField(2 * kStep);
    noLetters.north = noLetters.east = "";
    // The zero byte is appended as a single character because a string built from a literal would
    // end at it.
    const std::string cutByNoise = std::string("$GPRMC,120002.03,A,4808") + '\0' + "\x7f\x01\r\n";
    // An incomplete position is passed over without breaking the journey: in the second row the
    // stretch from step 1 to step 3 still counts, so all 4 steps are covered.
    const Row rows[] = {
        {"a clean drive", at("120000", 0) + at("120001", 1) + at("120002", 2) + at("120003", 3),
         3 * kStep, 3.0, "00:00:03"},
        {"an empty position: no fix at 0 degrees, 0 degrees",
         at("120000", 0) + at("120001", 1) + epochOf(empty) + at("120003", 3) + at("120004", 4),
         4 * kStep, 4.0, "00:00:04"},
        {"no hemisphere letters",
         at("120000", 0) + at("120001", 1) + epochOf(noLetters) + at("120003", 3), 3 * kStep, 3.0,
         "00:00:03"},
        {"a line cut by noise, a zero byte after the latitude",
         at("120000", 0) + at("120001", 1) + cutByNoise + at("120003", 3), 3 * kStep, 3.0,
         "00:00:03"},
    };
    expectJourneys(rows, std::size(rows));
}

TEST(JourneyStreams, DistanceIsAddedOnlyBetweenTwoValidFixes) {
    Fix noSatellites;
    noSatellites.time = "120002";
    noSatellites.latitude = latitudeField(-40 * kStep);
    noSatellites.satellitesUsed = "00";
    const std::string munich = voidAt("115959", "4807.0380", "N", "01131.0000", "E");
    // Here a void fix does break the journey. With the fix lost after step 1, the stretch to step
    // 3 is not added, and only 0 to 1 and 3 to 4 remain, 2 steps. Trip time runs on regardless,
    // even through void sentences at start-up: 115958 to 120001 is 3 seconds.
    const Row rows[] = {
        {"void sentences at start-up without a position",
         voidAt("115958", "", "", "", "") + voidAt("115959", "", "", "", "") + at("120000", 0) +
             at("120001", 1),
         kStep, 3.0, "00:00:03"},
        {"a void sentence at start-up pointing elsewhere",
         voidAt("115958", "", "", "", "") + munich + at("120000", 0) + at("120001", 1), kStep, 3.0,
         "00:00:03"},
        {"a fix lost on the way, the void sentence pointing elsewhere",
         at("120000", 0) + at("120001", 1) + voidAt("120002", "4807.0380", "N", "01131.0000", "E") +
             at("120003", 3) + at("120004", 4),
         2 * kStep, 4.0, "00:00:04"},
        {"a claimed fix that the satellite count makes void",
         at("120000", 0) + at("120001", 1) + epochOf(noSatellites) + at("120003", 3) +
             at("120004", 4),
         2 * kStep, 4.0, "00:00:04"},
    };
    expectJourneys(rows, std::size(rows));
}

TEST(JourneyStreams, ImpossibleStepsAddNothing) {
    Fix newYork;
    newYork.time = "120002";
    newYork.latitude = "4042.7000";
    newYork.longitude = "07400.4000";
    Fix newYorkLater = newYork;
    newYorkLater.time = "120003";
    newYorkLater.latitude = "4042.7080";
    // A step counts if its speed is possible, with the time taken as at least one second. 0.15
    // minutes is 278 m and passes even 0.2 s apart; 612 m in 1.9 s is 322 m/s and passes; 556 m in
    // 1.1 s is 505 m/s and does not. Trip time ignores the fractions, so these last two rows count
    // 1 and 2 seconds. A refused position still becomes the next starting point, which is why the
    // second step in New York is added.
    const Row rows[] = {
        {"a jump of 1.9 km in half a second and back",
         at("120000", 0) + at("120001", 1) + atMinutes("120001.5", 1.04) + at("120002", 2) +
             at("120003", 3),
         2 * kStep, 3.0, "00:00:03"},
        {"two recordings one after the other, London then New York",
         at("120000", 0) + at("120001", 1) + epochOf(newYork) + epochOf(newYorkLater), 2 * kStep,
         3.0, "00:00:03"},
        {"fixes 0.2 s apart count as one second each",
         atMinutes("120000.0", 0.0) + atMinutes("120000.2", 0.15) + atMinutes("120000.4", 0.30),
         0.30, 0.0, "00:00:00"},
        {"1.9 s with the fractions makes 612 m possible",
         atMinutes("120000.0", 0.0) + atMinutes("120001.9", 0.33), 0.33, 1.0, "00:00:01"},
        {"1.1 s with the fractions makes 556 m impossible",
         atMinutes("120000.9", 0.0) + atMinutes("120002.0", 0.30), 0.0, 2.0, "00:00:02"},
    };
    expectJourneys(rows, std::size(rows));
}

TEST(JourneyStreams, TripTimeNeverRunsBackwards) {
    // From 235959 to 000000 is one second across midnight, not a day backwards. A small step back
    // adds no time but keeps its distance: 10 seconds, then 0, then 1 make 11, with all 3 steps
    // counted.
    const Row rows[] = {
        {"midnight at second 0", at("235959", 0) + at("000000", 1), kStep, 1.0, "00:00:01"},
        {"a sentence missed at midnight",
         at("235958", 0) + at("235959", 1) + at("000002", 2) + at("000003", 3), 3 * kStep, 5.0,
         "00:00:05"},
        {"the receiver's clock steps back five seconds",
         at("120000", 0) + at("120010", 1) + at("120005", 2) + at("120006", 3), 3 * kStep, 11.0,
         "00:00:11"},
    };
    expectJourneys(rows, std::size(rows));
}

TEST(JourneyStreams, ALineThatDidNotFitIsDroppedWhole) {
    // Its checksum was beyond the buffer: taken as it was cut, it would claim 500 knots.
    const std::string overlong = "$GPRMC,120002,A,5130.0160,N,00007.3900,W,500.0,0.0,120626,,,A," +
                                 std::string(40, '0') + "*00\r\n";
    // The 2 allows for the carriage return and line feed, so the content alone exceeds the buffer.
    // If that capacity grows, the padding must grow too. The line's latitude lies on the route, so
    // the top speed would betray it: 500 knots is 926 km/h.
    ASSERT_GT(overlong.size(), kLineContentCapacity + 2);
    const Row rows[] = {
        {"an overlong RMC with a bad checksum",
         at("120000", 0) + at("120001", 1) + overlong + at("120003", 3), 3 * kStep, 3.0,
         "00:00:03"},
    };
    expectJourneys(rows, std::size(rows));
}

}  // namespace
