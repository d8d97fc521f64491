#include "ondivar_nmea/nmea_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <string_view>

#include "cameras/camera_loader.h"
#include "cameras/camera_records.h"
#include "gps/reader.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "nav/units.h"
#include "ondivar_nmea/camera_report.h"
#include "ondivar_nmea/file_byte_source.h"
#include "ondivar_nmea/fix_report.h"
#include "ondivar_nmea/journey_summary.h"
#include "ondivar_nmea/log_option.h"
#include "ondivar_nmea/stream_byte_source.h"
#include "platform/network_port.h"
#include "platform/posix_serial_port.h"
#include "platform/registry.h"
#include "platform/registry_path.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "settings/settings_table.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitInput = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: ondivar-nmea [OPTION]... INPUT\n"
    "Reads NMEA 0183 sentences from INPUT, a file, \"-\" for standard input, a serial\n"
    "device such as /dev/ttyUSB0, gpsd (gpsd://localhost:2947), a TCP NMEA server\n"
    "(tcp://192.168.1.20:10110) or UDP datagrams sent to this machine (udp://:10110),\n"
    "through Ondivar's reader, and after every RMC sentence\n"
    "prints one line holding a JSON object: every field of the live fix under its name,\n"
    "and under \"trip\" the trip counters.\n"
    "\n"
    "  --config FILE     load the settings from the registry file FILE (the program's\n"
    "                    own, e.g. ~/.config/ondivar/registry.reg); FILE is only read,\n"
    "                    and refused unless it is a registry file\n"
    "  --set NAME=VALUE  set a setting by its value name before reading, for example\n"
    "                    --set Units=2 (mph), --set ShowSpeedDecimal=0,\n"
    "                    --set MovementTolerance=5, --set DateFormat=2, --set Baud=9600;\n"
    "                    may be given many times; a value outside the setting's range\n"
    "                    (the choices of its setup dialog) is refused\n"
    "  --cameras FILE    load the camera database FILE and run one camera watch cycle\n"
    "                    after every RMC sentence, as the program does once a second;\n"
    "                    each line gains a \"camera\" object (the camera ahead or null,\n"
    "                    nearbyCount, the warning flags, the warnings raised by that\n"
    "                    cycle, SelectedLimit) and --summary lists the warnings raised.\n"
    "                    The watch follows DetectAngle, DetectDistance1, DetectDistance2,\n"
    "                    UsePOISpeed, UsePOISpeedTemp, Mute, SpeedLimit0 to SpeedLimit5\n"
    "                    and SelectedLimit, which --set can give\n"
    "  --summary         print a summary of the journey at the end instead of the lines\n"
    "  --log FILE        also write the interval log that Ondivar would write into FILE,\n"
    "                    counting one second per RMC sentence: CSV, or KML or GPX when\n"
    "                    FILE ends in .kml or .gpx; records are appended to an existing\n"
    "                    log; \"UpdateInterval\", \"MovementTolerance\" and the column\n"
    "                    settings (\"Position_DEC\", \"LOC\", ...) come from --config and\n"
    "                    --set; the start values log nothing (UpdateInterval=0), so\n"
    "                    give e.g. --set UpdateInterval=1 --set Position_DEC=1\n"
    "  --list-settings   print every setting name with its value and exit\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Without --config the settings start from the program's start values; --set\n"
    "options apply after --config. The TZ environment variable chooses the time zone\n"
    "of the local times. A serial device is read at the \"Baud\" bit rate until it\n"
    "hangs up or the program is interrupted; gpsd and a TCP server until they close the\n"
    "connection, a UDP port until the program is interrupted. A pipe or a terminal is read as its\n"
    "sentences arrive, each line printed at once, until it ends or the program is\n"
    "interrupted; --summary is printed then.\n"
    "\n"
    "Exit status: 0 when the input was read to its end, 1 when the input or the\n"
    "configuration cannot be read, "
    "2 for a bad option or a --config FILE that is not a registry file.\n";

struct ToolOptions {
    std::string config;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string input;
    std::string cameras;
    std::string logFile;
    bool summary = false;
    bool listSettings = false;
    bool help = false;
    bool version = false;
};

std::atomic<bool> interrupted{false};

// The camera watch's log while --cameras is in force, else null.
CameraWatchLog* watchedCameras = nullptr;

extern "C" void onInterrupt(int) {
    interrupted = true;
}

bool parseArguments(const std::vector<std::string>& arguments, ToolOptions& options,
                    std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--summary") {
            options.summary = true;
        } else if (argument == "--list-settings") {
            options.listSettings = true;
        } else if (argument == "--config" || argument.starts_with("--config=")) {
            if (argument == "--config") {
                if (++i == arguments.size()) {
                    error = "--config needs a FILE";
                    return false;
                }
                options.config = arguments[i];
            } else {
                options.config = argument.substr(9);
            }
            if (options.config.empty()) {
                error = "--config needs a FILE";
                return false;
            }
        } else if (argument == "--cameras" || argument.starts_with("--cameras=")) {
            if (argument == "--cameras") {
                if (++i == arguments.size()) {
                    error = "--cameras needs a FILE";
                    return false;
                }
                options.cameras = arguments[i];
            } else {
                options.cameras = argument.substr(10);
            }
            if (options.cameras.empty()) {
                error = "--cameras needs a FILE";
                return false;
            }
        } else if (argument == "--log" || argument.starts_with("--log=")) {
            options.logFile = argument == "--log" ? (++i < arguments.size() ? arguments[i] : "")
                                                  : argument.substr(6);
            if (options.logFile.empty()) {
                error = "--log needs a FILE";
                return false;
            }
        } else if (argument == "--set" || argument.starts_with("--set=")) {
            std::string assignment;
            if (argument == "--set") {
                if (++i == arguments.size()) {
                    error = "--set needs NAME=VALUE";
                    return false;
                }
                assignment = arguments[i];
            } else {
                assignment = argument.substr(6);
            }
            const std::size_t equals = assignment.find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "--set needs NAME=VALUE, not \"" + assignment + "\"";
                return false;
            }
            options.settings.emplace_back(assignment.substr(0, equals),
                                          assignment.substr(equals + 1));
        } else if (argument.size() > 1 && argument[0] == '-') {
            error = "unknown option \"" + argument + "\"";
            return false;
        } else if (!options.input.empty()) {
            error = "only one INPUT may be given";
            return false;
        } else {
            options.input = argument;
        }
    }
    if (options.input.empty() && !options.help && !options.version && !options.listSettings) {
        error = "no INPUT given";
        return false;
    }
    return true;
}

class ReportWriter {
  public:
    ReportWriter(std::FILE* out, bool summary, bool flushEachLine)
        : out_(out), summary_(summary), flushEachLine_(flushEachLine) {}

    // `blank`: the line held nothing but its line end (the LF after a CR makes one).
    void afterLine(SentenceKind kind, bool blank = false) {
        if (!blank) {
            counts_.count(kind);
        }
        if (kind != SentenceKind::Rmc) {
            return;
        }
        if (watchedCameras != nullptr) {
            runReportedCameraCycle(*watchedCameras);
        }
        toolLogTick();
        if (summary_) {
            return;
        }
        line_.clear();
        appendFixReport(line_);
        if (watchedCameras != nullptr) {
            line_.pop_back();  // the report's closing brace, back after the camera
            appendCameraMember(line_, *watchedCameras);
            line_.push_back('}');
        }
        line_.push_back('\n');
        std::fwrite(line_.data(), 1, line_.size(), out_);
        if (flushEachLine_) {
            std::fflush(out_);
        }
    }

    void finish() {
        if (summary_) {
            std::string text = journeySummary(counts_);
            if (watchedCameras != nullptr) {
                text += cameraWarningsSummary(*watchedCameras);
            }
            std::fwrite(text.data(), 1, text.size(), out_);
        }
        std::fflush(out_);
    }

  private:
    std::FILE* out_;
    bool summary_;
    bool flushEachLine_;
    std::string line_;
    SentenceCounts counts_;
};

// Hands every line of `source` to the reader's dispatch as if it came from the port,
// without the pauses a silent port would cause.
template <typename Source>
void dispatchAllLines(Source& source, ReportWriter& report) {
    NmeaLine line;
    while (readNmeaLine(source, line)) {
        // A line that did not fit was a line of its own, though nothing of it is left.
        report.afterLine(dispatchLine(line.text()), line.length <= 2 && !line.tooLong);
        countLineWithoutFreshData();
    }
}

// Every line of `source`, then the report's end; a read error is said at the end.
template <typename Source>
int readAll(Source& source, const std::string& name, ReportWriter& report, std::FILE* err) {
    dispatchAllLines(source, report);
    report.finish();
    if (source.failed()) {
        std::fprintf(err, "ondivar-nmea: %s: read error\n", name.c_str());
        return kExitInput;
    }
    return kExitOk;
}

int readFile(std::FILE* file, const std::string& name, ReportWriter& report, std::FILE* err) {
    FileByteSource source(file);
    return readAll(source, name, report, err);
}

// SIGINT and SIGTERM end the reading of a live input in good order, so that the summary
// is still printed.
class InterruptCatcher {
  public:
    InterruptCatcher() {
        interrupted = false;
        std::signal(SIGINT, onInterrupt);
        std::signal(SIGTERM, onInterrupt);
    }
    ~InterruptCatcher() {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;
};

// A pipe or a terminal: every line is handled as soon as it has arrived.
int readStream(int fd, const std::string& name, ReportWriter& report, std::FILE* err) {
    const InterruptCatcher catcher;
    StreamByteSource source(fd, interrupted);
    return readAll(source, name, report, err);
}

// A serial device or a network source, read through the reader's own passes until it
// hangs up (a UDP listener never does) or the program is interrupted.
template <typename Port>
int readLive(std::unique_ptr<Port> port, const std::string& error, ReportWriter& report,
             std::FILE* err) {
    if (!port) {
        std::fprintf(err, "ondivar-nmea: %s\n", error.c_str());
        return kExitInput;
    }
    {
        const InterruptCatcher catcher;
        fixState.connected = true;
        while (!interrupted && !port->hungUp()) {
            report.afterLine(nmeaReaderPass(*port));
        }
        fixState.connected = false;
    }
    report.finish();
    return kExitOk;
}

int readDevice(const std::string& path, ReportWriter& report, std::FILE* err) {
    std::string error;
    auto port = openSerialDevice(path, settings.Baud, isSet(settings.EnableDTR), error);
    return readLive(std::move(port), error, report, err);
}

int readNetwork(const std::string& name, ReportWriter& report, std::FILE* err) {
    std::string error;
    auto port = openNetworkSource(name, error);
    return readLive(std::move(port), error, report, err);
}

void listSettings(std::FILE* out) {
    for (const SettingField& field : settingFields()) {
        std::string value;
        switch (field.kind) {
            case SettingKind::Integer:
                value = std::to_string(field.integer->load());
                break;
            case SettingKind::Flag:
                value = std::to_string(field.flag->load());
                break;
            case SettingKind::Float:
                value = std::to_string(field.real->load());
                break;
            case SettingKind::String:
                value = "\"" + settingText(field) + "\"";
                break;
            case SettingKind::Step:
                break;
        }
        std::fprintf(out, "%.*s=%s\n", static_cast<int>(field.name.size()), field.name.data(),
                     value.c_str());
    }
}

// The settings of a registry file, read as the program reads them at start-up but
// without writing anything back: the file may be someone's live configuration.
int loadConfig(const std::string& path, std::FILE* err) {
    std::string refusal;
    if (const int status = checkSettingsPath(path, refusal); status != kExitOk) {
        std::fprintf(err, "ondivar-nmea: %s\n", refusal.c_str());
        return status;
    }
    // Non-blocking, in case the path became a FIFO since it was checked.
    const int probe = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (probe < 0) {
        std::fprintf(err, "ondivar-nmea: %s: %s\n", path.c_str(), std::strerror(errno));
        return kExitInput;
    }
    close(probe);
    setRegistryPath(path);
    setRegistryReadOnly(true);
    loadAllSettings();
    return kExitOk;
}

int applySettings(const ToolOptions& options, std::FILE* err) {
    initSettings();
    initFixState(dateOrder());
    {
        std::lock_guard lock(tripCountersMutex);
        tripCounters = TripCounters{};
    }
    if (!options.config.empty()) {
        if (const int status = loadConfig(options.config, err); status != kExitOk) {
            return status;
        }
    }
    for (const auto& [name, value] : options.settings) {
        std::string error;
        if (!assignSetting(name, value, error) || !settingInRange(name, value, error)) {
            std::fprintf(err, "ondivar-nmea: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    refreshUnitLabels(unitSystem(), elevationUnit());
    return kExitOk;
}

// The camera database, read without the program's load cache: the tool writes no
// settings. A file that cannot be used ends the run, since the check is what was asked.
int loadCameras(const std::string& path, std::FILE* err) {
    resetCameraRecords();
    std::string problem;
    if (!readCameraDatabase(path, std::nullopt, problem)) {
        std::fprintf(err, "ondivar-nmea: %s: %s\n", path.c_str(), problem.c_str());
        return kExitInput;
    }
    if (!problem.empty()) {
        std::fprintf(err, "ondivar-nmea: %s: %s\n", path.c_str(), problem.c_str());
    }
    cameraDatabaseLoaded = true;
    return kExitOk;
}

// Standard input redirected from a file is read like the file; a pipe or a terminal is
// read as its lines arrive.
int readStandardInput(bool summary, std::FILE* out, std::FILE* err) {
    const std::string name = "standard input";
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
        ReportWriter report(out, summary, false);
        return readFile(stdin, name, report, err);
    }
    ReportWriter report(out, summary, true);
    return readStream(STDIN_FILENO, name, report, err);
}

int readNamedStream(const std::string& path, bool summary, std::FILE* out, std::FILE* err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(err, "ondivar-nmea: %s: %s\n", path.c_str(), std::strerror(errno));
        return kExitInput;
    }
    ReportWriter report(out, summary, true);
    const int status = readStream(fd, path, report, err);
    ::close(fd);
    return status;
}

// Reads the input that the options name, printing as it goes.
int readInput(const ToolOptions& options, std::FILE* out, std::FILE* err) {
    if (options.input == "-") {
        return readStandardInput(options.summary, out, err);
    }
    if (isNetworkSourceName(options.input)) {
        ReportWriter report(out, options.summary, true);
        return readNetwork(options.input, report, err);
    }
    struct stat status {};
    if (stat(options.input.c_str(), &status) != 0) {
        std::fprintf(err, "ondivar-nmea: %s: %s\n", options.input.c_str(), std::strerror(errno));
        return kExitInput;
    }
    if (S_ISCHR(status.st_mode)) {
        ReportWriter report(out, options.summary, true);
        return readDevice(options.input, report, err);
    }
    if (S_ISDIR(status.st_mode)) {
        std::fprintf(err, "ondivar-nmea: %s: is a folder, not a file\n", options.input.c_str());
        return kExitInput;
    }
    if (S_ISFIFO(status.st_mode)) {
        return readNamedStream(options.input, options.summary, out, err);
    }
    std::FILE* file = std::fopen(options.input.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(err, "ondivar-nmea: %s: %s\n", options.input.c_str(), std::strerror(errno));
        return kExitInput;
    }
    ReportWriter report(out, options.summary, false);
    const int status_code = readFile(file, options.input, report, err);
    std::fclose(file);
    return status_code;
}

}  // namespace

int runNmeaTool(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    ToolOptions options;
    std::string error;
    if (!parseArguments(arguments, options, error)) {
        std::fprintf(err, "ondivar-nmea: %s (see ondivar-nmea --help)\n", error.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, out);
        return kExitOk;
    }
    if (options.version) {
        std::fputs("ondivar-nmea " ONDIVAR_VERSION "\n", out);
        return kExitOk;
    }
    if (const int status = applySettings(options, err); status != kExitOk) {
        return status;
    }
    if (options.listSettings) {
        listSettings(out);
        return kExitOk;
    }
    CameraWatchLog cameraLog;
    watchedCameras = nullptr;
    if (!options.cameras.empty()) {
        if (const int status = loadCameras(options.cameras, err); status != kExitOk) {
            return status;
        }
        watchedCameras = &cameraLog;
    }
    if (!options.logFile.empty()) {
        startToolLog(options.logFile, err);
    }
    const int status = readInput(options, out, err);
    watchedCameras = nullptr;
    return status;
}
