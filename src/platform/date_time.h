#pragma once
// The platform's date-time record and its conversion to and from 100-ns ticks since
// 1 January 1601 (UTC calendar, proleptic Gregorian).
#include <cstdint>

struct DateTime {
    uint16_t year = 0;
    uint16_t month = 0;      // 1 to 12
    uint16_t dayOfWeek = 0;  // 0 = Sunday to 6 = Saturday
    uint16_t day = 0;        // 1 to 31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

inline bool operator==(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.dayOfWeek == b.dayOfWeek && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
           a.milliseconds == b.milliseconds;
}

constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 600000000;

// Ticks (100 ns since 1601-01-01 00:00) of a date-time. Fails, leaving `ticks` alone,
// when the record is not a real date and time (month 0, 30 February, hour 24, year
// before 1601...); dayOfWeek is not looked at.
bool dateTimeToTicks(const DateTime& dateTime, int64_t& ticks);

// The date-time of a tick count, dayOfWeek included. Negative counts give 1601-01-01.
DateTime ticksToDateTime(int64_t ticks);
