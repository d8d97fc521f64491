// The replay's pseudo-terminal: a program that opens and flushes the line gets the first
// epoch at once, and a stop ends the pause before the next epoch, however long it is.
#include "platform/pty_replay.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/pause.h"
#include "support/patience.h"
#include "support/temp_folder.h"

namespace {

const std::string kFirstEpoch = "$GPRMC,1\r\n$GPGGA,1\r\n";
const std::string kSecondEpoch = "$GPRMC,2\r\n$GPGGA,2\r\n";

// What arrives on `line` until `text` has, or nothing more comes within the patience.
std::string readUntil(int line, const std::string& text) {
    std::string seen;
    while (seen.find(text) == std::string::npos) {
        pollfd ready{line, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(kPatienceMs.count())) <= 0) {
            break;
        }
        char buffer[256];
        const ssize_t count = read(line, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        seen.append(buffer, static_cast<std::size_t>(count));
    }
    return seen;
}

TEST(PtyReplay, AStopEndsThePauseBetweenEpochsAtOnce) {
    TempFolder folder;
    const std::string drive = folder.file("drive.nmea");
    std::ofstream(drive, std::ios::binary) << kFirstEpoch << kSecondEpoch;
    // The pause between the epochs then lasts about eleven days: only the stop ends it.
    setTimeScale(1e6);
    {
        PtyReplay replay;
        std::string error;
        ASSERT_TRUE(replay.start(drive, true, error)) << error;
        const int line = open(replay.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(line, 0);
        tcflush(line, TCIOFLUSH);  // as a program that sets up the line does
        EXPECT_EQ(readUntil(line, "$GPGGA,1\r\n"), kFirstEpoch);
        replay.stop();
        char rest[64];
        const int flags = fcntl(line, F_GETFL);
        fcntl(line, F_SETFL, flags | O_NONBLOCK);
        EXPECT_LE(read(line, rest, sizeof rest), 0) << "the second epoch never came";
        close(line);
    }
    setTimeScale(1.0);
}

}  // namespace
