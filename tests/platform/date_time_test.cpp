/*
 * Pins the conversion between a DateTime record and a 64-bit count of ticks since 1601, ten
 * million to the second. Fixed instants tie both directions to known values; a sweep over the
 * whole range then checks that the two functions undo each other, which alone would miss an offset
 * common to both. The edges come last: negative ticks are clamped, and a record that names no real
 * instant is refused.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include "support/date_times.h"

#include <cstdint>
#include <vector>

namespace {

// 1970-01-01 00:00 UTC as ticks since 1601, the known offset of the two epochs.
constexpr int64_t kUnixEpochTicks = 116444736000000000;

TEST(DateTimeTicks, KnownInstantsConvertBothWays) {
    struct Row {
        const char* legend;
        DateTime dateTime;  // with its true weekday
        int64_t ticks;
    };
    // Weekdays count from Sunday as 0 and can be worked out from the Unix epoch's Thursday, 4:
    // 951782400 seconds are 11016 days, and (4 + 11016) % 7 = 2, the Tuesday of 29 February 2000.
    const std::vector<Row> rows = {
        {"first tick, a Monday", makeDateTime(1601, 1, 1, 0, 0, 0, 0, 1), 0},
        {"Unix epoch, a Thursday", makeDateTime(1970, 1, 1, 0, 0, 0, 0, 4), kUnixEpochTicks},
        {"leap day of a 400-year", makeDateTime(2000, 2, 29, 0, 0, 0, 0, 2),
         kUnixEpochTicks + 951782400 * kTicksPerSecond},
        {"1 March after the 100-year non-leap", makeDateTime(1900, 3, 1, 0, 0, 0, 0, 4),
         kUnixEpochTicks - 2203891200 * kTicksPerSecond},
        {"last second of 32-bit Unix time with ms", makeDateTime(2038, 1, 19, 3, 14, 7, 250, 2),
         kUnixEpochTicks + 2147483647 * kTicksPerSecond + 250 * kTicksPerMillisecond},
        {"new year's eve 2008, a Wednesday", makeDateTime(2008, 12, 31, 23, 59, 59, 999, 3),
         kUnixEpochTicks + 1230767999 * kTicksPerSecond + 999 * kTicksPerMillisecond},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // Not 0, because the first row expects 0 and would pass even if the function never wrote
        // its result.
        int64_t ticks = -1;
        ASSERT_TRUE(dateTimeToTicks(row.dateTime, ticks));
        EXPECT_EQ(ticks, row.ticks);
        EXPECT_EQ(ticksToDateTime(row.ticks), row.dateTime);
    }
}

TEST(DateTimeTicks, RoundTripsAcrossTheWholeRange) {
    // An odd stride (about 37 days and a few milliseconds) visits every month, weekday
    // and time of day over the representable years.
    constexpr int64_t kStride = 31999999999993;
    int64_t lastTicks = 0;
    DateTime last = makeDateTime(30827, 12, 31, 23, 59, 59, 999);
    ASSERT_TRUE(dateTimeToTicks(last, lastTicks));
    // The step past lastTicks cannot overflow: the int64_t limit lies about 257 days beyond the
    // end of 30827, and the stride is 37 days.
    for (int64_t ticks = 0; ticks <= lastTicks; ticks += kStride) {
        // The part below a millisecond is cut off, since a DateTime cannot carry it:
        // 31999999999993 becomes 31999999990000. Otherwise the way back would fall short by up to
        // 9999 ticks.
        const int64_t whole = ticks - ticks % kTicksPerMillisecond;
        const DateTime d = ticksToDateTime(whole);
        int64_t back = -1;
        ASSERT_TRUE(dateTimeToTicks(d, back)) << whole;
        ASSERT_EQ(back, whole);
        // Consecutive days step the weekday by one.
        ASSERT_EQ(ticksToDateTime(whole + 864000000000).dayOfWeek, (d.dayOfWeek + 1) % 7);
    }
    // last was built without a weekday, so the converter's own is filled in; the comparison below
    // tests the date and time, not the weekday.
    last.dayOfWeek = ticksToDateTime(lastTicks).dayOfWeek;
    EXPECT_EQ(ticksToDateTime(lastTicks), last);
}

TEST(DateTimeTicks, NegativeTicksGiveTheFirstDay) {
    EXPECT_EQ(ticksToDateTime(-1), makeDateTime(1601, 1, 1, 0, 0, 0, 0, 1));
}

TEST(DateTimeTicks, RefusesRecordsThatAreNoDateTime) {
    struct Row {
        const char* legend;
        DateTime dateTime;
    };
    const std::vector<Row> rows = {
        {"month 0", makeDateTime(2009, 0, 1)},
        {"month 13", makeDateTime(2009, 13, 1)},
        {"day 0", makeDateTime(2009, 7, 0)},
        {"31 April", makeDateTime(2009, 4, 31)},
        {"30 February of a leap year", makeDateTime(2000, 2, 30)},
        {"29 February of a 100-year", makeDateTime(1900, 2, 29)},
        {"29 February of a common year", makeDateTime(2001, 2, 29)},
        {"hour 24", makeDateTime(2009, 7, 4, 24)},
        {"minute 60", makeDateTime(2009, 7, 4, 0, 60)},
        {"second 60", makeDateTime(2009, 7, 4, 0, 0, 60)},
        {"millisecond 1000", makeDateTime(2009, 7, 4, 0, 0, 0, 1000)},
        {"before 1601", makeDateTime(1600, 12, 31, 23, 59, 59, 999)},
        {"after 30827", makeDateTime(30828, 1, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // A refusal must leave the caller's value alone; 42 shows whether it did.
        int64_t ticks = 42;
        EXPECT_FALSE(dateTimeToTicks(row.dateTime, ticks));
        EXPECT_EQ(ticks, 42);
    }
}

}  // namespace
