/*
 * Turns a dilution field into a capped number and its display text, formatted after the cap so
 * both agree.
 */
#include "gps/dilution.h"

#include <algorithm>

#include "gps/nmea_fields.h"
#include "nav/fix_state.h"
#include "nav/text_format.h"

void storeDilution(std::string_view field, double& value, std::string& text, std::size_t capacity) {
    value = std::min(fieldToDouble(field), kDilutionLimit);
    std::string formatted;
    formatFixed(formatted, value, 1, 4, true);
    assignCut(text, formatted, capacity);
}
