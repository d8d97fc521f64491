#include "ondivar_nmea/json_writer.h"

#include <charconv>
#include <cmath>

void JsonWriter::separate() {
    if (needComma_) {
        out_.push_back(',');
    }
    needComma_ = true;
}

void JsonWriter::beginObject() {
    separate();
    out_.push_back('{');
    needComma_ = false;
}

void JsonWriter::endObject() {
    out_.push_back('}');
    needComma_ = true;
}

void JsonWriter::beginArray() {
    separate();
    out_.push_back('[');
    needComma_ = false;
}

void JsonWriter::endArray() {
    out_.push_back(']');
    needComma_ = true;
}

void JsonWriter::key(std::string_view name) {
    value(name);
    out_.push_back(':');
    needComma_ = false;
}

void JsonWriter::value(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    separate();
    out_.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_.push_back('\\');
            out_.push_back(c);
        } else if (byte < 0x20) {
            out_.append("\\u00");
            out_.push_back(kHex[byte >> 4]);
            out_.push_back(kHex[byte & 0xF]);
        } else {
            out_.push_back(c);
        }
    }
    out_.push_back('"');
}

void JsonWriter::value(double number) {
    separate();
    // JSON has no NaN or infinity; the records never hold them, but a report must stay
    // readable whatever happens.
    if (!std::isfinite(number)) {
        out_.append("null");
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, result.ptr);
}

void JsonWriter::value(int64_t number) {
    separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out_.append(buffer, result.ptr);
}

void JsonWriter::value(bool flag) {
    separate();
    out_.append(flag ? "true" : "false");
}
