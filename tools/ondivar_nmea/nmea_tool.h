#pragma once
// ondivar-nmea: NMEA from a file, standard input or a serial device through the
// program's own reader, with one JSON line of the live fix and trip after every RMC.
#include <cstdio>
#include <string>
#include <vector>

// Runs the tool with `arguments` (without the program name); returns the exit status.
int runNmeaTool(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
