// ondivar-nmea on a live stream, as in `gpspipe -r | ondivar-nmea -`: a writer sends the
// receiver's epochs one after another, and each report must come out as soon as its RMC
// sentence is in, not once a buffer has filled or the input has ended.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/nmea_text.h"
#include "support/patience.h"
#include "support/run_program.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kEpochInterval = std::chrono::milliseconds(200);

std::string epoch(int second) {
    char time[16];
    std::snprintf(time, sizeof time, "1200%02d", second);
    const std::string t = time;
    return sentence("GPGGA," + t + ",5130.0000,N,00007.3900,W,1,08,0.9,20.0,M,46.9,M,,") +
           sentence("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,0.9,2.1") +
           sentence("GPGSV,1,1,02,01,40,083,46,02,17,308,41") +
           sentence("GPRMC," + t + ",A,5130.0000,N,00007.3900,W,27.0,0.0,120626,,,A");
}

struct Child {
    pid_t pid = -1;
    int out = -1;  // the tool's standard output, non-blocking
};

// Starts ondivar-nmea with `arguments`, its standard input from `input` (a descriptor of
// ours, or -1 for /dev/null) and its standard output into a pipe.
Child startTool(const std::vector<std::string>& arguments, int input) {
    int outPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        return {};
    }
    const std::string program = buildPath("ondivar-nmea");
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) {
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    Child child;
    const int spawned =
        ::posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    if (spawned != 0) {
        ::close(outPipe[0]);
        return {};
    }
    child.out = outPipe[0];
    ::fcntl(child.out, F_SETFL, O_NONBLOCK);
    return child;
}

// Reads what the tool has printed within `wait`; false once it has closed its output.
bool collect(int out, std::string& text, std::chrono::milliseconds wait) {
    pollfd ready{out, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t count = ::read(out, buffer, sizeof buffer);
    if (count > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
        return true;
    }
    return count < 0 && (errno == EAGAIN || errno == EINTR);
}

int lineCount(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Collects the rest of the tool's output into `out` and waits for its exit status.
int finish(Child& child, std::string& out) {
    const Clock::time_point deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline && collect(child.out, out, std::chrono::milliseconds(kPollMs))) {
    }
    ::close(child.out);
    if (Clock::now() >= deadline) {
        ::kill(child.pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True once the tool catches SIGINT: from then on an interrupt ends it in good order.
bool catchesInterrupt(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught >> (SIGINT - 1) & 1U) != 0;
        }
    }
    return false;
}

struct InputRow {
    const char* legend;
    bool namedPipe;  // a FIFO given as INPUT; otherwise "-" with a pipe on standard input
};

TEST(LiveStream, EachReportComesOutBeforeTheNextEpochIsWritten) {
    const InputRow rows[] = {
        {"standard input from a pipe", false},
        {"a named pipe", true},
    };
    for (const InputRow& row : rows) {
        SCOPED_TRACE(row.legend);
        char folder[] = "/tmp/ondivar-live-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        const std::string fifo = std::string(folder) + "/receiver";
        int writer = -1;
        Child child;
        if (row.namedPipe) {
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            child = startTool({fifo}, -1);
            // The tool's open for reading lets ours for writing through.
            const Clock::time_point deadline = Clock::now() + kPatience;
            while (writer < 0 && Clock::now() < deadline) {
                writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            }
            ASSERT_GE(writer, 0) << std::strerror(errno);
            ::fcntl(writer, F_SETFL, 0);
        } else {
            int inPipe[2];
            ASSERT_EQ(::pipe2(inPipe, O_CLOEXEC), 0);
            child = startTool({"-"}, inPipe[0]);
            ::close(inPipe[0]);
            writer = inPipe[1];
        }
        ASSERT_GT(child.pid, 0);

        // The writer sends one epoch every 200 ms, or later when the tool has not yet
        // answered; each event is noted in the order it happened.
        std::vector<std::string> events;
        std::string out;
        const int epochs = 3;
        for (int e = 1; e <= epochs; ++e) {
            const std::string bytes = epoch(e);
            ASSERT_EQ(::write(writer, bytes.data(), bytes.size()),
                      static_cast<ssize_t>(bytes.size()));
            events.push_back("epoch " + std::to_string(e) + " written");
            const Clock::time_point next = Clock::now() + kEpochInterval;
            const Clock::time_point limit = Clock::now() + kPatience;
            while (Clock::now() < limit && (Clock::now() < next || lineCount(out) < e)) {
                const int before = lineCount(out);
                collect(child.out, out, std::chrono::milliseconds(kPollMs));
                for (int l = before + 1; l <= lineCount(out); ++l) {
                    events.push_back("report " + std::to_string(l) + " read");
                }
            }
        }
        ::close(writer);
        events.push_back("input closed");
        const int before = lineCount(out);
        const int exitStatus = finish(child, out);
        for (int l = before + 1; l <= lineCount(out); ++l) {
            events.push_back("report " + std::to_string(l) + " read");
        }

        const std::vector<std::string> expected = {
            "epoch 1 written", "report 1 read", "epoch 2 written", "report 2 read",
            "epoch 3 written", "report 3 read", "input closed"};
        EXPECT_EQ(events, expected);
        EXPECT_EQ(exitStatus, 0);
        const std::vector<std::string> lines = splitLines(out);
        ASSERT_EQ(lines.size(), 3U);
        EXPECT_EQ(nlohmann::json::parse(lines[0])["utcTime"], 120001.0);
        EXPECT_EQ(nlohmann::json::parse(lines[2])["utcTime"], 120003.0);
        std::filesystem::remove_all(folder);
    }
}

TEST(LiveStream, AnInterruptEndsTheReadingAndPrintsTheSummary) {
    int inPipe[2];
    ASSERT_EQ(::pipe2(inPipe, O_CLOEXEC), 0);
    Child child = startTool({"--summary", "-"}, inPipe[0]);
    ::close(inPipe[0]);
    ASSERT_GT(child.pid, 0);
    const std::string bytes = epoch(1) + epoch(2);
    ASSERT_EQ(::write(inPipe[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));

    const Clock::time_point deadline = Clock::now() + kPatience;
    while (!catchesInterrupt(child.pid) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    ASSERT_TRUE(catchesInterrupt(child.pid));
    ::kill(child.pid, SIGINT);

    // The input stays open: only the interrupt can end the reading.
    std::string out;
    while (Clock::now() < deadline && collect(child.out, out, std::chrono::milliseconds(kPollMs))) {
    }
    const bool endedWhileInputOpen = Clock::now() < deadline;
    ::close(inPipe[1]);
    const int exitStatus = finish(child, out);
    EXPECT_TRUE(endedWhileInputOpen) << "the tool went on reading after the interrupt";
    EXPECT_EQ(exitStatus, 0);
    for (const char* heading : {"Lines read:", "Fix:", "Trip:"}) {
        EXPECT_NE(out.find(heading), std::string::npos) << heading << " in:\n" << out;
    }
}

}  // namespace
