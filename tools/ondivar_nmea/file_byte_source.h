#pragma once
// A file or standard input as the reader's byte source: a read fails only at the end.
#include <cstdio>
#include <vector>

#include "platform/serial_port.h"

class FileByteSource final : public SerialPort {
  public:
    explicit FileByteSource(std::FILE* file) : file_(file), buffer_(1 << 16) {}
    bool readByte(uint8_t& byte) override {
        if (next_ == filled_ && !refill()) {
            byte = 0;
            return false;
        }
        byte = buffer_[next_++];
        return true;
    }
    bool failed() const { return failed_; }

  private:
    bool refill();
    std::FILE* file_;
    std::vector<unsigned char> buffer_;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool failed_ = false;
};
