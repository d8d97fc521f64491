#pragma once
// UTC and local time and date from the RMC sentence.
#include <cstdint>
#include <optional>

#include "platform/date_time.h"
#include "platform/time_zone.h"

struct FixState;

// "DateFormat": the order of the date texts. The settings store the code.
enum class DateOrder : int32_t {
    DayMonthYear = 0,  // "dd/mm/yyyy"
    MonthDayYear = 1,  // "mm/dd/yyyy"
    YearMonthDay = 2,  // "yyyymmdd"
};

// From the RMC time hhmmss.sss and date ddmmyy: utcDateTime, localDateTime, the time and
// date texts and isoTimeText of `fix`, and secondsOfDay (and the first
// previousSecondsOfDay) of tripCounters. Caller holds tripCountersMutex, after
// fixStateMutex when `fix` is the live fixState. An unknown date order leaves the date
// texts as they are.
void updateTimeAndDate(FixState& fix, std::optional<DateOrder> order, double utcTime,
                       int32_t utcDate);

// 0 = Sunday to 6 = Saturday.
int dayOfWeek(int day, int month, int year);

DateTime utcToLocal(const TimeZoneRules& rules, const DateTime& utc);
bool isAfterTransition(const DateTime& dateTime, const DateTime& rule);
DateTime transitionDate(const DateTime& dateTime, const DateTime& rule);
