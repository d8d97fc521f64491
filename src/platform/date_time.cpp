#include "platform/date_time.h"

namespace {

constexpr int64_t kTicksPerDay = 86400 * kTicksPerSecond;
// Days from 1601-01-01 to 1970-01-01: the civil-day arithmetic below counts from 1970.
constexpr int64_t kDaysFrom1601To1970 = 134774;
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, counted in 400-year eras that
// start on 1 March so that the leap day falls at the end of each counted year.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

bool dateTimeToTicks(const DateTime& dateTime, int64_t& ticks) {
    const DateTime& d = dateTime;
    if (d.year < kFirstYear || d.year > kLastYear || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > daysInMonth(d.year, d.month) || d.hour > 23 || d.minute > 59 || d.second > 59 ||
        d.milliseconds > 999) {
        return false;
    }
    const int64_t days = daysFromCivil(d.year, d.month, d.day) + kDaysFrom1601To1970;
    const int64_t seconds = (int64_t{d.hour} * 60 + d.minute) * 60 + d.second;
    ticks = days * kTicksPerDay + seconds * kTicksPerSecond + d.milliseconds * kTicksPerMillisecond;
    return true;
}

DateTime ticksToDateTime(int64_t ticks) {
    if (ticks < 0) {
        ticks = 0;
    }
    const int64_t days = ticks / kTicksPerDay;
    const int64_t ticksOfDay = ticks % kTicksPerDay;
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    civilFromDays(days - kDaysFrom1601To1970, year, month, day);

    DateTime result;
    result.year = static_cast<uint16_t>(year);
    result.month = static_cast<uint16_t>(month);
    // 1 January 1601 was a Monday.
    result.dayOfWeek = static_cast<uint16_t>((days + 1) % 7);
    result.day = static_cast<uint16_t>(day);
    const int64_t seconds = ticksOfDay / kTicksPerSecond;
    result.hour = static_cast<uint16_t>(seconds / 3600);
    result.minute = static_cast<uint16_t>(seconds / 60 % 60);
    result.second = static_cast<uint16_t>(seconds % 60);
    result.milliseconds =
        static_cast<uint16_t>(ticksOfDay % kTicksPerSecond / kTicksPerMillisecond);
    return result;
}
