#pragma once
// The fuzzer's input as a serial line that has nothing more to give once it is read.
#include <cstddef>
#include <cstdint>

#include "platform/serial_port.h"

class BytesPort : public SerialPort {
  public:
    BytesPort(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool finished() const { return next_ == size_; }
    bool readByte(uint8_t& byte) override {
        if (next_ == size_) {
            byte = 0;
            return false;
        }
        byte = data_[next_++];
        return true;
    }

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};
