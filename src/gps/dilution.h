#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// A dilution of precision from its field: capped at 50.0 (a receiver's 99.9 "unknown"
// becomes 50.0) and shown as "%04.1lf" (1.2 gives "01.2"), cut to `capacity` characters
// (only a hostile negative number is longer). GGA and GSA both write HDOP.
void storeDilution(std::string_view field, double& value, std::string& text, std::size_t capacity);
