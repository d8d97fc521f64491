#include "sim/nmea_format.h"

#include <cmath>

namespace sim {

namespace {

constexpr int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

void appendCoordinate(std::string& out, double degrees, int degreeDigits, char positive,
                      char negative) {
    // Whole ten-thousandths of a minute, rounded once, so that 59.99995' carries into the
    // next degree instead of printing as 60.0000.
    const auto units = std::llround(std::fabs(degrees) * 60.0 * 10000.0);
    appendInteger(out, units / 600000, degreeDigits);
    const int64_t minuteUnits = units % 600000;
    appendInteger(out, minuteUnits / 10000, 2);
    out.push_back('.');
    appendInteger(out, minuteUnits % 10000, 4);
    out.push_back(',');
    out.push_back(degrees < 0.0 && units != 0 ? negative : positive);
}

}  // namespace

void appendInteger(std::string& out, int64_t value, int minDigits) {
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < minDigits; ++i) {
        out.push_back('0');
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

void appendFixed(std::string& out, double value, int decimals, int minWholeDigits) {
    const int64_t scale = kPowersOfTen[decimals];
    const auto scaled = std::llround(value * static_cast<double>(scale));
    if (scaled < 0) {
        out.push_back('-');
    }
    const int64_t magnitude = scaled < 0 ? -scaled : scaled;
    appendInteger(out, magnitude / scale, minWholeDigits);
    if (decimals > 0) {
        out.push_back('.');
        appendInteger(out, magnitude % scale, decimals);
    }
}

void appendLatitude(std::string& out, double degrees) {
    appendCoordinate(out, degrees, 2, 'N', 'S');
}

void appendLongitude(std::string& out, double degrees) {
    appendCoordinate(out, degrees, 3, 'E', 'W');
}

uint8_t nmeaChecksum(const char* begin, const char* end) {
    uint8_t sum = 0;
    for (const char* p = begin; p != end; ++p) {
        sum ^= static_cast<uint8_t>(*p);
    }
    return sum;
}

void finishSentence(std::string& out, size_t sentenceStart) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char* data = out.data();
    const uint8_t sum = nmeaChecksum(data + sentenceStart + 1, data + out.size());
    out.push_back('*');
    out.push_back(kHex[sum >> 4]);
    out.push_back(kHex[sum & 0x0F]);
    out.append("\r\n");
}

}  // namespace sim
