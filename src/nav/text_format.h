#pragma once
// Number formatting for the ready-to-draw texts, equal to the C library's printf
// conversions that the texts are defined by ("%.1lf", "%05.3lf", "%02d", ...), without
// its locale or its cost. Texts are UTF-8; their capacities count characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// printf "%<0><width>.<precision>f" of `value`, appended to `out`.
void appendFixed(std::string& out, double value, int precision, int width = 0,
                 bool zeroPad = false);
// printf "%<0><width>d" of `value`, appended to `out`.
void appendInt(std::string& out, int64_t value, int width = 0, bool zeroPad = false);

inline void formatFixed(std::string& out, double value, int precision, int width = 0,
                        bool zeroPad = false) {
    out.clear();
    appendFixed(out, value, precision, width, zeroPad);
}
inline void formatInt(std::string& out, int64_t value, int width = 0, bool zeroPad = false) {
    out.clear();
    appendInt(out, value, width, zeroPad);
}

// Number of characters (not bytes) of a UTF-8 text.
std::size_t characterCount(std::string_view text);

// `out` = `text` cut to at most `capacity` characters, never inside a character.
void assignCut(std::string& out, std::string_view text, std::size_t capacity);
