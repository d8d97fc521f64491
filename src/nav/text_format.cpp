#include "nav/text_format.h"

#include <charconv>
#include <cmath>

namespace {

void appendPadded(std::string& out, const char* first, const char* last, int width, bool zeroPad) {
    const auto length = static_cast<int>(last - first);
    const int padding = width > length ? width - length : 0;
    if (padding == 0) {
        out.append(first, last);
        return;
    }
    if (!zeroPad) {
        out.append(static_cast<std::size_t>(padding), ' ');
        out.append(first, last);
        return;
    }
    // Zeros go between the sign and the digits: "%06d" of -5 is "-00005".
    if (*first == '-') {
        out.push_back('-');
        ++first;
    }
    out.append(static_cast<std::size_t>(padding), '0');
    out.append(first, last);
}

}  // namespace

namespace {

constexpr long double kPowersOfTen[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L};
constexpr int kFastPrecisionLimit = 6;
constexpr long double kFastMagnitudeLimit = 1e12L;  // of the scaled value
// How far from a halfway case the scaled value must be for the fast path to decide the
// rounding: far above the error of one extended-precision multiplication (below 1e-7
// for scaled values under 1e12).
constexpr long double kHalfwayMargin = 1e-6L;

// Digits of `whole` with a point before its last `precision` digits: "-123.4".
char* writeScaled(char* end, uint64_t whole, int precision, bool negative) {
    char* at = end;
    for (int digit = 0; digit < precision; ++digit) {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    if (precision > 0) {
        *--at = '.';
    }
    do {
        *--at = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative) {
        *--at = '-';
    }
    return at;
}

// Most texts hold values of a few digits. The value times 10^precision is rounded to a
// whole number in extended precision, which is exact enough unless the value lies
// within a hair of a halfway case; those, and large values, go to the library, whose
// result is exact (round half to even on the binary value, as printf does).
bool formatFixedFast(double value, int precision, char* end, char*& begin) {
    if (precision < 0 || precision > kFastPrecisionLimit || !std::isfinite(value)) {
        return false;
    }
    const long double scaled = std::fabs(static_cast<long double>(value)) * kPowersOfTen[precision];
    if (scaled >= kFastMagnitudeLimit) {
        return false;
    }
    const auto floor = static_cast<uint64_t>(scaled);
    const long double fraction = scaled - static_cast<long double>(floor);
    if (std::fabs(fraction - 0.5L) < kHalfwayMargin) {
        return false;
    }
    begin = writeScaled(end, floor + (fraction > 0.5L ? 1 : 0), precision, std::signbit(value));
    return true;
}

}  // namespace

void appendFixed(std::string& out, double value, int precision, int width, bool zeroPad) {
    char buffer[400];  // the largest double has 309 digits before the point
    char* const end = buffer + sizeof buffer;
    char* begin = nullptr;
    if (formatFixedFast(value, precision, end, begin)) {
        appendPadded(out, begin, end, width, zeroPad);
        return;
    }
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    // Infinities and NaN are never padded with zeros by printf.
    appendPadded(out, buffer, result.ptr, width, zeroPad && std::isfinite(value));
}

void appendInt(std::string& out, int64_t value, int width, bool zeroPad) {
    char buffer[24];
    char* const end = buffer + sizeof buffer;
    char* begin = end;
    // Built from the end without the library: clock fields and counters are short.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--begin = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        *--begin = '-';
    }
    appendPadded(out, begin, end, width, zeroPad);
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

void assignCut(std::string& out, std::string_view text, std::size_t capacity) {
    if (text.size() <= capacity) {  // no more bytes than room: no more characters either
        out.assign(text);
        return;
    }
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
            if (characters == capacity) {
                break;
            }
            ++characters;
        }
    }
    out.assign(text.substr(0, end));
}
