#include "gps/nmea_fields.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "nav/text_format.h"

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Leading blanks and a plus sign are skipped, as the C library does; from_chars takes
// the minus sign itself.
std::string_view numberStart(std::string_view field) {
    std::size_t start = 0;
    while (start < field.size() && isBlank(field[start])) {
        ++start;
    }
    if (start < field.size() && field[start] == '+') {
        ++start;
    }
    return field.substr(start);
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

bool nextField(FieldCursor& cursor, std::string_view& field) {
    if (cursor.exhausted) {
        return false;
    }
    const std::size_t comma = cursor.rest.find(',');
    if (comma == std::string_view::npos) {
        field = cursor.rest;
        cursor.rest = {};
        cursor.exhausted = true;
        return true;
    }
    field = cursor.rest.substr(0, comma);
    cursor.rest.remove_prefix(comma + 1);
    return true;
}

double fieldToDouble(std::string_view field) {
    const std::string_view number = numberStart(field);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc{} || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

int32_t fieldToInt(std::string_view field) {
    const std::string_view number = numberStart(field);
    int32_t value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    return result.ec == std::errc{} ? value : 0;
}

void assignReceivedText(std::string& out, std::string_view field, std::size_t capacity) {
    const std::size_t end = field.find_first_of("*\r\n");
    if (end != std::string_view::npos) {
        field = field.substr(0, end);
    }
    bool plainAscii = true;
    for (const char c : field) {
        plainAscii = plainAscii && static_cast<unsigned char>(c) < 0x80;
    }
    if (plainAscii) {
        assignCut(out, field, capacity);
        return;
    }
    std::string widened;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            widened.push_back(c);
        } else {
            widened.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            widened.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    assignCut(out, widened, capacity);
}

bool checksumAcceptable(std::string_view line) {
    const std::size_t star = line.find('*');
    if (star == std::string_view::npos || star + 2 >= line.size()) {
        return true;
    }
    const int high = hexDigitValue(line[star + 1]);
    const int low = hexDigitValue(line[star + 2]);
    if (high < 0 || low < 0) {
        return true;
    }
    unsigned sum = 0;
    const std::size_t first = line.empty() || line[0] != '$' ? 0 : 1;
    for (std::size_t i = first; i < star; ++i) {
        sum ^= static_cast<unsigned char>(line[i]);
    }
    return sum == static_cast<unsigned>(high * 16 + low);
}
