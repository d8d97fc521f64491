// Radio control over a made-up machine: /dev/rfkill is a pipe whose reading end the test
// holds, so every request the program writes can be read back; sysfs lists the radios.
#include "platform/bluetooth_radio.h"

#include <fcntl.h>
#include <linux/rfkill.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Radio {
    const char* type;  // "bluetooth", "wlan"
    const char* hard;  // "1" when held off by its switch
};

// Builds the machine under `root`; returns the reading end of /dev/rfkill, or -1 without it.
int buildMachine(const fs::path& root, bool withRfkill, const std::vector<Radio>& radios) {
    int index = 0;
    for (const Radio& radio : radios) {
        const fs::path dir = root / "sys/class/rfkill" / ("rfkill" + std::to_string(index++));
        fs::create_directories(dir);
        std::ofstream(dir / "type") << radio.type << "\n";
        std::ofstream(dir / "hard") << radio.hard << "\n";
        std::ofstream(dir / "soft") << "1\n";
    }
    if (!withRfkill) {
        return -1;
    }
    fs::create_directories(root / "dev");
    const std::string device = (root / "dev/rfkill").string();
    if (mkfifo(device.c_str(), 0600) != 0) {
        return -1;
    }
    return open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// The soft-block values of the requests written so far; every request must be a change of
// all Bluetooth radios.
std::vector<int> softBlockRequests(int reader) {
    std::vector<int> soft;
    rfkill_event event{};
    while (reader >= 0 &&
           read(reader, &event, sizeof event) == static_cast<ssize_t>(sizeof event)) {
        EXPECT_EQ(event.type, RFKILL_TYPE_BLUETOOTH);
        EXPECT_EQ(event.op, RFKILL_OP_CHANGE_ALL);
        soft.push_back(event.soft);
    }
    return soft;
}

TEST(BluetoothRadio, SwitchesTheBluetoothRadiosThroughRfkill) {
    struct Row {
        const char* legend;
        bool withRfkill;
        std::vector<Radio> radios;
        bool switchedOn;
        bool switchedOff;
        std::vector<int> requests;  // soft-block values written, in order
    };
    const Row rows[] = {
        {"nothing at all", false, {}, false, false, {}},
        {"a Bluetooth radio but no /dev/rfkill", false, {{"bluetooth", "0"}}, false, false, {}},
        {"/dev/rfkill without a Bluetooth radio", true, {{"wlan", "0"}}, false, false, {}},
        {"a Bluetooth radio", true, {{"wlan", "0"}, {"bluetooth", "0"}}, true, true, {0, 1}},
        {"held off by its switch: stays off", true, {{"bluetooth", "1"}}, false, true, {1}},
        {"one of two held off", true, {{"bluetooth", "1"}, {"bluetooth", "0"}}, true, true, {0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        TempFolder folder;
        const int reader = buildMachine(folder.path(), row.withRfkill, row.radios);
        ASSERT_EQ(reader >= 0, row.withRfkill);
        setBluetoothRadioRoot(folder.path().string());
        EXPECT_EQ(bluetoothRadioOn(), row.switchedOn);
        EXPECT_EQ(bluetoothRadioOff(), row.switchedOff);
        EXPECT_EQ(softBlockRequests(reader), row.requests);
        setBluetoothRadioRoot("");
        if (reader >= 0) {
            close(reader);
        }
    }
}

}  // namespace
