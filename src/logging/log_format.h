#pragma once
// The format of the interval log, from the file name the user chose.
#include <string_view>

#include "settings/settings.h"

// The last three characters, without regard to case: "KML" gives Kml, "GPX" gives Gpx,
// anything else (and a name shorter than three characters) Csv.
LogFormat classifyLogFormat(std::string_view path);
