#pragma once
// A small writer of one JSON value into a string, for report lines that must be cheap
// to make (one per RMC sentence): no tree is built, nothing but the text is allocated.
#include <cstdint>
#include <string>
#include <string_view>

class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(double number);
    void value(int64_t number);
    void value(int32_t number) { value(static_cast<int64_t>(number)); }
    void value(uint16_t number) { value(static_cast<int64_t>(number)); }
    void value(bool flag);
    void null();

    template <typename T>
    void member(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

  private:
    void separate();
    std::string& out_;
    bool needComma_ = false;
};
