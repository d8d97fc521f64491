#pragma once
// Where the sentences go: a file descriptor (standard output or a file), as fast as
// possible or one epoch a second, or a pseudo-terminal that a reader opens like a serial
// port.
#include <string>

#include "sim/simulator.h"

namespace sim {

// Writes every epoch to `fd`. False with `error` set when a write fails.
bool writeToDescriptor(Simulator& simulator, int fd, bool realtime, std::string& error);

// Opens a pseudo-terminal in raw mode, prints its device path on standard output and
// writes one epoch a second to it, as a receiver on a serial line would. While no one
// reads, what the line cannot hold is dropped, so a reader that opens it late starts with
// fresh sentences. False with `error` set when the terminal cannot be set up.
bool writeToPseudoTerminal(Simulator& simulator, std::string& error);

}  // namespace sim
