// Device paths and network sources typed in place of a port: which names count, and the
// number each is remembered under in the port map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/port_map.h"
#include "platform/registry.h"
#include "platform/serial_ports.h"
#include "support/port_map_entry.h"
#include "support/temp_folder.h"

namespace {

class TypedPortTest : public ::testing::Test {
  protected:
    void SetUp() override { useFreshMachine(); }
    void TearDown() override {
        setDeviceRoot("");
        setRegistryPath("");
    }
    // A machine without serial devices and an empty registry, for each row of a table.
    void useFreshMachine() {
        ++machines_;
        const std::filesystem::path root = folder_.path() / ("machine" + std::to_string(machines_));
        std::filesystem::create_directories(root / "dev");
        setDeviceRoot(root.string());
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry" + std::to_string(machines_) + ".reg"));
    }

    TempFolder folder_;
    int machines_ = 0;
};

TEST_F(TypedPortTest, DevicePathsAndCompleteNetworkSourcesCount) {
    struct Row {
        const char* name;
        bool typed;
    };
    const Row rows[] = {
        {"/dev/ttyUSB3", true},
        {"/dev/serial/by-id/usb-u-blox_7-if00", true},
        {"gpsd://localhost", true},  // gpsd has its own port
        {"gpsd://gps.local:2948", true},
        {"tcp://192.0.2.7:10110", true},
        {"udp://:10110", true},
        {"udp://[::1]:10110", true},
        {"tcp://phone", false},  // a TCP server needs its port
        {"udp://", false},
        {"/", false},
        {"", false},
        {"COM3:", false},
        {"ttyUSB0", false},
        {"http://localhost:80", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isTypedPortName(row.name), row.typed);
    }
}

TEST_F(TypedPortTest, ATypedNameTakesItsOwnNumberElseTheFirstFreeElseTheFallback) {
    struct Row {
        const char* legend;
        std::vector<int> mapped;  // numbers that name another device before
        int alreadyAt;            // -1: the name is not in the map yet
        int fallback;
        int number;  // expected
    };
    const Row rows[] = {
        {"an empty map gives COM1", {}, -1, 4, 1},
        {"COM1 taken gives COM2", {1}, -1, 4, 2},
        {"COM0 comes after COM9", {1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, 4, 0},
        {"a gap is filled first", {1, 2, 4}, -1, 7, 3},
        {"a name already mapped keeps its number", {1, 2}, 6, 4, 6},
        {"a full map gives the fallback", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, 5, 5},
        {"a full map without a fallback gives none", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1, -1, -1},
    };
    const std::string typed = "tcp://localhost:10110";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        useFreshMachine();
        for (const int number : row.mapped) {
            mapPort(number, "/dev/ttyS" + std::to_string(number));
        }
        if (row.alreadyAt >= 0) {
            mapPort(row.alreadyAt, typed);
        }
        const std::vector<std::string> before = readPortMap();

        EXPECT_EQ(rememberPortPath(typed, row.fallback), row.number);

        std::vector<std::string> expected = before;
        if (row.number >= 0) {
            expected[row.number] = typed;
        }
        EXPECT_EQ(readPortMap(), expected);
        if (row.number >= 0) {
            std::string device;
            ASSERT_TRUE(resolvePortName("COM" + std::to_string(row.number) + ":", device));
            EXPECT_EQ(device, typed);
        }
    }
}

}  // namespace
