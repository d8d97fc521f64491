#pragma once
// A byte source that plays a script: bytes, and empty reads where the script says so.
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/serial_port.h"

class ScriptedPort : public SerialPort {
  public:
    // Bytes that arrive without a pause.
    ScriptedPort& bytes(std::string_view text) {
        for (const char c : text) {
            script_.push_back(static_cast<uint8_t>(c));
        }
        return *this;
    }
    // One read that times out.
    ScriptedPort& silence(int reads = 1) {
        for (int i = 0; i < reads; ++i) {
            script_.push_back(std::nullopt);
        }
        return *this;
    }
    bool readByte(uint8_t& byte) override {
        byte = 0;
        if (script_.empty()) {
            return false;
        }
        const std::optional<uint8_t> next = script_.front();
        script_.pop_front();
        if (!next) {
            return false;
        }
        byte = *next;
        return true;
    }
    bool finished() const { return script_.empty(); }

  private:
    std::deque<std::optional<uint8_t>> script_;
};
