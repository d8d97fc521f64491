#pragma once
// Setting the machine's clock from a local date and time.
#include "platform/date_time.h"

// Converts `local` to UTC by the machine's zone and sets the system clock. False when
// the record is not a real date-time or the system refuses (setting the clock needs the
// CAP_SYS_TIME privilege).
bool setSystemClockFromLocal(const DateTime& local);

// The machine's clock as local date and time in the machine's zone (TZ, else
// /etc/localtime), to the second.
DateTime readLocalDateTime();
