#include "nav/text_format.h"

#include <charconv>
#include <cmath>

namespace {

void appendPadded(std::string& out, const char* first, const char* last, int width,
                  bool zeroPad) {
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

void appendFixed(std::string& out, double value, int precision, int width, bool zeroPad) {
    char buffer[400];  // the largest double has 309 digits before the point
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    // Infinities and NaN are never padded with zeros by printf.
    appendPadded(out, buffer, result.ptr, width, zeroPad && std::isfinite(value));
}

void appendInt(std::string& out, int64_t value, int width, bool zeroPad) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    appendPadded(out, buffer, result.ptr, width, zeroPad);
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
