#include "platform/system_clock.h"

#include <ctime>

bool setSystemClockFromLocal(const DateTime& local) {
    int64_t ticks = 0;
    if (!dateTimeToTicks(local, ticks)) {
        return false;
    }
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;  // the zone decides whether daylight saving is in force
    tzset();
    const std::time_t utc = std::mktime(&fields);
    if (utc == static_cast<std::time_t>(-1)) {
        return false;
    }
    const timespec now{utc, static_cast<long>(local.milliseconds) * 1000000L};
    return clock_settime(CLOCK_REALTIME, &now) == 0;
}

DateTime readLocalDateTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tzset();
    std::tm fields{};
    localtime_r(&now.tv_sec, &fields);
    DateTime local;
    local.year = static_cast<uint16_t>(fields.tm_year + 1900);
    local.month = static_cast<uint16_t>(fields.tm_mon + 1);
    local.dayOfWeek = static_cast<uint16_t>(fields.tm_wday);
    local.day = static_cast<uint16_t>(fields.tm_mday);
    local.hour = static_cast<uint16_t>(fields.tm_hour);
    local.minute = static_cast<uint16_t>(fields.tm_min);
    local.second = static_cast<uint16_t>(fields.tm_sec);
    local.milliseconds = static_cast<uint16_t>(now.tv_nsec / 1000000);
    return local;
}
