/*
 * Checks the path from the NMEA time and date numbers to UTC fields, local fields and display
 * texts. The lower layers come first: time zone rules, the date a change falls on, whether a
 * moment lies after it, and the weekday. The conversion to local time is compared with the C
 * library over a whole year and with exact rows around the change hours. Tests that depend on the
 * process-wide TZ variable use a fixture that restores it, and those that write the shared fix,
 * settings or trip counters also reset the globals.
 */
#include "nav/time_date.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include "support/date_times.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "support/globals.h"

namespace {

// Week 5 means the last such weekday of the month and weekday 0 is Sunday, so rule(3, 5, 0, 2) is
// the last Sunday in March at 02:00.
DateTime rule(int month, int week, int weekday, int hour) {
    return recurringChange(month, week, weekday, hour);
}

// Sets TZ for one test and puts it back afterwards, for the C library too.
class ZoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        if (tz != nullptr) {
            // The text is copied because the pointer from getenv may no longer be valid once
            // setenv has changed the variable.
            savedTz_ = tz;
        }
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps its own reading of the zone, so changing the variable alone is not
        // enough; tzset makes it read TZ again.
        tzset();
    }
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

    // Every hour of 2026 in `zone` against the C library's reading of the same zone
    // file, except the hours around a change, where the two may disagree for a moment
    // about an instant that the rules describe only to the hour.
    static void compareYearWithCLibrary(const char* zoneName) {
        useZone(zoneName);
        // The zone has to be set before the rules are read, otherwise the two sides of the
        // comparison would describe different zones.
        const TimeZoneRules rules = readDeviceTimeZone();
        constexpr time_t kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
        constexpr time_t kHour = 3600;
        auto offsetAt = [](time_t instant) {
            tm local{};
            localtime_r(&instant, &local);
            // Seconds east of UTC with summer time included, so the value jumps at a change.
            return local.tm_gmtoff;
        };
        int compared = 0;
        // 2026 is not a leap year: 365 x 24 = 8760 hours.
        for (time_t instant = kStart; instant < kStart + 8760 * kHour; instant += kHour) {
            const long offset = offsetAt(instant);
            // An hour is skipped if the offset two hours before or after it differs. For a change
            // on a full UTC hour that drops the two hours before it, the hour itself and the one
            // after, so two changes cost eight hours, within the ten allowed below.
            if (offsetAt(instant - 2 * kHour) != offset ||
                offsetAt(instant + 2 * kHour) != offset) {
                continue;
            }
            tm utcFields{};
            gmtime_r(&instant, &utcFields);
            tm localFields{};
            localtime_r(&instant, &localFields);
            // The C library counts years from 1900 and months from 0, hence the corrections. The
            // weekday already counts from Sunday as 0.
            const DateTime utc = makeDateTime(
                utcFields.tm_year + 1900, utcFields.tm_mon + 1, utcFields.tm_mday,
                utcFields.tm_hour, utcFields.tm_min, utcFields.tm_sec, 0, utcFields.tm_wday);
            const DateTime expected =
                makeDateTime(localFields.tm_year + 1900, localFields.tm_mon + 1,
                             localFields.tm_mday, localFields.tm_hour, localFields.tm_min,
                             localFields.tm_sec, 0, localFields.tm_wday);
            ASSERT_EQ(utcToLocal(rules, utc), expected)
                << "UTC " << utcFields.tm_year + 1900 << "-" << utcFields.tm_mon + 1 << "-"
                << utcFields.tm_mday << " " << utcFields.tm_hour << ":00";
            ++compared;
        }
        // Only the hours around the (at most two) changes may be left out.
        EXPECT_GE(compared, 8760 - 10);
    }

    // Empty means that TZ was not set at all, which differs from being set to an empty text: the
    // first is restored with unsetenv, the second with setenv.
    std::optional<std::string> savedTz_;
};

TEST_F(ZoneTest, EveryHourOf2026MatchesTheCLibrary) {
    for (const char* zone :
         {"Europe/Berlin", "America/New_York", "Australia/Sydney", "Asia/Kolkata", "UTC"}) {
        SCOPED_TRACE(zone);
        compareYearWithCLibrary(zone);
    }
}

TEST(UtcToLocal, CentralEuropeAtTheChangeHours) {
    TimeZoneRules rules;
    // POSIX offsets count westwards, so -1 is one hour ahead of UTC. Summer time starts at 02:00
    // standard time, the default hour, and ends at 03:00 summer time. Both moments are 01:00 UTC,
    // which is why the rows gather around that hour.
    ASSERT_TRUE(parsePosixTimeZone("CET-1CEST,M3.5.0,M10.5.0/3", rules));
    struct Row {
        const char* legend;
        DateTime utc;
        DateTime local;
    };
    // 2026 changes on Sunday 29 March and Sunday 25 October.
    const std::vector<Row> rows = {
        {"spring, a minute before", makeDateTime(2026, 3, 29, 0, 59, 0),
         makeDateTime(2026, 3, 29, 1, 59, 0, 0, 0)},
        {"spring, the change itself is not after it", makeDateTime(2026, 3, 29, 1, 0, 0),
         makeDateTime(2026, 3, 29, 2, 0, 0, 0, 0)},
        {"spring, a second after", makeDateTime(2026, 3, 29, 1, 0, 1),
         makeDateTime(2026, 3, 29, 3, 0, 1, 0, 0)},
        {"autumn, the change itself", makeDateTime(2026, 10, 25, 1, 0, 0),
         makeDateTime(2026, 10, 25, 3, 0, 0, 0, 0)},
        {"autumn, a second after", makeDateTime(2026, 10, 25, 1, 0, 1),
         makeDateTime(2026, 10, 25, 2, 0, 1, 0, 0)},
        {"winter night across the new year", makeDateTime(2026, 12, 31, 23, 30, 0, 500),
         makeDateTime(2027, 1, 1, 0, 30, 0, 500, 5)},
        {"midsummer", makeDateTime(2026, 6, 21, 12, 0, 0), makeDateTime(2026, 6, 21, 14, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(utcToLocal(rules, row.utc), row.local);
    }
}

TEST(UtcToLocal, ImpossibleDateStaysAsItIs) {
    TimeZoneRules rules;
    ASSERT_TRUE(parsePosixTimeZone("CET-1CEST,M3.5.0,M10.5.0/3", rules));
    // Month 0 and day 0 are what an empty NMEA date field leads to. There is no calendar day to
    // shift, so even the hour has to come back without the zone's offset.
    const DateTime noDate = makeDateTime(2000, 0, 0, 12, 34, 56);
    EXPECT_EQ(utcToLocal(rules, noDate), noDate);
}

TEST(TransitionDate, OccurrenceOfTheWeekdayInTheMonth) {
    struct Row {
        const char* legend;
        DateTime dateTime;  // any day of the rule's month, with its weekday
        DateTime rule;
        int day;
    };
    // One day with its weekday fixes the whole month: 10 March 2026 is a Tuesday, so the 8th is a
    // Sunday and the others are 1, 15, 22 and 29. Week 5 then gives 29. October 2026 has Sundays
    // on 4, 11, 18 and 25 only, so week 5 falls back to the fourth.
    const std::vector<Row> rows = {
        {"last Sunday of a month with five", makeDateTime(2026, 3, 10, 0, 0, 0, 0, 2),
         rule(3, 5, 0, 2), 29},
        {"last Sunday of a month with four", makeDateTime(2026, 10, 1, 0, 0, 0, 0, 4),
         rule(10, 5, 0, 3), 25},
        {"first Sunday on the first", makeDateTime(2026, 3, 31, 0, 0, 0, 0, 2), rule(3, 1, 0, 2),
         1},
        {"second Sunday", makeDateTime(2026, 3, 1, 0, 0, 0, 0, 0), rule(3, 2, 0, 2), 8},
        {"last Sunday of a common February", makeDateTime(2026, 2, 28, 0, 0, 0, 0, 6),
         rule(2, 5, 0, 2), 22},
        {"last Sunday of a leap February", makeDateTime(2032, 2, 2, 0, 0, 0, 0, 1),
         rule(2, 5, 0, 2), 29},
        {"fourth Thursday", makeDateTime(2026, 11, 30, 0, 0, 0, 0, 1), rule(11, 4, 4, 2), 26},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const DateTime moment = transitionDate(row.dateTime, row.rule);
        EXPECT_EQ(moment.year, row.dateTime.year);
        EXPECT_EQ(moment.month, row.rule.month);
        EXPECT_EQ(moment.day, row.day);
        EXPECT_EQ(moment.hour, row.rule.hour);
    }
}

TEST(IsAfterTransition, StrictlyAfterTheMomentOfTheRule) {
    // With a year given, the rule is one fixed moment and 5 is the day of the month. In the
    // recurring rules below, 5 stands for the last week.
    const DateTime absolute = makeDateTime(2026, 4, 5, 3, 0, 0);
    struct Row {
        const char* legend;
        DateTime dateTime;
        DateTime rule;
        bool after;
    };
    const std::vector<Row> rows = {
        {"later month", makeDateTime(2026, 4, 1, 0, 0, 0, 0, 3), rule(3, 5, 0, 2), true},
        {"earlier month", makeDateTime(2026, 2, 28, 23, 0, 0, 0, 6), rule(3, 5, 0, 2), false},
        {"at the moment", makeDateTime(2026, 3, 29, 2, 0, 0, 0, 0), rule(3, 5, 0, 2), false},
        {"a millisecond later", makeDateTime(2026, 3, 29, 2, 0, 0, 1, 0), rule(3, 5, 0, 2), true},
        {"absolute rule, before", makeDateTime(2026, 4, 5, 2, 59, 59, 0, 0), absolute, false},
        {"absolute rule, after", makeDateTime(2026, 4, 5, 3, 0, 1, 0, 0), absolute, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(isAfterTransition(row.dateTime, row.rule), row.after);
    }
}

TEST(DayOfWeek, KnownDates) {
    struct Row {
        // The order is day, month, year, the reverse of makeDateTime, and plain integers would not
        // reveal a swap at compile time. Weekdays run from 0 for Sunday to 6 for Saturday.
        const char* legend;
        int day, month, year, weekday;
    };
    const std::vector<Row> rows = {
        {"first day of 1601, a Monday", 1, 1, 1601, 1},
        {"leap day 2000, a Tuesday", 29, 2, 2000, 2},
        {"1 March 2000, a Wednesday", 1, 3, 2000, 3},
        {"new year's eve 2008, a Wednesday", 31, 12, 2008, 3},
        {"4 July 2009, a Saturday", 4, 7, 2009, 6},
        {"1 January 2080, a Monday", 1, 1, 2080, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(dayOfWeek(row.day, row.month, row.year), row.weekday);
    }
}

class UpdateTimeAndDateTest : public ZoneTest {
  protected:
    void SetUp() override {
        // The base version must run as well, because it saves TZ before a test changes it.
        // TearDown undoes the two steps in reverse order.
        ZoneTest::SetUp();
        resetGlobals();
    }
    void TearDown() override {
        resetGlobals();
        ZoneTest::TearDown();
    }
};

TEST_F(UpdateTimeAndDateTest, FieldsTextsAndSecondsOfDay) {
    struct Row {
        const char* legend;
        const char* tz;
        // 0 gives dd/mm/yyyy, 1 gives mm/dd/yyyy and 2 gives yyyymmdd.
        int dateFormat;
        // The clock time as a number, hhmmss.sss, with leading zeros lost: 10203.0 is 01:02:03.
        double utcTime;
        // The date as a number, ddmmyy: 10824 is 1 August 2024. Two-digit years count from 2000,
        // so 80 is 2080.
        int32_t utcDate;
        DateTime utc;
        DateTime local;
        const char* utcTimeText;
        const char* localTimeText;
        const char* utcDateText;
        const char* localDateText;
        const char* isoTimeText;
        // Counted from UTC and not from local time, with the milliseconds dropped: 12:34:56.789 is
        // 12 x 3600 + 34 x 60 + 56 = 45296.
        double secondsOfDay;
    };
    const std::vector<Row> rows = {
        {"last second of 2008", "UTC0", 0, 235959.000, 311208,
         makeDateTime(2008, 12, 31, 23, 59, 59, 0, 3), makeDateTime(2008, 12, 31, 23, 59, 59, 0, 3),
         "23:59:59", "23:59:59", "31/12/2008", "31/12/2008", "2008-12-31T23:59:59Z", 86399},
        {"milliseconds never count", "UTC0", 0, 123456.789, 10824,
         makeDateTime(2024, 8, 1, 12, 34, 56, 789, 4), makeDateTime(2024, 8, 1, 12, 34, 56, 789, 4),
         "12:34:56", "12:34:56", "01/08/2024", "01/08/2024", "2024-08-01T12:34:56Z", 45296},
        {"leap day by the 400 rule", "UTC0", 0, 0.0, 290200,
         makeDateTime(2000, 2, 29, 0, 0, 0, 0, 2), makeDateTime(2000, 2, 29, 0, 0, 0, 0, 2),
         "00:00:00", "00:00:00", "29/02/2000", "29/02/2000", "2000-02-29T00:00:00Z", 0},
        {"year 00", "UTC0", 0, 10203.0, 10100, makeDateTime(2000, 1, 1, 1, 2, 3, 0, 6),
         makeDateTime(2000, 1, 1, 1, 2, 3, 0, 6), "01:02:03", "01:02:03", "01/01/2000",
         "01/01/2000", "2000-01-01T01:02:03Z", 3723},
        {"year 80 is 2080", "UTC0", 0, 120000.0, 10180, makeDateTime(2080, 1, 1, 12, 0, 0, 0, 1),
         makeDateTime(2080, 1, 1, 12, 0, 0, 0, 1), "12:00:00", "12:00:00", "01/01/2080",
         "01/01/2080", "2080-01-01T12:00:00Z", 43200},
        {"bias -60 crosses into the next day", "<+01>-1", 1, 233000.0, 311208,
         makeDateTime(2008, 12, 31, 23, 30, 0, 0, 3), makeDateTime(2009, 1, 1, 0, 30, 0, 0, 4),
         "23:30:00", "00:30:00", "12/31/2008", "01/01/2009", "2008-12-31T23:30:00Z", 84600},
        {"summer time and yyyymmdd", "Europe/Berlin", 2, 101500.0, 40709,
         makeDateTime(2009, 7, 4, 10, 15, 0, 0, 6), makeDateTime(2009, 7, 4, 12, 15, 0, 0, 6),
         "10:15:00", "12:15:00", "20090704", "20090704", "2009-07-04T10:15:00Z", 36900},
        {"empty date field keeps the UTC fields", "Europe/Berlin", 0, 101500.0, 0,
         makeDateTime(2000, 0, 0, 10, 15, 0, 0, 0), makeDateTime(2000, 0, 0, 10, 15, 0, 0, 0),
         "10:15:00", "10:15:00", "00/00/2000", "00/00/2000", "2000-00-00T10:15:00Z", 36900},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        useZone(row.tz);
        settings.DateFormat = row.dateFormat;
        // Zero makes the next update take the previous value afresh. Without this line the later
        // rows would still hold 86399 from the first one.
        tripCounters.previousSecondsOfDay = 0.0;
        // The row's zone and date format must be in place before this call, since the local fields
        // and the date texts depend on them.
        updateTimeAndDate(fixState, dateOrder(), row.utcTime, row.utcDate);
        EXPECT_EQ(fixState.utcDateTime, row.utc);
        EXPECT_EQ(fixState.localDateTime, row.local);
        EXPECT_EQ(fixState.utcTimeText, row.utcTimeText);
        EXPECT_EQ(fixState.localTimeText, row.localTimeText);
        EXPECT_EQ(fixState.utcDateText, row.utcDateText);
        EXPECT_EQ(fixState.localDateText, row.localDateText);
        EXPECT_EQ(fixState.isoTimeText, row.isoTimeText);
        EXPECT_EQ(tripCounters.secondsOfDay, row.secondsOfDay);
        EXPECT_EQ(tripCounters.previousSecondsOfDay, row.secondsOfDay);
    }
}

TEST_F(UpdateTimeAndDateTest, PreviousSecondsOfDayIsTakenOnlyOnce) {
    useZone("UTC0");
    // After the reset the previous value is zero, so this call sets it to its own 60 seconds. The
    // second call finds it filled and moves only the current value, to 120; the 60 seconds between
    // them stay measurable.
    updateTimeAndDate(fixState, dateOrder(), 100.0, 10824);  // 00:01:00
    updateTimeAndDate(fixState, dateOrder(), 200.0, 10824);  // 00:02:00
    EXPECT_EQ(tripCounters.secondsOfDay, 120.0);
    EXPECT_EQ(tripCounters.previousSecondsOfDay, 60.0);
}

TEST_F(UpdateTimeAndDateTest, UnknownDateFormatKeepsTheDateTexts) {
    useZone("UTC0");
    updateTimeAndDate(fixState, dateOrder(), 101500.0, 40709);
    // Outside 0 to 2 neither date text is written, so both keep 4 July from the first call. The
    // ISO text does not depend on this setting and moves on to 5 July.
    settings.DateFormat = 3;
    updateTimeAndDate(fixState, dateOrder(), 101500.0, 50709);
    EXPECT_EQ(fixState.utcDateText, "04/07/2009");
    EXPECT_EQ(fixState.localDateText, "04/07/2009");
    EXPECT_EQ(fixState.utcTimeText, "10:15:00");
    EXPECT_EQ(fixState.isoTimeText, "2009-07-05T10:15:00Z");
}

}  // namespace
