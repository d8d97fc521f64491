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

// Names are the program's own identifiers: nothing in them needs escaping.
void JsonWriter::key(std::string_view name) {
    separate();
    out_.push_back('"');
    out_.append(name);
    out_.append("\":", 2);
    needComma_ = false;
}

void JsonWriter::value(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    separate();
    out_.push_back('"');
    std::size_t plain = 0;  // start of the run of characters that go out as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        out_.append(text.substr(plain, i - plain));
        plain = i + 1;
        if (byte >= 0x20) {
            out_.push_back('\\');
            out_.push_back(static_cast<char>(byte));
        } else {
            out_.append("\\u00", 4);
            out_.push_back(kHex[byte >> 4]);
            out_.push_back(kHex[byte & 0xF]);
        }
    }
    out_.append(text.substr(plain));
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

void JsonWriter::null() {
    separate();
    out_.append("null");
}
