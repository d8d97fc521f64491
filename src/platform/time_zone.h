#pragma once
// The device's time zone in the handheld's form: local = UTC - bias (minutes), and the
// two yearly changes as DateTime rules (month 0: no daylight saving; year 0: a recurring
// rule "occurrence `day` (5 = last) of weekday `dayOfWeek` in `month` at hour:minute").
#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/date_time.h"

struct TimeZoneRules {
    int32_t bias = 0;  // minutes, local = UTC - bias
    DateTime standardDate;
    int32_t standardBias = 0;  // minutes, added to bias outside daylight saving
    DateTime daylightDate;
    int32_t daylightBias = 0;  // minutes, added to bias during daylight saving (often -60)
};

// How long a look at the zone file holds before the file is looked at again.
constexpr int kZoneFileCheckIntervalMs = 200;

// The clock that times those looks: the steady clock, unless a test puts its own in its
// place to step over the interval at will (null gives the steady clock back).
using ZoneCheckClock = std::chrono::steady_clock::time_point (*)();
void setZoneCheckClock(ZoneCheckClock clock);

// The rules of the machine's zone: the zone named by TZ (a POSIX rule, a zone name under
// TZDIR or /usr/share/zoneinfo, or a file path), else /etc/localtime; UTC when neither
// can be read. Cheap to call for every sentence: the zone is parsed again only when TZ or
// the zone file has changed. Safe to call from any thread.
TimeZoneRules readDeviceTimeZone();

// The rules of a POSIX TZ rule string such as "CET-1CEST,M3.5.0,M10.5.0/3". Returns
// false when the text is not such a rule. A daylight name without dates takes the United
// States' dates, as the C library does; dates given as days of the year (Jn, n) have no
// counterpart in these rules, so such a zone is read without daylight saving; a change
// time outside its day (the "/-1" or "/25" of some zones) is pinned to 00:00:00 or
// 23:59:59 of that day.
bool parsePosixTimeZone(std::string_view rule, TimeZoneRules& rules);
