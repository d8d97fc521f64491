// A writer killed at any moment of a save leaves a whole file: the old one or the new.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_file.h"
#include "support/patience.h"
#include "support/registry_files.h"

namespace {

namespace fs = std::filesystem;

// Rounds build on each other: a round's writer starts one above the number the previous round left
// in the file, so the counter climbs from the first round to the last.
constexpr int kRounds = 30;
constexpr int kLongestPauseMicroseconds = 4000;

// What save number `n` writes besides the counter, so a file mixing two saves shows.
std::string echoOf(uint32_t n) {
    // The closing zero byte is part of the value, so echoOf(12) is 8 bytes: "save 12" and the
    // zero.
    return "save " + std::to_string(n) + std::string(1, '\0');
}
std::vector<uint8_t> blobOf(uint32_t n) {
    std::vector<uint8_t> blob(300);
    for (std::size_t i = 0; i < blob.size(); ++i) {
        // The cast keeps the low byte: for n = 1 the bytes run 7, 8, ... and wrap to 0 at index
        // 249. Neighbouring saves differ at every index.
        blob[i] = static_cast<uint8_t>(n * 7 + i);
    }
    return blob;
}

// The child: saves numbered values in a loop and reports each completed save.
[[noreturn]] void saveForever(uint32_t n, int reportFd) {
    for (;; ++n) {
        RegistryKey key = nullptr;
        if (!registryCreateKey(kKey, key)) {
            // _exit ends the forked copy of the test program without running its cleanup; the
            // codes 2, 3 and 4 tell the failures apart in the status the parent prints.
            _exit(2);
        }
        const std::string echo = echoOf(n);
        const std::vector<uint8_t> blob = blobOf(n);
        registrySetValue(key, "Counter", RegistryType::Dword, reinterpret_cast<uint8_t*>(&n), 4);
        registrySetValue(key, "Echo", RegistryType::String,
                         reinterpret_cast<const uint8_t*>(echo.data()),
                         static_cast<uint32_t>(echo.size()));
        registrySetValue(key, "Blob", RegistryType::Binary, blob.data(),
                         static_cast<uint32_t>(blob.size()));
        if (!registryCloseKey(key)) {
            _exit(3);
        }
        // Sent only after the close succeeded, so a number in the pipe is a lower bound for what
        // the file holds.
        if (write(reportFd, &n, sizeof n) != sizeof n) {
            _exit(4);
        }
    }
}

uint32_t numberOf(const RegistryValue& value) {
    uint32_t n = 0;
    // A value shorter than 4 bytes leaves the rest of n zero, and a longer one is cut.
    std::memcpy(&n, value.data.data(), std::min<std::size_t>(value.data.size(), 4));
    return n;
}

// A folder of the test's own, with the registry file in it, gone after the test.
struct ScratchRegistry {
    ScratchRegistry() {
        std::string pattern = (fs::temp_directory_path() / "ondivar-registry-kill-XXXXXX").string();
        // A constructor cannot use ASSERT, so a failed mkdtemp leaves dir empty for the test to
        // check.
        if (mkdtemp(pattern.data()) != nullptr) {
            dir = pattern;
        }
        setRegistryPath((dir / "registry.reg").string());
        setRegistryReadOnly(false);
    }
    ~ScratchRegistry() {
        setRegistryPath("");
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

TEST(RegistryKillTest, WriterKilledWhileSavingLeavesAWholeFileWithItsLastSave) {
    const ScratchRegistry scratch;
    ASSERT_FALSE(scratch.dir.empty());
    const fs::path& dir = scratch.dir;
    const fs::path file = dir / "registry.reg";

    // The fixed seed repeats the same pauses on each run; where in a save the kill lands still
    // depends on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pause(0, kLongestPauseMicroseconds);
    uint32_t known = 0;  // the file holds at least this save
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // Starting above known makes even the first report of this round pass the check
            // against known.
            saveForever(known + 1, fds[1]);
        }
        // With the parent's write end closed, the reads below meet the end of the pipe once the
        // child is dead instead of blocking.
        close(fds[1]);
        // Kill it only once it has saved, then at a random moment of a later save.
        pollfd ready{fds[0], POLLIN, 0};
        // A child that dies without a report also ends the poll with 1; reported then stays 0 and
        // the check against known fails.
        ASSERT_EQ(poll(&ready, 1, static_cast<int>(kPatienceMs.count())), 1);
        usleep(static_cast<useconds_t>(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        uint32_t reported = 0;
        uint32_t n = 0;
        // Numbers written before the kill are still in the pipe; the last one read is the newest.
        while (read(fds[0], &n, sizeof n) == sizeof n) {
            reported = n;
        }
        close(fds[0]);
        ASSERT_GT(reported, known);

        RegistryImage image;
        RegistryParseError error;
        // Parsed directly rather than through a registry handle, so a torn file fails here with
        // its line.
        ASSERT_TRUE(parseRegistryText(readFile(file), image, error))
            << error.line << ": " << error.what;
        const RegistryKeyRecord* key = findRegistryKey(image, kKey);
        ASSERT_NE(key, nullptr);
        const RegistryValue* counter = findRegistryValue(key->values, "Counter");
        const RegistryValue* echo = findRegistryValue(key->values, "Echo");
        const RegistryValue* blob = findRegistryValue(key->values, "Blob");
        ASSERT_TRUE(counter && echo && blob);
        const uint32_t saved = numberOf(*counter);
        // Killed between the close and the report, the child leaves save 42 in the file with 41
        // reported, so the file may be ahead but not behind.
        EXPECT_GE(saved, reported);
        const std::string expectedEcho = echoOf(saved);
        EXPECT_EQ(echo->data, std::vector<uint8_t>(expectedEcho.begin(), expectedEcho.end()));
        EXPECT_EQ(blob->data, blobOf(saved));
        // A .bad file would mean that a writer had found the file damaged.
        EXPECT_FALSE(fs::exists(file.string() + ".bad"));
        known = saved;
    }

    // The next save clears the temporary files of killed writers.
    RegistryKey key = nullptr;
    ASSERT_TRUE(registryCreateKey(kKey, key));
    ASSERT_TRUE(registrySetValue(key, "Counter", RegistryType::Dword, nullptr, 0));
    ASSERT_TRUE(registryCloseKey(key));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    // The lock file stays; any other name would be a leftover temporary file.
    EXPECT_EQ(left, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

}  // namespace
