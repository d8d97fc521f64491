#include "gps/dilution.h"

#include <algorithm>

#include "gps/fix_state.h"
#include "gps/nmea_fields.h"
#include "nav/text_format.h"

void storeDilution(std::string_view field, double& value, std::string& text) {
    value = std::min(fieldToDouble(field), kDilutionLimit);
    formatFixed(text, value, 1, 4, true);
}
