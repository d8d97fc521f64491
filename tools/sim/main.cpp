// ondivar-sim: writes the NMEA sentences of a simulated drive, for trying the program
// without a receiver and for making test input.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "sim/command_line.h"
#include "sim/output.h"

namespace {

int fail(int code, const std::string& message) {
    // A bad option is one line that names it, with the way to the help.
    const char* const help = code == sim::kExitBadOptions ? " (see ondivar-sim --help)" : "";
    std::fprintf(stderr, "ondivar-sim: %s%s\n", message.c_str(), help);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    sim::CommandLine commandLine;
    std::string error;
    if (!sim::parseCommandLine(argc, argv, commandLine, error)) {
        return fail(sim::kExitBadOptions, error);
    }
    if (commandLine.help) {
        std::fputs(sim::usageText(), stdout);
        return sim::kExitOk;
    }
    if (commandLine.version) {
        std::fputs("ondivar-sim " ONDIVAR_VERSION "\n", stdout);
        return sim::kExitOk;
    }
    const int loaded = sim::loadRoute(commandLine, error);
    if (loaded != sim::kExitOk) {
        return fail(loaded, error);
    }
    sim::Simulator simulator(commandLine.simulation);

    if (commandLine.pty) {
        return sim::writeToPseudoTerminal(simulator, error) ? sim::kExitOk
                                                            : fail(sim::kExitIoError, error);
    }
    int fd = STDOUT_FILENO;
    if (!commandLine.outputPath.empty()) {
        fd = open(commandLine.outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return fail(sim::kExitIoError,
                        "cannot write " + commandLine.outputPath + ": " + std::strerror(errno));
        }
    }
    bool ok = sim::writeToDescriptor(simulator, fd, commandLine.realtime, error);
    if (fd != STDOUT_FILENO && close(fd) != 0 && ok) {
        ok = false;
        error = std::string("closing the output failed: ") + std::strerror(errno);
    }
    return ok ? sim::kExitOk : fail(sim::kExitIoError, error);
}
