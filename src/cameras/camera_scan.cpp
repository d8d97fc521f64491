#include "cameras/camera_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

bool isScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number beyond the double range: the scan gives the nearest end (an infinity) for a
// large one and zero for a tiny one. The exponent's sign tells the two apart.
double outOfRangeValue(std::string_view text, bool negative) {
    const std::size_t exponent = text.find_first_of("eEpP");
    const bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() &&
                      text[exponent + 1] == '-';
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

// %lf: white space, an optional sign, then a decimal or hexadecimal number, "inf",
// "infinity" or "nan" in any letter case. Moves `p` past what it took.
bool scanNumber(const char*& p, const char* end, double& value) {
    const char* q = p;
    while (q < end && isScanSpace(*q)) {
        ++q;
    }
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) {
        negative = *q == '-';
        ++q;
    }
    double magnitude = 0.0;
    const char* after = nullptr;
    if (end - q >= 2 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) {
        const std::from_chars_result hex =
            std::from_chars(q + 2, end, magnitude, std::chars_format::hex);
        if (hex.ec == std::errc::invalid_argument) {
            magnitude = 0.0;  // "0x" with no hexadecimal digit after it is the number 0
            after = q + 1;
        } else {
            after = hex.ptr;
            if (hex.ec == std::errc::result_out_of_range) {
                magnitude = outOfRangeValue(std::string_view(q, hex.ptr - q), false);
            }
        }
    } else {
        if (q < end && (*q == '+' || *q == '-')) {
            return false;  // a second sign
        }
        const std::from_chars_result decimal =
            std::from_chars(q, end, magnitude, std::chars_format::general);
        if (decimal.ec == std::errc::invalid_argument) {
            return false;
        }
        after = decimal.ptr;
        if (decimal.ec == std::errc::result_out_of_range) {
            magnitude = outOfRangeValue(std::string_view(q, decimal.ptr - q), false);
        }
    }
    value = negative ? -magnitude : magnitude;
    p = after;
    return true;
}

bool scanLiteral(const char*& p, const char* end, char literal) {
    if (p < end && *p == literal) {
        ++p;
        return true;
    }
    return false;
}

// %[^...]: a non-empty run of characters other than the apostrophe and `stop`; the
// first kCameraTextCapacity of them are kept.
bool scanText(const char*& p, const char* end, char stop, char (&text)[kCameraTextCapacity + 1]) {
    const char* start = p;
    while (p < end && *p != '\'' && *p != stop) {
        ++p;
    }
    const std::size_t kept =
        std::min<std::size_t>(static_cast<std::size_t>(p - start), kCameraTextCapacity);
    std::memcpy(text, start, kept);
    text[kept] = '\0';
    return p != start;
}

}  // namespace

CameraFields scanCameraLine(std::string_view line) {
    const std::size_t nul = line.find('\0');
    if (nul != std::string_view::npos) {
        line = line.substr(0, nul);
    }
    CameraFields fields;
    const char* p = line.data();
    const char* end = p + line.size();
    if (!scanNumber(p, end, fields.longitude)) {
        return fields;
    }
    fields.fieldsMatched = 1;
    if (!scanLiteral(p, end, ',') || !scanNumber(p, end, fields.latitude)) {
        return fields;
    }
    fields.fieldsMatched = 2;
    if (!scanLiteral(p, end, ',') || !scanLiteral(p, end, '"') ||
        !scanText(p, end, ':', fields.type)) {
        return fields;
    }
    fields.fieldsMatched = 3;
    if (!scanLiteral(p, end, ':') || !scanText(p, end, '@', fields.id)) {
        return fields;
    }
    fields.fieldsMatched = 4;
    if (!scanLiteral(p, end, '@') || !scanText(p, end, '"', fields.speed)) {
        return fields;
    }
    fields.fieldsMatched = 5;
    return fields;
}

CameraType cameraTypeFromText(std::string_view text) {
    for (const CameraTypeRow& row : kCameraTypes) {
        const std::string_view word = row.fileWord;
        if (!word.empty() && word == text) {
            return row.type;
        }
    }
    return UnknownCamera;
}

int64_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isScanSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps where a signed one would be undefined.
    uint64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10U + static_cast<uint64_t>(text[i] - '0');
    }
    if (negative) {
        value = 0U - value;
    }
    return static_cast<int64_t>(value);
}

PoiEntry cameraFromLine(std::string_view line) {
    const CameraFields fields = scanCameraLine(line);
    PoiEntry entry;
    entry.type = cameraTypeFromText(fields.type);
    entry.id = leadingInteger(fields.id);
    entry.speed = static_cast<int16_t>(static_cast<uint16_t>(leadingInteger(fields.speed)));
    entry.longitude = fields.longitude;
    entry.latitude = fields.latitude;
    if (!std::isfinite(entry.longitude) || !std::isfinite(entry.latitude)) {
        entry.longitude = std::numeric_limits<double>::quiet_NaN();
        entry.latitude = std::numeric_limits<double>::quiet_NaN();
    }
    return entry;
}
