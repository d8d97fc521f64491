#include "platform/time_zone.h"

// TODO(helper): zone rules.
TimeZoneRules readDeviceTimeZone() { return {}; }
bool parsePosixTimeZone(std::string_view, TimeZoneRules&) { return false; }
