#pragma once
// Building NMEA 0183 sentences into a string without printf: plain digit arithmetic is
// several times faster (a million sentences are generated for the benchmarks) and does
// not depend on the locale.
#include <cstdint>
#include <string>

namespace sim {

// `value` in decimal with at least `minDigits` digits (leading zeros).
void appendInteger(std::string& out, int64_t value, int minDigits = 1);

// `value` rounded to `decimals` decimals (0 to 6), the whole part with at least
// `minWholeDigits` digits: appendFixed(s, 3.14159, 2, 3) appends "003.14".
void appendFixed(std::string& out, double value, int decimals, int minWholeDigits = 1);

// Latitude as ddmm.mmmm,N (or S), longitude as dddmm.mmmm,E (or W).
void appendLatitude(std::string& out, double degrees);
void appendLongitude(std::string& out, double degrees);

// XOR of the characters between '$' and '*'.
uint8_t nmeaChecksum(const char* begin, const char* end);

// Ends the sentence that starts at `sentenceStart` (its '$') with '*', the two upper-case
// hexadecimal digits of its checksum, CR and LF.
void finishSentence(std::string& out, size_t sentenceStart);

}  // namespace sim
