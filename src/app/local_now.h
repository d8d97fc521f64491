#pragma once
// The machine's local date and time, which names new log and snapshot files.
#include "platform/date_time.h"

DateTime localNow();
