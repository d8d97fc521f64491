#pragma once
// Fields of an NMEA sentence and their conversions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Walks a line field by field. Field 0 is the prefix ("$GPRMC"); empty fields come back
// empty, so field numbers stay aligned with the sentence layout. The last field runs to
// the end of the line and so still carries the checksum and the line end.
struct FieldCursor {
    std::string_view rest;
    bool exhausted = false;
};

// The next field, or false when no field is left. Inline: a sentence has up to twenty
// fields and each is a few characters long, so a call would cost more than the search.
inline bool nextField(FieldCursor& cursor, std::string_view& field) {
    if (cursor.exhausted) {
        return false;
    }
    const char* const begin = cursor.rest.data();
    const char* const end = begin + cursor.rest.size();
    const char* comma = begin;
    while (comma != end && *comma != ',') {
        ++comma;
    }
    field = std::string_view(begin, static_cast<std::size_t>(comma - begin));
    if (comma == end) {
        cursor.rest = {};
        cursor.exhausted = true;
    } else {
        cursor.rest = std::string_view(comma + 1, static_cast<std::size_t>(end - comma - 1));
    }
    return true;
}

// The number at the start of a field, as the C library reads it (leading blanks, a sign,
// digits, a point, an exponent; it stops at the first character that cannot continue
// it, so the checksum's "*" ends it). An empty field, or one that gives no finite
// number ("nan", "inf", an exponent out of range) reads as 0.
double fieldToDouble(std::string_view field);
// The same for a whole number; one outside the 32-bit range reads as 0.
int32_t fieldToInt(std::string_view field);

// True when the whole field is one finite decimal number ("4807.038", "-12.5"): not
// empty, and nothing left over for the conversion to stop at (a line cut by noise leaves
// "4808" followed by its line end, or stray bytes inside the digits).
bool fieldIsCompleteNumber(std::string_view field);

// A received text field as text: it ends at the checksum or the line end, bytes above
// 127 are taken as Latin-1 characters, and it is cut to `capacity` characters.
void assignReceivedText(std::string& out, std::string_view field, std::size_t capacity);

// True unless the line carries a checksum ("*" and two hexadecimal digits) that does not
// match the exclusive-or of the characters between "$" and "*".
bool checksumAcceptable(std::string_view line);
