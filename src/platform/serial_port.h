#pragma once
// The byte source of the NMEA reader: an open serial line (or a test double).
#include <cstdint>

class SerialPort {
  public:
    virtual ~SerialPort() = default;
    // One byte from the line; waits at most about one second. False on time-out, error or
    // a closed line, with `byte` set to 0.
    virtual bool readByte(uint8_t& byte) = 0;
    // From another thread: the read in progress, and every later one, returns false at
    // once, so a disconnect never waits for a read to time out. A source that never waits
    // has nothing to cut short.
    virtual void cancelWait() {}
};
