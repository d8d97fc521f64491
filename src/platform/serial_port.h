#pragma once
// The byte source of the NMEA reader: an open serial line (or a test double).
#include <cstdint>

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // One byte from the line; waits at most about one second. False on time-out, error or
    // a closed line, with `byte` set to 0.
    virtual bool readByte(uint8_t& byte) = 0;
};
