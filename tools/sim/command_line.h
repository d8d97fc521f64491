#pragma once
// The options of ondivar-sim, parsed apart from running so that they can be checked alone.
#include <string>

#include "sim/simulator.h"

namespace sim {

struct CommandLine {
    SimOptions simulation;
    std::string route = "london";  // "london" or a CSV file
    std::string outputPath;        // empty: standard output
    bool realtime = false;
    bool pty = false;
    bool help = false;
    bool version = false;
};

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitIoError = 1;
constexpr int kExitBadOptions = 2;

// Parses argv[1..]; the route is only named here, loadRoute reads it. False with `error`
// set on an unknown option, a missing or malformed value or a contradiction.
bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine,
                      std::string& error);

// Fills commandLine.simulation.route from commandLine.route. Returns kExitOk, kExitIoError
// when the file cannot be read or kExitBadOptions when its content is not a route, with
// `error` set.
int loadRoute(CommandLine& commandLine, std::string& error);

const char* usageText();

}  // namespace sim
