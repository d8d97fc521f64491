#include "nav/time_date.h"

// TODO(helper): time and date.
void updateTimeAndDate(double, int32_t) {}
int dayOfWeek(int, int, int) { return 0; }
DateTime utcToLocal(const TimeZoneRules&, const DateTime& utc) { return utc; }
bool isAfterTransition(const DateTime&, const DateTime&) { return false; }
DateTime transitionDate(const DateTime& dateTime, const DateTime&) { return dateTime; }
