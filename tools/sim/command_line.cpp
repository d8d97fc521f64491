#include "sim/command_line.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace sim {

namespace {

// A month of epochs is more than any test or benchmark needs; the cap catches typing errors.
constexpr int64_t kMaxEpochs = 31LL * 86400;
// --epochs may ask for bigger streams (a million sentences is about 170 000 epochs).
constexpr int64_t kMaxStreamEpochs = 100000000;

bool parseInteger(std::string_view text, uint64_t& value) {
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseCount(std::string_view text, int64_t limit, int64_t& value) {
    uint64_t parsed = 0;
    if (!parseInteger(text, parsed) || parsed == 0 || parsed > static_cast<uint64_t>(limit)) {
        return false;
    }
    value = static_cast<int64_t>(parsed);
    return true;
}

// YYYY-MM-DDTHH:MM:SSZ; whether the date exists is checked by validateOptions.
bool parseStart(std::string_view text, DateTime& start) {
    static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != kShape.size()) {
        return false;
    }
    for (size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) {
            return false;
        }
    }
    const auto number = [&](size_t at, size_t length) {
        uint16_t value = 0;
        for (size_t i = at; i < at + length; ++i) {
            value = static_cast<uint16_t>(value * 10 + (text[i] - '0'));
        }
        return value;
    };
    start = DateTime{};
    start.year = number(0, 4);
    start.month = number(5, 2);
    start.day = number(8, 2);
    start.hour = number(11, 2);
    start.minute = number(14, 2);
    start.second = number(17, 2);
    return true;
}

}  // namespace

const char* usageText() {
    return "Usage: ondivar-sim [options]\n"
           "Writes the NMEA 0183 sentences of a simulated GPS receiver on a drive:\n"
           "$GPRMC, $GPGGA, $GPGSA and $GPGSV once a simulated second.\n"
           "\n"
           "  --route london|FILE  the built-in drive through London (default), or a CSV\n"
           "                       file of lat,lon,speed_mph,stop_seconds[,altitude_m]\n"
           "                       lines; speed is for the leg that starts at the point\n"
           "  --duration SECONDS   stop after this many seconds, driving on (round again or\n"
           "                       back) when the route is shorter\n"
           "  --epochs N           the same, counted in epochs (one a second), for big streams\n"
           "  --start TIME         UTC time of the first epoch, YYYY-MM-DDTHH:MM:SSZ\n"
           "                       (default 2026-06-12T08:30:00Z)\n"
           "  --seed N             varies the satellites and the noise (default 1)\n"
           "  --realtime           one epoch a second instead of as fast as possible\n"
           "  --pty                open a pseudo-terminal, print its device path and write\n"
           "                       to it in real time\n"
           "  --loop               keep driving when the route ends, until stopped\n"
           "  -o, --output FILE    write to FILE instead of standard output\n"
           "  -h, --help           show this help\n"
           "  --version            print the version and exit\n"
           "\n"
           "Exit status: 0 done, 1 input or output failed, 2 bad options or route.\n";
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine,
                      std::string& error) {
    CommandLine parsed;
    bool durationGiven = false;
    bool epochsGiven = false;
    bool outputGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        std::string_view value;
        bool inlineValue = false;
        if (argument.starts_with("--")) {
            const auto equals = argument.find('=');
            if (equals != std::string_view::npos) {
                value = argument.substr(equals + 1);
                argument = argument.substr(0, equals);
                inlineValue = true;
            }
        }
        const auto takeValue = [&]() -> bool {
            if (inlineValue) {
                return true;
            }
            if (i + 1 >= argc) {
                error = std::string(argument) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        const auto flag = [&]() -> bool {
            if (inlineValue) {
                error = std::string(argument) + " takes no value";
                return false;
            }
            return true;
        };

        if (argument == "-h" || argument == "--help") {
            if (!flag()) {
                return false;
            }
            parsed.help = true;
        } else if (argument == "--version") {
            if (!flag()) {
                return false;
            }
            parsed.version = true;
        } else if (argument == "--route") {
            if (!takeValue()) {
                return false;
            }
            if (value.empty()) {
                error = "--route needs \"london\" or a file name";
                return false;
            }
            parsed.route = value;
        } else if (argument == "--duration" || argument == "--epochs") {
            if (!takeValue()) {
                return false;
            }
            const bool epochs = argument == "--epochs";
            if (!parseCount(value, epochs ? kMaxStreamEpochs : kMaxEpochs,
                            parsed.simulation.epochs)) {
                error = std::string(argument) + " needs a whole number from 1 to " +
                        std::to_string(epochs ? kMaxStreamEpochs : kMaxEpochs) + ", not \"" +
                        std::string(value) + "\"";
                return false;
            }
            (epochs ? epochsGiven : durationGiven) = true;
        } else if (argument == "--start") {
            if (!takeValue()) {
                return false;
            }
            if (!parseStart(value, parsed.simulation.start)) {
                error = "--start needs YYYY-MM-DDTHH:MM:SSZ, not \"" + std::string(value) + "\"";
                return false;
            }
        } else if (argument == "--seed") {
            if (!takeValue()) {
                return false;
            }
            if (!parseInteger(value, parsed.simulation.seed)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" +
                        std::string(value) + "\"";
                return false;
            }
        } else if (argument == "--realtime") {
            if (!flag()) {
                return false;
            }
            parsed.realtime = true;
        } else if (argument == "--pty") {
            if (!flag()) {
                return false;
            }
            parsed.pty = true;
        } else if (argument == "--loop") {
            if (!flag()) {
                return false;
            }
            parsed.simulation.loop = true;
        } else if (argument == "-o" || argument == "--output") {
            if (!takeValue()) {
                return false;
            }
            if (value.empty()) {
                error = std::string(argument) + " needs a file name";
                return false;
            }
            parsed.outputPath = value;
            outputGiven = true;
        } else {
            error = "unknown option \"" + std::string(argv[i]) + "\"";
            return false;
        }
    }
    if (durationGiven && epochsGiven) {
        error = "--duration and --epochs both set the length; give one";
        return false;
    }
    if (parsed.pty && outputGiven) {
        error = "--pty and --output both choose where to write; give one";
        return false;
    }
    if (!parsed.help && !parsed.version) {
        // The route is read later; check the rest with the default route in its place.
        std::string problem;
        if (!validateOptions(parsed.simulation, problem)) {
            error = "--start: " + problem;
            return false;
        }
    }
    commandLine = std::move(parsed);
    return true;
}

int loadRoute(CommandLine& commandLine, std::string& error) {
    if (commandLine.route == "london") {
        commandLine.simulation.route = londonRoute();
        return kExitOk;
    }
    std::ifstream file(commandLine.route, std::ios::binary);
    if (!file) {
        error = "cannot read route file " + commandLine.route + ": " + std::strerror(errno);
        return kExitIoError;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = "cannot read route file " + commandLine.route;
        return kExitIoError;
    }
    std::string problem;
    if (!parseRouteCsv(text.str(), commandLine.simulation.route, problem)) {
        error = commandLine.route + ": " + problem;
        return kExitBadOptions;
    }
    return kExitOk;
}

}  // namespace sim
