#pragma once
// A pipe or a terminal as the reader's byte source: each read takes what has
// arrived, however little, so that a sentence is handled as soon as its line end is
// there, not once a buffer has filled. A read fails at the end of the input, on an
// error, or once `stop` is set (SIGINT).
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/serial_port.h"

class StreamByteSource final : public SerialPort {
  public:
    StreamByteSource(int fd, const std::atomic<bool>& stop)
        : fd_(fd), stop_(stop), buffer_(1 << 16) {}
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
    int fd_;
    const std::atomic<bool>& stop_;
    std::vector<unsigned char> buffer_;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    bool failed_ = false;
};
