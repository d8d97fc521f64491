#pragma once
// A serial line on Linux: a device path opened with termios as a raw 8N1 line without
// flow control, whose reads of one byte wait at most about one second.
#include <memory>
#include <string>
#include <utility>

#include "platform/serial_port.h"

class PosixSerialPort;

// The three steps of opening a line, each with its own failure, for callers that report
// them apart (the connect sequence). On failure each says why in `error`.

// Opens `path` for reading and writing, without sharing. Null when the device does not
// exist, is held by another program or is not a terminal line.
std::unique_ptr<PosixSerialPort> openSerialLine(const std::string& path, std::string& error);
// Raw 8N1 at `bitsPerSecond`, no flow control, DTR raised when `raiseDtr` and dropped
// otherwise, RTS dropped; what arrived before is discarded. False when the driver refuses
// the configuration or does not take the bit rate.
bool configureSerialLine(PosixSerialPort& port, int bitsPerSecond, bool raiseDtr,
                         std::string& error);
// Reads of one byte wait at most about one second. False when the driver refuses.
bool setSerialLineTimeouts(PosixSerialPort& port, std::string& error);

class PosixSerialPort : public SerialPort {
  public:
    // Discards what is pending in either direction and closes the line.
    ~PosixSerialPort() override;
    bool readByte(uint8_t& byte) override;
    void cancelWait() override;
    // The device has gone (unplugged, or the far end of a pseudo-terminal closed).
    bool hungUp() const { return hungUp_; }

  private:
    friend std::unique_ptr<PosixSerialPort> openSerialLine(const std::string&, std::string&);
    friend bool configureSerialLine(PosixSerialPort&, int, bool, std::string&);
    friend bool setSerialLineTimeouts(PosixSerialPort&, std::string&);
    PosixSerialPort(int descriptor, std::string path);
    bool fillBuffer();
    // Waits at most a read time-out for the line (or, with `line` false, for nothing but
    // a cancel); false on a cancel.
    bool waitForLine(bool line, short& lineEvents);
    int descriptor_;
    int cancelDescriptor_;  // an eventfd that cancelWait makes readable for good
    std::string path_;
    bool hungUp_ = false;
    // Bytes that arrived together are read with one system call and handed out one at a
    // time: a call per byte costs more than the rest of the reading.
    uint8_t buffer_[256] = {};
    std::size_t bufferNext_ = 0;
    std::size_t bufferFilled_ = 0;
};

// The three steps in one: opens `path` for reading and writing, without sharing, at
// `bitsPerSecond`, with DTR raised when `raiseDtr` and dropped otherwise, RTS dropped. On
// failure returns null and says why in `error`.
std::unique_ptr<PosixSerialPort> openSerialDevice(const std::string& path, int bitsPerSecond,
                                                  bool raiseDtr, std::string& error);

// True when `bitsPerSecond` is a rate the line can be set to.
bool isSupportedBitRate(int bitsPerSecond);

// How long one wait of a read lasts: about a second, which the reader's timings count on.
// A test that must hold the reader in a read until it acts gives -1 (no end) and puts
// kSerialReadTimeoutMs back after. Taken at the start of each wait.
constexpr int kSerialReadTimeoutMs = 1000;
void setSerialReadTimeout(int milliseconds);
