/*
 * XORs the characters of the body alone, so "AB" gives 0x41 ^ 0x42 = 0x03 and becomes "$AB*03"
 * plus CR LF.
 */
#pragma once
// Sentences for tests: "$" + body + "*" + checksum + CR LF.
#include <cstdio>
#include <string>
#include <string_view>

inline std::string sentence(std::string_view body) {
    unsigned sum = 0;
    for (const char c : body) {
        sum ^= static_cast<unsigned char>(c);
    }
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "*%02X\r\n", sum);
    return "$" + std::string(body) + checksum;
}
