#pragma once
// Date-time records for tests, field by field.
#include <cstdint>

#include "platform/date_time.h"

inline DateTime makeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0, int milliseconds = 0, int dayOfWeek = 0) {
    DateTime d;
    d.year = static_cast<uint16_t>(year);
    d.month = static_cast<uint16_t>(month);
    d.dayOfWeek = static_cast<uint16_t>(dayOfWeek);
    d.day = static_cast<uint16_t>(day);
    d.hour = static_cast<uint16_t>(hour);
    d.minute = static_cast<uint16_t>(minute);
    d.second = static_cast<uint16_t>(second);
    d.milliseconds = static_cast<uint16_t>(milliseconds);
    return d;
}

// A recurring change of a zone: occurrence `week` (5 = last) of `weekday` in `month`.
inline DateTime recurringChange(int month, int week, int weekday, int hour, int minute = 0,
                                int second = 0) {
    return makeDateTime(0, month, week, hour, minute, second, 0, weekday);
}
