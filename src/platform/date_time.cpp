#include "platform/date_time.h"

// TODO(helper): ticks.
bool dateTimeToTicks(const DateTime&, int64_t&) { return false; }
DateTime ticksToDateTime(int64_t) { return {}; }
