/*
 * Turns the receiver's packed time and date numbers into calendar fields, moves them to the
 * device's time zone and writes the ready-to-draw texts. One call of updateTimeAndDate splits the
 * UTC fields, feeds the shared trip clock, asks utcToLocal for the local moment and formats both.
 * utcToLocal decides between standard and daylight time by testing the moment against the zone's
 * two yearly rules, which transitionDate turns into real dates. updateTrip reads the clock and UTC
 * time left here, so for the same fix it has to run afterwards.
 */
#include "nav/time_date.h"

#include <optional>
#include <string>

#include "nav/fix_state.h"
#include "nav/text_format.h"
#include "nav/trip.h"
#include "nav/units.h"

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        // Keeps a month outside 1 to 12 from indexing past the table.
        return 31;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Values beyond the 32-bit range are clamped first; the narrowing to 16 bits then wraps, so a
// negative input becomes a large field.
uint16_t truncateToField(double value) {
    return static_cast<uint16_t>(truncateToInt(value));
}

void formatTime(std::string& out, const DateTime& dateTime) {
    formatInt(out, dateTime.hour, 2, true);
    out += ':';
    appendInt(out, dateTime.minute, 2, true);
    out += ':';
    appendInt(out, dateTime.second, 2, true);
}

// Leaves `out` alone for a "DateFormat" that names no format.
void formatDate(std::string& out, const DateTime& dateTime, std::optional<DateOrder> order) {
    // The formatInt calls below clear the text first, so returning here is what keeps the old one.
    if (!order) {
        return;
    }
    switch (*order) {
        case DateOrder::DayMonthYear:
            formatInt(out, dateTime.day, 2, true);
            out += '/';
            appendInt(out, dateTime.month, 2, true);
            out += '/';
            appendInt(out, dateTime.year, 4, true);
            break;
        case DateOrder::MonthDayYear:
            formatInt(out, dateTime.month, 2, true);
            out += '/';
            appendInt(out, dateTime.day, 2, true);
            out += '/';
            appendInt(out, dateTime.year, 4, true);
            break;
        case DateOrder::YearMonthDay:
            formatInt(out, dateTime.year, 4, true);
            appendInt(out, dateTime.month, 2, true);
            appendInt(out, dateTime.day, 2, true);
            break;
    }
}

// The closing Z is written unconditionally, so the caller must pass UTC.
void formatIsoTime(std::string& out, const DateTime& dateTime) {
    formatInt(out, dateTime.year, 4, true);
    out += '-';
    appendInt(out, dateTime.month, 2, true);
    out += '-';
    appendInt(out, dateTime.day, 2, true);
    out += 'T';
    appendInt(out, dateTime.hour, 2, true);
    out += ':';
    appendInt(out, dateTime.minute, 2, true);
    out += ':';
    appendInt(out, dateTime.second, 2, true);
    out += 'Z';
}

// A moment that is no real date-time (a rule naming a sixth weekday of a month, say)
// can never have been passed.
bool isStrictlyLater(const DateTime& dateTime, const DateTime& moment) {
    int64_t ticks = 0;
    int64_t momentTicks = 0;
    return dateTimeToTicks(dateTime, ticks) && dateTimeToTicks(moment, momentTicks) &&
           ticks > momentTicks;
}

}  // namespace

void updateTimeAndDate(FixState& fix, std::optional<DateOrder> order, double utcTime,
                       int32_t utcDate) {
    const TimeZoneRules rules = readDeviceTimeZone();

    DateTime utc;
    const double t = utcTime;
    // 123519.25 splits into 12, 35, 19 and 250 ms. The doubles nearest 0.0001 and 0.01 lie just
    // above those values, so 120000 gives hour 12 and never 11.
    utc.hour = truncateToField(t * 0.0001);
    utc.minute = truncateToField((t - utc.hour * 10000) * 0.01);
    utc.second = truncateToField(t - (utc.hour * 100 + utc.minute) * 100);
    utc.milliseconds =
        truncateToField((t - ((utc.hour * 100 + utc.minute) * 100 + utc.second)) * 1000.0);
    // 150624 gives day 15, month 6 and, below, year 24 + 2000 = 2024. An empty field passed as 0
    // gives day 0 and month 0.
    const int32_t day = utcDate / 10000;
    const int32_t month = (utcDate - day * 10000) / 100;
    // The receiver's two-digit year always means 20yy.
    const int32_t year = (utcDate - (day * 100 + month) * 100) + 2000;
    utc.day = static_cast<uint16_t>(day);
    utc.month = static_cast<uint16_t>(month);
    utc.year = static_cast<uint16_t>(year);
    utc.dayOfWeek = static_cast<uint16_t>(dayOfWeek(utc.day, utc.month, utc.year));
    fix.utcDateTime = utc;

    // Milliseconds never count: the trip clock runs in whole seconds.
    tripCounters.secondsOfDay = static_cast<double>((utc.hour * 60 + utc.minute) * 60 +
                                                    utc.milliseconds / 1000 + utc.second);
    // Without a starting point, updateTrip would add the whole time since midnight to the trip at
    // the first fix.
    if (tripCounters.previousSecondsOfDay == 0.0) {
        tripCounters.previousSecondsOfDay = tripCounters.secondsOfDay;
    }

    const DateTime local = utcToLocal(rules, utc);
    fix.localDateTime = local;
    formatTime(fix.localTimeText, local);
    formatTime(fix.utcTimeText, utc);
    formatDate(fix.localDateText, local, order);
    formatDate(fix.utcDateText, utc, order);
    formatIsoTime(fix.isoTimeText, utc);
}

int dayOfWeek(int day, int month, int year) {
    static constexpr int kMonthOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // An empty or garbled date field gives no month; its weekday is taken as Sunday.
    if (month < 1 || month > 12) {
        return 0;
    }
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    const int y = month < 3 ? year - 1 : year;
    // For 15 June 2024: 2024 + 506 - 20 + 5 + 3 + 15 = 2533, and 2533 % 7 = 6, Saturday.
    const int weekday = (y + y / 4 - y / 100 + y / 400 + kMonthOffsets[month - 1] + day) % 7;
    return weekday < 0 ? weekday + 7 : weekday;
}

DateTime utcToLocal(const TimeZoneRules& rules, const DateTime& utc) {
    int64_t u = 0;
    // A date that is no real date (an empty date field) cannot be moved to another zone.
    if (!dateTimeToTicks(utc, u)) {
        return utc;
    }
    // Biases are minutes to subtract from UTC: with 300, 16:00 UTC becomes 11:00.
    const int64_t s = u - rules.bias * kTicksPerMinute;
    const DateTime standardLocal = ticksToDateTime(s);
    const DateTime daylightLocal = ticksToDateTime(s - rules.daylightBias * kTicksPerMinute);
    const DateTime& daylightRule = rules.daylightDate;
    const DateTime& standardRule = rules.standardDate;
    // Month 0 in either rule means the zone has no daylight period; standardBias is not applied
    // then.
    if (standardRule.month == 0 || daylightRule.month == 0) {
        return standardLocal;
    }

    // Stays false when both rules fall in the same month, as neither branch runs.
    bool daylight = false;
    if (daylightRule.month < standardRule.month) {
        // Daylight time starts by the standard clock and ends by the daylight clock, hence the two
        // local times. The month check covers New Year's Eve: at 23:30 standard time the daylight
        // clock may already show January, which would otherwise look like a date before the autumn
        // change.
        daylight = daylightLocal.month >= standardLocal.month &&
                   isAfterTransition(standardLocal, daylightRule) &&
                   !isAfterTransition(daylightLocal, standardRule);
    } else if (standardRule.month < daylightRule.month) {
        // The daylight period spans the new year, as in the southern hemisphere.
        daylight = !isAfterTransition(daylightLocal, standardRule) ||
                   isAfterTransition(standardLocal, daylightRule);
    }
    return ticksToDateTime(s -
                           (daylight ? rules.daylightBias : rules.standardBias) * kTicksPerMinute);
}

// Compares months without looking at the year, then the exact moment within the same month. The
// moment of transition itself does not yet count as after.
bool isAfterTransition(const DateTime& dateTime, const DateTime& rule) {
    if (dateTime.month != rule.month) {
        return dateTime.month > rule.month;
    }
    // Year 0 marks a rule that recurs yearly as "nth weekday of the month"; otherwise the rule is
    // already a full date.
    const DateTime moment = rule.year == 0 ? transitionDate(dateTime, rule) : rule;
    return isStrictlyLater(dateTime, moment);
}

// Needs a dateTime in the rule's month, with a correct dayOfWeek, because the month's weekdays are
// worked out from it alone; isAfterTransition ensures the month.
DateTime transitionDate(const DateTime& dateTime, const DateTime& rule) {
    DateTime result = rule;
    result.year = dateTime.year;
    // The first day of the month with the rule's weekday is f + 1.
    const int f = (dateTime.day - dateTime.dayOfWeek + rule.dayOfWeek + 6) % 7;
    // From Sunday 14 March, a Sunday rule gives f = 6; week 2 is then 14 + 6 - 6 = 14.
    int day = rule.day * 7 + f - 6;
    // Week 5 means the last such weekday: in that March 35 exceeds 31 and becomes 28.
    if (day > daysInMonth(dateTime.year, rule.month)) {
        day -= 7;
    }
    result.day = static_cast<uint16_t>(day);
    return result;
}
