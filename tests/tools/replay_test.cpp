// Recorded receiver logs replayed through ondivar-nmea and compared with reviewed dumps of
// the whole fix and trip, the way GPS daemons keep years of receivers working: once
// through a pseudo-terminal, as a receiver on a serial line, and once read as a file.
// ONDIVAR_REWRITE_EXPECTED=1 writes the dumps instead of comparing; tests/data/README.md
// says how to review them.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/nmea_text.h"
#include "support/patience.h"
#include "support/run_program.h"

extern char** environ;

namespace {

// Keeps the program's own order of the fields, so that a dump reads like its output.
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// The tool pauses 500 ms after every line read before the first recognised sentence,
// and the logs open with up to 19 such lines; then it hangs up in about 1.5 s.
constexpr auto kReplayLimit = std::chrono::seconds(60);
constexpr auto kHangUpLimit = std::chrono::seconds(20);

struct LogRow {
    const char* legend;
    const char* log;  // in tests/data/nmea/
};

const LogRow kLogs[] = {
    {"no fix at first, then walking pace", "haicom-305N.log"},
    {"a standing fix, GSV less often", "bu353s4.log"},
    {"demonstration mode, one sentence cut off", "garmin-geko201.log"},
    {"a stationary fix after a vendor banner", "blumax-gps009.log"},
    {"GN talker of a multi-system receiver, CR LF line ends", "bu353-glonass.log"},
};

bool rewriting() {
    const char* value = std::getenv("ONDIVAR_REWRITE_EXPECTED");
    return value != nullptr && std::string(value) == "1";
}

std::string logPath(const LogRow& row) {
    return recordedLogPath(row.log);
}

std::string expectedPath(const std::string& name) {
    return sourcePath("tests/data/expected/" + name + ".jsonl");
}

std::string expectedPathFor(const LogRow& row) {
    return expectedPath(std::filesystem::path(row.log).stem().string());
}

// The RMC sentences of every talker the reader knows.
bool isRmcAt(const std::string& text, std::size_t i) {
    static const std::string kTalkers[] = {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "GI"};
    return text.compare(i, 1, "$") == 0 && text.compare(i + 3, 3, "RMC") == 0 &&
           std::any_of(std::begin(kTalkers), std::end(kTalkers), [&](const std::string& talker) {
               return text.compare(i + 1, 2, talker) == 0;
           });
}

// Where each epoch of `text` ends: just after the line end of each RMC sentence, as the
// tool cuts lines (at a carriage return or a line feed). The tool prints one report for
// each of these sentences.
std::vector<std::size_t> epochEnds(const std::string& text) {
    std::vector<std::size_t> ends;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lineStart && isRmcAt(text, i)) {
            std::size_t end = text.find_first_of("\r\n", i);
            end = end == std::string::npos ? text.size() : end + 1;
            if (end < text.size() && text[end - 1] == '\r' && text[end] == '\n') {
                ++end;
            }
            ends.push_back(end);
        }
        lineStart = text[i] == '\r' || text[i] == '\n';
    }
    return ends;
}

struct Replay {
    std::string failure;  // what went wrong with the run itself; empty when nothing did
    int exitStatus = -1;
    std::string out;
    std::string err;
};

struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    void reset() {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = -1;
    }
};

std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The environment of the test with the time zone set to UTC.
std::vector<std::string> utcEnvironment() {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TZ=", 3) != 0) {
            variables.emplace_back(*entry);
        }
    }
    variables.emplace_back("TZ=UTC");
    return variables;
}

// Appends what the child printed so far and counts its lines; false once it has closed
// its output.
bool drain(int pipe, std::string& out, int& lines) {
    char buffer[1 << 16];
    const ssize_t count = ::read(pipe, buffer, sizeof buffer);
    if (count > 0) {
        out.append(buffer, static_cast<std::size_t>(count));
        lines += static_cast<int>(std::count(buffer, buffer + count, '\n'));
        return true;
    }
    return count < 0 && (errno == EAGAIN || errno == EINTR);
}

// Follows the log: its report is the sign that the tool has taken every byte before it.
// An empty input queue is no such sign, since the terminal may still be moving bytes
// into it, and a log whose sentences print nothing (another talker) gives no other.
const std::string kEndMarker = "\r\n" + sentence("GPRMC,,V,,,,,,,,,,N");

// Drops the marker's report, the last line of `out`.
void dropLastLine(std::string& out) {
    if (out.empty()) {
        return;
    }
    const std::size_t previousEnd = out.find_last_of('\n', out.size() - 2);
    out.erase(previousEnd == std::string::npos ? 0 : previousEnd + 1);
}

// Runs `ondivar-nmea <slave>` and feeds it `log` and the end marker through the master
// side of a pseudo-terminal, an epoch at a time as a receiver sends them: the next epoch
// is written once the report of the last one is out, so the tool has taken every byte
// before it and the epoch (well under a kilobyte) goes into the line whole. A writer slow
// to come back costs at most a read that found nothing between two whole sentences,
// which only the line-timing fields show; a sentence is never cut in two by the clock.
// Waits until it has printed the marker's report, then hangs up.
//
// Every descriptor is opened close-on-exec: replays run side by side, and a master held
// by another replay's child would keep this line from hanging up.
Replay replayThroughPty(const std::string& log) {
    Replay replay;
    const std::string bytes = readWholeFile(log) + kEndMarker;
    const std::vector<std::size_t> ends = epochEnds(bytes);
    const int reportLines = static_cast<int>(ends.size());
    Descriptor master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    char slaveName[128] = {};
    if (master.fd < 0 || ::grantpt(master.fd) != 0 || ::unlockpt(master.fd) != 0 ||
        ::ptsname_r(master.fd, slaveName, sizeof slaveName) != 0) {
        replay.failure = systemError("cannot make a pseudo-terminal");
        return replay;
    }
    // Raw before the child opens it, so that nothing is echoed or translated; held open
    // so that the line keeps its settings, which the last close would reset.
    Descriptor slave(::open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC));
    termios raw{};
    if (slave.fd < 0 || ::tcgetattr(slave.fd, &raw) != 0) {
        replay.failure = systemError("cannot open the slave side");
        return replay;
    }
    ::cfmakeraw(&raw);
    // Packet mode reports on the master when the child flushes the line as it opens it;
    // bytes written before that flush would be thrown away.
    int packetMode = 1;
    if (::tcsetattr(slave.fd, TCSANOW, &raw) != 0 ||
        ::ioctl(master.fd, TIOCPKT, &packetMode) != 0 ||
        ::fcntl(master.fd, F_SETFL, O_NONBLOCK) != 0) {
        replay.failure = systemError("cannot set up the pseudo-terminal");
        return replay;
    }

    int outPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        replay.failure = systemError("pipe");
        return replay;
    }
    Descriptor outRead(outPipe[0]);
    Descriptor outWrite(outPipe[1]);
    char errPath[] = "/tmp/ondivar-replay-err-XXXXXX";
    Descriptor errFile(::mkostemp(errPath, O_CLOEXEC));
    if (errFile.fd < 0 || ::fcntl(outRead.fd, F_SETFL, O_NONBLOCK) != 0) {
        replay.failure = systemError("cannot collect the child's output");
        return replay;
    }
    ::unlink(errPath);

    const std::string program = buildPath("ondivar-nmea");
    std::vector<char*> arguments = {const_cast<char*>(program.c_str()), slaveName, nullptr};
    std::vector<std::string> environment = utcEnvironment();
    std::vector<char*> environmentPointers;
    for (std::string& variable : environment) {
        environmentPointers.push_back(variable.data());
    }
    environmentPointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFile.fd, 2);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments.data(),
                                      environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        replay.failure = "cannot start " + program + ": " + std::strerror(spawned);
        return replay;
    }
    outWrite.reset();

    const Clock::time_point deadline = Clock::now() + kReplayLimit;
    bool opened = false;
    bool outputOpen = true;
    bool done = false;
    std::size_t written = 0;
    int lines = 0;
    while (!done && outputOpen && replay.failure.empty() && Clock::now() < deadline) {
        if (opened && written == bytes.size() && lines >= reportLines) {
            done = true;
            break;
        }
        // Up to the end of the epoch whose report comes next.
        const std::size_t writable =
            lines < reportLines ? ends[static_cast<std::size_t>(lines)] : bytes.size();
        pollfd ready[2] = {{outRead.fd, POLLIN, 0},
                           {master.fd, static_cast<short>(opened ? POLLOUT : POLLIN), 0}};
        const bool masterWanted = !opened || written < writable;
        if (::poll(ready, masterWanted ? 2 : 1, kPollMs) < 0 && errno != EINTR) {
            replay.failure = systemError("poll");
        }
        if (ready[0].revents != 0) {
            outputOpen = drain(outRead.fd, replay.out, lines);
        }
        if (!masterWanted || ready[1].revents == 0) {
            continue;
        }
        if (!opened) {
            char packet[64];
            const ssize_t count = ::read(master.fd, packet, sizeof packet);
            opened = count > 0 && (packet[0] & TIOCPKT_FLUSHREAD) != 0;
            continue;
        }
        const ssize_t count = ::write(master.fd, bytes.data() + written, writable - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (errno != EAGAIN && errno != EINTR) {
            replay.failure = systemError("write to the master side");
        }
    }
    if (!done && replay.failure.empty()) {
        replay.failure = std::string(!outputOpen ? "the tool ended early" : "gave up waiting") +
                         ": device " + (opened ? "opened" : "never opened") + ", " +
                         std::to_string(written) + " of " + std::to_string(bytes.size()) +
                         " bytes written, " + std::to_string(lines) + " of " +
                         std::to_string(reportLines) + " lines printed";
    }

    // The receiver is unplugged: the tool sees the hang-up and ends by itself.
    master.reset();
    const Clock::time_point hangUpDeadline = Clock::now() + kHangUpLimit;
    while (outputOpen && Clock::now() < hangUpDeadline) {
        pollfd ready{outRead.fd, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) > 0) {
            outputOpen = drain(outRead.fd, replay.out, lines);
        }
    }
    if (outputOpen) {
        ::kill(child, SIGKILL);
        if (replay.failure.empty()) {
            replay.failure = "the tool did not end after the hang-up";
        }
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    replay.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done) {
        dropLastLine(replay.out);
    }
    ::lseek(errFile.fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t count; (count = ::read(errFile.fd, buffer, sizeof buffer)) > 0;) {
        replay.err.append(buffer, static_cast<std::size_t>(count));
    }
    return replay;
}

// "trip.tripDistance: expected 0.1, got 0.2", or empty when both are the same.
std::string firstDifference(const Json& expected, const Json& actual, const std::string& key) {
    const std::string prefix = key.empty() ? "" : key + ".";
    if (expected.is_object() && actual.is_object()) {
        for (const auto& [name, value] : expected.items()) {
            if (!actual.contains(name)) {
                return prefix + name + ": missing";
            }
            std::string difference = firstDifference(value, actual[name], prefix + name);
            if (!difference.empty()) {
                return difference;
            }
        }
        for (const auto& [name, value] : actual.items()) {
            if (!expected.contains(name)) {
                return prefix + name + ": not expected, got " + value.dump();
            }
        }
        return "";
    }
    if (expected.is_array() && actual.is_array() && expected.size() == actual.size()) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            std::string difference =
                firstDifference(expected[i], actual[i], key + "[" + std::to_string(i) + "]");
            if (!difference.empty()) {
                return difference;
            }
        }
        return "";
    }
    if (expected == actual) {
        return "";
    }
    return (key.empty() ? "the line" : key) + ": expected " + expected.dump() + ", got " +
           actual.dump();
}

void writeDump(const std::string& path, const std::vector<Json>& reports) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Through a new file and a rename: both tests may rewrite the same dump at once.
    const std::string temporary = path + ".new" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary);
        for (const Json& report : reports) {
            out << report.dump() << '\n';
        }
    }
    std::filesystem::rename(temporary, path);
    std::cout << "rewrote " << path << " (" << reports.size() << " lines) for review\n";
}

// On a live line the seen flags, freshness counters and no-data count follow the timing
// of the reads: a replay starved of the processor for a second meets an empty read that
// a file never shows. Through the pseudo-terminal they are left out of the comparison.
constexpr const char* kLineTimingFields[] = {"rmcSeen",      "ggaSeen",      "gsaSeen",
                                             "gsvSeen",      "rmcFreshness", "ggaFreshness",
                                             "gsaFreshness", "gsvFreshness", "noDataCount"};

Json withoutLineTiming(Json report) {
    for (const char* field : kLineTimingFields) {
        report.erase(field);
    }
    return report;
}

// Compares the tool's output with the expected dump, line by line as parsed JSON, exact.
// "connected" tells a device from a file by nature: it is checked against `connected`
// and left out of the dump, so that one dump serves both. `lastOnly` keeps the last line.
void compareWithDump(const std::string& output, const std::string& path, bool connected,
                     bool lastOnly) {
    std::vector<Json> reports;
    for (const std::string& line : splitLines(output)) {
        Json report = Json::parse(line, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << "not JSON: " << line.substr(0, 200);
        ASSERT_EQ(report.value("connected", !connected), connected)
            << "line " << reports.size() + 1 << ": connected";
        report.erase("connected");
        reports.push_back(std::move(report));
    }
    if (lastOnly && !reports.empty()) {
        reports.erase(reports.begin(), reports.end() - 1);
    }
    if (rewriting()) {
        writeDump(path, reports);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path))
        << "no expected dump " << path
        << "; write it with ONDIVAR_REWRITE_EXPECTED=1 and review it";
    const std::vector<std::string> expectedLines = splitLines(readWholeFile(path));
    const std::size_t common = std::min(expectedLines.size(), reports.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Json expected = Json::parse(expectedLines[i]);
        const std::string difference =
            connected
                ? firstDifference(withoutLineTiming(expected), withoutLineTiming(reports[i]), "")
                : firstDifference(expected, reports[i], "");
        ASSERT_EQ(difference, "") << path << " line " << i + 1;
    }
    EXPECT_EQ(reports.size(), expectedLines.size()) << "lines in " << path;
}

TEST(Replay, RecordedLogsThroughAPseudoTerminalGiveTheExpectedDumps) {
    // Side by side: each replay mostly waits on the tool's pauses.
    std::vector<std::future<Replay>> replays;
    for (const LogRow& row : kLogs) {
        const std::string path = logPath(row);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        replays.push_back(std::async(std::launch::async, replayThroughPty, path));
    }
    for (std::size_t i = 0; i < std::size(kLogs); ++i) {
        SCOPED_TRACE(kLogs[i].legend);
        const Replay replay = replays[i].get();
        EXPECT_EQ(replay.failure, "");
        EXPECT_EQ(replay.exitStatus, 0) << replay.err;
        compareWithDump(replay.out, expectedPathFor(kLogs[i]), true, false);
    }
}

TEST(Replay, RecordedLogsReadAsFilesGiveTheSameDumps) {
    for (const LogRow& row : kLogs) {
        SCOPED_TRACE(row.legend);
        const ProgramResult result = runProgram("ondivar-nmea", {logPath(row)}, "TZ=UTC ");
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        compareWithDump(result.out, expectedPathFor(row), false, false);
    }
}

// The full dump of the demo drive would be megabytes; its last line holds the trip.
TEST(Replay, DemoDriveEndsWithTheExpectedTrip) {
    const std::string drive = sourcePath("data/demo-drive.nmea");
    if (!std::filesystem::exists(drive)) {
        GTEST_SKIP() << drive << " is not there yet";
    }
    const std::string expected = expectedPath("demo-drive.last");
    {
        SCOPED_TRACE("through a pseudo-terminal");
        const Replay replay = replayThroughPty(drive);
        EXPECT_EQ(replay.failure, "");
        EXPECT_EQ(replay.exitStatus, 0) << replay.err;
        compareWithDump(replay.out, expected, true, true);
    }
    {
        SCOPED_TRACE("read as a file");
        const ProgramResult result = runProgram("ondivar-nmea", {drive}, "TZ=UTC ");
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        compareWithDump(result.out, expected, false, true);
    }
}

}  // namespace
