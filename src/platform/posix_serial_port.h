#pragma once
// A serial line on Linux: a device path opened with termios as a raw 8N1 line without
// flow control, whose reads of one byte wait at most about one second.
#include <memory>
#include <string>

#include "platform/serial_port.h"

class PosixSerialPort : public SerialPort {
public:
    ~PosixSerialPort() override;
    bool readByte(uint8_t& byte) override;
    // The device has gone (unplugged, or the far end of a pseudo-terminal closed).
    bool hungUp() const { return hungUp_; }

private:
    friend std::unique_ptr<PosixSerialPort> openSerialDevice(const std::string&, int, bool,
                                                             std::string&);
    explicit PosixSerialPort(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
    bool hungUp_ = false;
};

// Opens `path` for reading and writing, without sharing, at `bitsPerSecond`, with DTR
// raised when `raiseDtr` and dropped otherwise, RTS dropped. On failure returns null and
// says why in `error`.
std::unique_ptr<PosixSerialPort> openSerialDevice(const std::string& path, int bitsPerSecond,
                                                  bool raiseDtr, std::string& error);

// True when `bitsPerSecond` is a rate the line can be set to.
bool isSupportedBitRate(int bitsPerSecond);
