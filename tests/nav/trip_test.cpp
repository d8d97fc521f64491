#include "nav/trip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "support/globals.h"

namespace {

class TripTest : public ::testing::Test {
  protected:
    void SetUp() override { resetGlobals(); }
};

// A fix at `latitude` an hour after the valid fix at `previousLatitude`, both on the
// meridian of Greenwich.
void placeFix(double previousLatitude, double latitude) {
    fixState.previousLatitude.decimalDegrees = previousLatitude;
    fixState.previousLongitude.decimalDegrees = 0.0;
    fixState.latitude.decimalDegrees = latitude;
    fixState.longitude.decimalDegrees = 0.0;
    tripCounters.stepStart = {true, previousLatitude, 0.0, 0.0};
    fixState.utcDateTime.hour = 1;
}

TEST_F(TripTest, SpeedTextDigitsAndTopSpeed) {
    struct Row {
        const char* legend;
        int32_t units;
        uint8_t showDecimal;
        double knots;
        double speed;  // display speed unit
        const char* text;
        int32_t hundreds, tens, ones;
        double topSpeed;  // display speed unit
        const char* topText;
        const char* label;
    };
    const Row rows[] = {
        {"decimals shown below 100", 0, 1, 57.8, 57.8, "57.8", 0, 5, 7, 57.8, "57.8", "knots"},
        {"decimals hidden truncate the speed", 0, 0, 57.8, 57.0, "57", 0, 5, 7, 57.8, "57.8",
         "knots"},
        {"100 or more never shows a decimal", 0, 1, 123.4, 123.0, "123", 1, 2, 3, 123.4, "123",
         "knots"},
        {"1500 knots is kept", 0, 1, 1500.0, 1500.0, "1500", 15, 0, 0, 1500.0, "1500", "knots"},
        {"above 1500 knots is standing still", 0, 1, 1500.000001, 0.0, "0.0", 0, 0, 0, 0.0, "0.0",
         "knots"},
        {"km/h", 1, 1, 50.0, 92.6, "92.6", 0, 9, 2, 92.6, "92.6", "km/h"},
        {"mph with the short factor", 2, 1, 100.0, 115.0, "115", 1, 1, 5, 115.0779, "115", "mph"},
    };
    const double toleranceSpeedUnit = 1e-9;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        settings.Units = row.units;
        settings.ShowSpeedDecimal = row.showDecimal;
        updateSpeed(fixState, unitSystemOrNautical(), isSet(settings.ShowSpeedDecimal.load()),
                    row.knots);
        EXPECT_NEAR(fixState.speed, row.speed, toleranceSpeedUnit);
        EXPECT_EQ(fixState.speedText, row.text);
        EXPECT_EQ(fixState.speedHundreds, row.hundreds);
        EXPECT_EQ(fixState.speedTens, row.tens);
        EXPECT_EQ(fixState.speedOnes, row.ones);
        EXPECT_NEAR(tripCounters.topSpeed, row.topSpeed, toleranceSpeedUnit);
        EXPECT_EQ(tripCounters.topSpeedText, row.topText);
        EXPECT_EQ(fixState.speedUnitLabel, row.label);
    }
}

TEST_F(TripTest, TopSpeedOnlyRisesStrictly) {
    settings.Units = 0;
    updateSpeed(fixState, unitSystemOrNautical(), isSet(settings.ShowSpeedDecimal.load()), 80.0);
    tripCounters.topSpeedText = "marker";
    updateSpeed(fixState, unitSystemOrNautical(), isSet(settings.ShowSpeedDecimal.load()), 80.0);
    EXPECT_EQ(tripCounters.topSpeedText, "marker");
    updateSpeed(fixState, unitSystemOrNautical(), isSet(settings.ShowSpeedDecimal.load()), 20.0);
    EXPECT_EQ(tripCounters.topSpeed, 80.0);
}

TEST_F(TripTest, DistanceAddedOnlyWhenMoving) {
    struct Row {
        const char* legend;
        int32_t tolerance;  // display speed unit
        uint8_t showDecimal;
        double knots;
        double startTrip;  // distance unit
        double expectedTrip;
        const char* tripText;
        const char* totalText;
    };
    const double oneMinute = 1.0006754166666667;  // nm per minute of latitude
    const Row rows[] = {
        {"tolerance 0 counts standing still", 0, 1, 0.0, 0.0, oneMinute, "1.001", "000001"},
        {"2.9 with decimals is below 3", 3, 1, 2.9, 0.0, 0.0, "0.000", "000000"},
        {"3.7 without decimals is 3, enough", 3, 0, 3.7, 0.0, oneMinute, "1.001", "000001"},
        {"accumulated distance is not rescaled", 3, 1, 0.0, 10.0, 10.0, "10.000", "000000"},
    };
    const double toleranceDistanceUnit = 1e-9;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        settings.Units = 0;
        settings.MovementTolerance = row.tolerance;
        settings.ShowSpeedDecimal = row.showDecimal;
        tripCounters.tripDistance = row.startTrip;
        placeFix(1.0, 1.0 + 1.0 / 60.0);
        updateSpeed(fixState, unitSystemOrNautical(), isSet(settings.ShowSpeedDecimal.load()),
                    row.knots);
        updateTrip(fixState, unitSystemOrNautical(), settings.MovementTolerance.load());
        EXPECT_NEAR(tripCounters.tripDistance, row.expectedTrip, toleranceDistanceUnit);
        EXPECT_EQ(tripCounters.tripDistanceText, row.tripText);
        EXPECT_EQ(tripCounters.totalDistanceText, row.totalText);
    }
}

TEST_F(TripTest, AStepCountsOnlyFromTheLastValidFixAndOnlyWhenPossible) {
    struct Row {
        const char* legend;
        bool startKnown;
        double startLatitude;           // degrees; the previous position is always 1.0
        double startTimeOfDay;          // seconds
        uint16_t second, milliseconds;  // of the current fix, at 01:00
        double latitude;                // degrees, current
        double expectedKm;
    };
    const double oneMinuteKm = 1.853250871666667;
    const double metres = 0.001 / oneMinuteKm / 60.0;  // degrees of latitude per metre
    const Row rows[] = {
        {"no valid fix yet", false, 1.0, 3599.0, 0, 0, 1.0 + 100 * metres, 0.0},
        {"the previous position was not the last valid fix", true, 1.5, 3599.0, 0, 0,
         1.0 + 100 * metres, 0.0},
        {"349 m in a second is possible", true, 1.0, 3599.0, 0, 0, 1.0 + 349 * metres, 0.349},
        {"351 m in a second is not", true, 1.0, 3599.0, 0, 0, 1.0 + 351 * metres, 0.0},
        {"the fraction of a second counts", true, 1.0, 3599.0, 0, 900, 1.0 + 650 * metres, 0.650},
        {"less than a second counts as one", true, 1.0, 3599.8, 0, 0, 1.0 + 349 * metres, 0.349},
        {"a clock that stepped back counts as one second", true, 1.0, 3700.0, 0, 0,
         1.0 + 351 * metres, 0.0},
        {"across midnight the time runs forward", true, 1.0, 86399.0, 0, 0, 1.0 + 5000 * metres,
         5.0},
    };
    const double toleranceKm = 1e-6;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        settings.MovementTolerance = 0;
        placeFix(1.0, row.latitude);
        tripCounters.stepStart = {row.startKnown, row.startLatitude, 0.0, row.startTimeOfDay};
        fixState.utcDateTime.hour = 1;
        fixState.utcDateTime.second = row.second;
        fixState.utcDateTime.milliseconds = row.milliseconds;
        updateTrip(fixState, unitSystemOrNautical(), settings.MovementTolerance.load());
        EXPECT_NEAR(tripCounters.tripDistance, row.expectedKm, toleranceKm);
        EXPECT_NEAR(tripCounters.totalDistance, row.expectedKm, toleranceKm);
        EXPECT_TRUE(tripCounters.stepStart.known) << "this fix is where the next step starts";
        EXPECT_EQ(tripCounters.stepStart.latitude, row.latitude);
    }
}

TEST_F(TripTest, TripTimeAcrossMidnightAndBackwards) {
    struct Row {
        const char* legend;
        double startTripSeconds;
        double previousSecondsOfDay;
        double secondsOfDay;
        double expectedTripSeconds;
        const char* timeText;
        const char* averageText;  // 10 distance units travelled
    };
    const Row rows[] = {
        {"one second", 0.0, 3600.0, 3601.0, 1.0, "00:00:01", "36000.0"},
        {"midnight at second 0 adds one second", 3599.0, 86399.0, 0.0, 3600.0, "01:00:00", "10.0"},
        {"a sentence missed at midnight", 100000.0, 86399.0, 2.0, 100003.0, "27:46:43", "0.4"},
        {"more than 12 hours back is midnight", 0.0, 50000.0, 6799.0, 43199.0, "11:59:59", "0.8"},
        {"12 hours back is the clock correcting itself", 10.0, 50000.0, 6800.0, 10.0, "00:00:10",
         "3600.0"},
        {"a clock step back adds nothing", 10.0, 500.0, 400.0, 10.0, "00:00:10", "3600.0"},
        {"hundred hours", 359999.0, 1000.0, 1001.0, 360000.0, "100:00:00", "0.1"},
    };
    const double toleranceSeconds = 0.0;  // whole seconds add exactly
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        settings.MovementTolerance = 1000;
        tripCounters.tripDistance = 10.0;
        tripCounters.averageSpeed = 7.0;
        tripCounters.tripSeconds = row.startTripSeconds;
        tripCounters.previousSecondsOfDay = row.previousSecondsOfDay;
        tripCounters.secondsOfDay = row.secondsOfDay;
        updateTrip(fixState, unitSystemOrNautical(), settings.MovementTolerance.load());
        EXPECT_NEAR(tripCounters.tripSeconds, row.expectedTripSeconds, toleranceSeconds);
        EXPECT_EQ(tripCounters.previousSecondsOfDay, row.secondsOfDay);
        EXPECT_EQ(tripCounters.tripTimeText, row.timeText);
        EXPECT_EQ(tripCounters.averageSpeedText, row.averageText);
        EXPECT_GE(tripCounters.averageSpeed, 0.0);
    }
}

TEST_F(TripTest, SplitSeconds) {
    struct Row {
        const char* legend;
        double seconds;
        int32_t hours, minutes, secs;
    };
    const Row rows[] = {
        {"one of each", 3661.0, 1, 1, 1},
        {"hours unlimited", 360000.0, 100, 0, 0},
        {"last second of a day", 86399.0, 23, 59, 59},
        {"fraction dropped", 59.9, 0, 0, 59},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const SplitTime time = splitSeconds(row.seconds);
        EXPECT_EQ(time.hours, row.hours);
        EXPECT_EQ(time.minutes, row.minutes);
        EXPECT_EQ(time.seconds, row.secs);
    }
}

TEST_F(TripTest, ResetsRestoreTheStartTexts) {
    tripCounters.tripDistance = 5.0;
    tripCounters.totalDistance = 1234.5;
    tripCounters.totalDistanceWhole = 1234;
    tripCounters.totalDistanceText = "001234";
    tripCounters.tripSeconds = 60.0;
    tripCounters.averageSpeed = 300.0;
    tripCounters.topSpeed = 99.0;
    tripCounters.secondsOfDay = 4000.0;
    tripCounters.previousSecondsOfDay = 3999.0;
    tripCounters.tripDistanceText = tripCounters.averageSpeedText = "x";
    tripCounters.tripTimeText = tripCounters.topSpeedText = "x";

    resetTrip();
    resetTopSpeed();
    resetTotal();
    EXPECT_EQ(tripCounters.tripDistance, 0.0);
    EXPECT_EQ(tripCounters.tripSeconds, 0.0);
    EXPECT_EQ(tripCounters.averageSpeed, 0.0);
    EXPECT_EQ(tripCounters.previousSecondsOfDay, 4000.0);
    EXPECT_EQ(tripCounters.secondsOfDay, 0.0);
    EXPECT_EQ(tripCounters.tripDistanceText, "0.000");
    EXPECT_EQ(tripCounters.averageSpeedText, "0.0");
    EXPECT_EQ(tripCounters.tripTimeText, "00:00:00");
    EXPECT_EQ(tripCounters.topSpeed, 0.0);
    EXPECT_EQ(tripCounters.topSpeedText, "0.0");
    EXPECT_EQ(tripCounters.totalDistance, 0.0);
    EXPECT_EQ(tripCounters.totalDistanceWhole, 0);
    EXPECT_EQ(tripCounters.totalDistanceText, "00000");

    // The next valid fix writes the usual six digits.
    settings.MovementTolerance = 1000;
    updateTrip(fixState, unitSystemOrNautical(), settings.MovementTolerance.load());
    EXPECT_EQ(tripCounters.totalDistanceText, "000000");
}

TEST_F(TripTest, RestoreRebuildsCountersAndTexts) {
    struct Row {
        const char* legend;
        PersistedCounters stored;
        bool saveTopSpeed;
        double tripDistance;  // distance unit
        double topSpeed;      // display speed unit
        const char* totalText;
        const char* tripText;
        const char* timeText;
        const char* averageText;
        const char* topText;
    };
    const Row rows[] = {
        {"all stored, top speed kept",
         {1234, 12345, 3661, 1234},
         true,
         12.345,
         123.4,
         "001234",
         "12.345",
         "01:01:01",
         "12.1",
         "123"},
        {"top speed dropped without the flag",
         {1234, 12345, 3661, 1234},
         false,
         12.345,
         0.0,
         "001234",
         "12.345",
         "01:01:01",
         "12.1",
         "0.0"},
        {"nothing stored", {}, true, 0.0, 0.0, "000000", "0.000", "00:00:00", "0.0", "0.0"},
        {"a trip time below zero, left by a clock that ran backwards",
         {0, 0, -86397, 0},
         true,
         0.0,
         0.0,
         "000000",
         "0.000",
         "00:00:00",
         "0.0",
         "0.0"},
        {"small top speed keeps its decimal",
         {0, 0, 0, 575},
         true,
         0.0,
         57.5,
         "000000",
         "0.000",
         "00:00:00",
         "0.0",
         "57.5"},
    };
    const double toleranceUnits = 1e-12;  // distance and speed units
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        restoreCounters(row.stored, row.saveTopSpeed);
        EXPECT_EQ(tripCounters.totalDistanceWhole, row.stored.distTotal.value_or(0));
        EXPECT_EQ(tripCounters.totalDistance, tripCounters.totalDistanceWhole);
        EXPECT_NEAR(tripCounters.tripDistance, row.tripDistance, toleranceUnits);
        EXPECT_NEAR(tripCounters.topSpeed, row.topSpeed, toleranceUnits);
        EXPECT_EQ(tripCounters.totalDistanceText, row.totalText);
        EXPECT_EQ(tripCounters.tripDistanceText, row.tripText);
        EXPECT_EQ(tripCounters.tripTimeText, row.timeText);
        EXPECT_EQ(tripCounters.averageSpeedText, row.averageText);
        EXPECT_EQ(tripCounters.topSpeedText, row.topText);
    }
}

TEST_F(TripTest, PersistedCountersSurviveRestarts) {
    // Every stored value must come back unchanged after restore and persist, across a
    // range that includes values whose thousandths do not survive a plain truncation.
    for (int32_t n = 0; n < 20000; n += 7) {
        SCOPED_TRACE(n);
        const PersistedCounters stored{n, n + 4000, n * 3, n + 1};
        restoreCounters(stored, true);
        const PersistedCounters again = persistCounters();
        ASSERT_EQ(again.distTotal, stored.distTotal);
        ASSERT_EQ(again.distTrip, stored.distTrip);
        ASSERT_EQ(again.timeTrip, stored.timeTrip);
        ASSERT_EQ(again.speedTop, stored.speedTop);
    }
}

TEST_F(TripTest, PersistTruncatesCounters) {
    struct Row {
        const char* legend;
        double total, trip, seconds, top;
        int32_t distTotal, distTrip, timeTrip, speedTop;
    };
    const Row rows[] = {
        {"decimals beyond the stored unit dropped", 1234.9, 12.3456, 3661.7, 123.45, 1234, 12345,
         3661, 1234},
        {"zero", 0.0, 0.0, 0.0, 0.0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        tripCounters.totalDistance = row.total;
        tripCounters.totalDistanceWhole = static_cast<int32_t>(row.total);
        tripCounters.tripDistance = row.trip;
        tripCounters.tripSeconds = row.seconds;
        tripCounters.topSpeed = row.top;
        const PersistedCounters stored = persistCounters();
        EXPECT_EQ(stored.distTotal, row.distTotal);
        EXPECT_EQ(stored.distTrip, row.distTrip);
        EXPECT_EQ(stored.timeTrip, row.timeTrip);
        EXPECT_EQ(stored.speedTop, row.speedTop);
    }
}

}  // namespace
