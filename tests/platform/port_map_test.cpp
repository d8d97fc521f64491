// The port map over a made-up machine: a folder with its own dev and sys trees, where
// regular files stand in for the device nodes and symbolic links for the by-id names and
// the sysfs device links.
#include "platform/port_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "platform/serial_ports.h"
#include "support/port_map_entry.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Builds both trees under root_ with plain file operations. The dev and sys sides are separate:
// plug makes the node, usb adds just the sysfs description, and uart does both. A by-id link is
// separate again: unplug leaves it dangling until unlink is called.
class FakeMachine {
  public:
    explicit FakeMachine(const fs::path& root) : root_(root) {
        // Both folders must exist before the first plug, because an ofstream creates a file but
        // not the folders above it.
        fs::create_directories(root_ / "dev");
        fs::create_directories(root_ / "sys/class/tty");
    }

    // The unnamed stream creates an empty file and closes it at once. Plugging a name twice is
    // harmless, which uart relies on when the node is already there.
    void plug(const std::string& kernelName) { std::ofstream(root_ / "dev" / kernelName); }
    void unplug(const std::string& kernelName) {
        fs::remove(root_ / "dev" / kernelName);
        // remove_all does not follow symbolic links, so for a USB tty the device link goes and the
        // tree below sys/devices stays.
        fs::remove_all(root_ / "sys/class/tty" / kernelName);
    }
    // /dev/serial/by-id/<name> -> ../../<kernelName>, as udev makes it.
    void link(const std::string& name, const std::string& kernelName) {
        fs::create_directories(root_ / "dev/serial/by-id");
        // The target is relative and is resolved from the link's own folder, so it ends at
        // dev/<kernelName> inside root_; an absolute /dev path would lead to the real machine. The
        // target need not exist, but an existing link of the same name makes this throw, so unlink
        // must come first.
        fs::create_symlink("../../" + kernelName, root_ / "dev/serial/by-id" / name);
    }
    void unlink(const std::string& name) { fs::remove(root_ / "dev/serial/by-id" / name); }
    // A ttyS port; `type` is the serial core's chip type, 0 for an empty slot.
    void uart(const std::string& kernelName, const char* type) {
        plug(kernelName);
        const fs::path tty = root_ / "sys/class/tty" / kernelName;
        fs::create_directories(tty / "device");
        std::ofstream(tty / "type") << type << "\n";
    }
    // A tty below a USB device on the root hub: `depth` 1 for an interface (ttyACM), 2 for
    // a port of a USB serial converter (ttyUSB). Empty names are left out.
    void usb(const std::string& kernelName, int depth, const std::string& product,
             const std::string& manufacturer) {
        // For ttyUSB0 at depth 2 the tree is usb1/1-ttyUSB0/1-1:1.0/ttyUSB0, at depth 1 it ends at
        // the interface. The names sit in the 1-... folder, so a search that starts at the tty's
        // device link has to climb one level for an interface and two for a converter port.
        const fs::path hub = root_ / "sys/devices/usb1";
        const fs::path device = hub / ("1-" + kernelName);
        fs::path node = device / "1-1:1.0";
        if (depth == 2) {
            node /= kernelName;
        }
        fs::create_directories(node);
        std::ofstream(hub / "idVendor") << "1d6b\n";
        // The hub has a product name of its own as bait: a search that climbs past a device
        // without names would end here and list the port as a host controller.
        std::ofstream(hub / "product") << "xHCI Host Controller\n";
        std::ofstream(device / "idVendor") << "1546\n";
        if (!product.empty()) {
            std::ofstream(device / "product") << product << "\n";
        }
        if (!manufacturer.empty()) {
            std::ofstream(device / "manufacturer") << manufacturer << "\n";
        }
        const fs::path tty = root_ / "sys/class/tty" / kernelName;
        fs::create_directories(tty);
        fs::create_symlink(node, tty / "device");
    }

  private:
    fs::path root_;
};

// The map as ten paths, COM0 first.
using PortMap = std::vector<std::string>;

// Numbers left out stay empty, which means free. Each number is used as an index without a check,
// so it must lie from 0 to kComPortCount - 1.
PortMap mapOf(std::vector<std::pair<int, std::string>> entries) {
    PortMap map(kComPortCount);
    for (auto& [number, path] : entries) {
        map[number] = path;
    }
    return map;
}

// The device root and the registry path are settings outside the fixture and outlive a test.
// TearDown replaces them before the members are destroyed, so they no longer point into folder_
// when it goes.
class PortMapTest : public ::testing::Test {
  protected:
    void SetUp() override { useFreshMachine(); }
    void TearDown() override {
        setDeviceRoot("");
        setRegistryPath("");
    }
    // A new machine and an empty registry, for each row of a table.
    void useFreshMachine() {
        // The counter gives each machine its own folder and registry file, so neither devices nor
        // remembered numbers pass from one row to the next. SetUp takes machine1; the first row of
        // a table that calls this again gets machine2.
        ++machines_;
        const fs::path root = folder_.path() / ("machine" + std::to_string(machines_));
        machine_ = std::make_unique<FakeMachine>(root);
        setDeviceRoot(root.string());
        setRegistryPath(folder_.file("registry" + std::to_string(machines_) + ".reg"));
    }

    TempFolder folder_;
    int machines_ = 0;
    std::unique_ptr<FakeMachine> machine_;
};

// Each row remembers the numbers in before, looks at the machine once and compares the whole map.
// New devices are given 1 to 9 and then 0, and a number already remembered is reused only when
// none is free.
TEST_F(PortMapTest, PresentDevicesTakeFreeNumbersInAStableOrder) {
    struct Row {
        const char* legend;
        std::function<void(FakeMachine&)> machine;
        PortMap before;
        PortMap after;  // exact paths
    };
    // In the first row ttyUSB2 shows up under its by-id name alone, and ttyUSB10 gets COM2. In the
    // row of twelve adapters ttyUSB9 gets COM0, the last number, and ttyUSB10 and ttyUSB11 go
    // without.
    const Row rows[] = {
        {"by-id names first, then ttyUSB, ttyACM, rfcomm, ttyS, each by number",
         [](FakeMachine& m) {
             for (const char* name : {"ttyS0", "rfcomm0", "ttyACM0", "ttyUSB10", "ttyUSB2"}) {
                 m.plug(name);
             }
             // The loop above made just the node of ttyS0. Without a chip type in sysfs it would
             // be left out, as ttyS1 is in the next row.
             m.uart("ttyS0", "4");
             m.link("usb-Prolific-if00-port0", "ttyUSB2");
         },
         mapOf({}),
         mapOf({{1, "/dev/serial/by-id/usb-Prolific-if00-port0"},
                {2, "/dev/ttyUSB10"},
                {3, "/dev/ttyACM0"},
                {4, "/dev/rfcomm0"},
                {5, "/dev/ttyS0"}})},
        {"ttyS only where a UART sits; other nodes are not serial ports",
         [](FakeMachine& m) {
             // Three cases of ttyS: a slot whose type is 0, a node with no sysfs entry at all, and
             // a real chip. The last one alone gets a number.
             m.uart("ttyS0", "0");
             m.plug("ttyS1");
             m.uart("ttyS2", "4");
             // Near misses for a match by prefix: a known prefix without a number, one with a
             // letter before the digit, and names whose prefix is not on the list.
             for (const char* name : {"tty0", "null", "ttyUSB", "ttyUSBx1", "ttyAMA0"}) {
                 m.plug(name);
             }
         },
         mapOf({}), mapOf({{1, "/dev/ttyS2"}})},
        {"ten at most, COM0 last",
         [](FakeMachine& m) {
             for (int i = 0; i < 12; ++i) {
                 m.plug("ttyUSB" + std::to_string(i));
             }
         },
         mapOf({}),
         mapOf({{1, "/dev/ttyUSB0"},
                {2, "/dev/ttyUSB1"},
                {3, "/dev/ttyUSB2"},
                {4, "/dev/ttyUSB3"},
                {5, "/dev/ttyUSB4"},
                {6, "/dev/ttyUSB5"},
                {7, "/dev/ttyUSB6"},
                {8, "/dev/ttyUSB7"},
                {9, "/dev/ttyUSB8"},
                {0, "/dev/ttyUSB9"}})},
        {"remembered numbers stay, also for devices that are gone",
         [](FakeMachine& m) {
             // ttyUSB5 is absent, yet COM1 stays reserved for it. ttyUSB0 gets 3, the first number
             // nobody has, since 1 and 2 are remembered.
             m.plug("ttyUSB0");
             m.plug("ttyUSB1");
         },
         mapOf({{1, "/dev/ttyUSB5"}, {2, "/dev/ttyUSB1"}}),
         mapOf({{1, "/dev/ttyUSB5"}, {2, "/dev/ttyUSB1"}, {3, "/dev/ttyUSB0"}})},
        {"a device mapped by its node is not mapped again by its by-id name",
         [](FakeMachine& m) {
             // The node and the link are one device under two paths. Comparing the paths as text
             // would take the link for a new device and give it COM1 as well.
             m.plug("ttyACM0");
             m.link("usb-u-blox-if00", "ttyACM0");
         },
         mapOf({{4, "/dev/ttyACM0"}}), mapOf({{4, "/dev/ttyACM0"}})},
        {"a full map: a new device takes the first number whose device is gone",
         [](FakeMachine& m) {
             // Devices 4 and 6 are gone and no number is free, so rfcomm0 takes 4, the first of
             // the two. COM6 keeps its absent device, because nothing else needs a number.
             for (int i = 0; i < 10; ++i) {
                 if (i != 4 && i != 6) {
                     m.plug("ttyUSB" + std::to_string(i));
                 }
             }
             m.plug("rfcomm0");
         },
         mapOf({{0, "/dev/ttyUSB0"},
                {1, "/dev/ttyUSB1"},
                {2, "/dev/ttyUSB2"},
                {3, "/dev/ttyUSB3"},
                {4, "/dev/ttyUSB4"},
                {5, "/dev/ttyUSB5"},
                {6, "/dev/ttyUSB6"},
                {7, "/dev/ttyUSB7"},
                {8, "/dev/ttyUSB8"},
                {9, "/dev/ttyUSB9"}}),
         mapOf({{0, "/dev/ttyUSB0"},
                {1, "/dev/ttyUSB1"},
                {2, "/dev/ttyUSB2"},
                {3, "/dev/ttyUSB3"},
                {4, "/dev/rfcomm0"},
                {5, "/dev/ttyUSB5"},
                {6, "/dev/ttyUSB6"},
                {7, "/dev/ttyUSB7"},
                {8, "/dev/ttyUSB8"},
                {9, "/dev/ttyUSB9"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        useFreshMachine();
        row.machine(*machine_);
        for (int number = 0; number < kComPortCount; ++number) {
            // Empty entries are skipped, so a free number is one never written, not one mapped to
            // an empty path.
            if (!row.before[number].empty()) {
                mapPort(number, row.before[number]);
            }
        }
        updatePortMap();
        EXPECT_EQ(readPortMap(), row.after);
        // The second look starts from what the first one stored. In the full-map row ttyUSB6 is
        // still gone, but rfcomm0 has its number by now and must not take another.
        updatePortMap();
        EXPECT_EQ(readPortMap(), row.after) << "a second look changes nothing";
    }
}

// The map stores the by-id path, which belongs to the device, and not the kernel name, which goes
// to whichever device comes next. The test moves ttyACM0 from the receiver to a phone to tell the
// two apart.
TEST_F(PortMapTest, AReceiverKeepsItsNumberWhenPluggedInAgain) {
    const std::string gps = "/dev/serial/by-id/usb-u-blox_7-if00";
    const std::string cable = "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
    const std::string phone = "/dev/serial/by-id/usb-Phone-if02";
    FakeMachine& m = *machine_;
    m.plug("ttyACM0");
    m.link("usb-u-blox_7-if00", "ttyACM0");
    m.plug("ttyUSB0");
    m.link("usb-FTDI_FT232R-if00-port0", "ttyUSB0");
    // The by-id names are numbered in the order of their names, not of plugging in: usb-FTDI comes
    // before usb-u-blox, so the cable is COM1.
    updatePortMap();
    ASSERT_EQ(readPortMap(), mapOf({{1, cable}, {2, gps}}));

    // Unplugged; another device comes and takes the kernel name the receiver had.
    m.unlink("usb-u-blox_7-if00");
    m.unplug("ttyACM0");
    m.plug("ttyACM0");
    m.link("usb-Phone-if02", "ttyACM0");
    // COM2 stays with the absent receiver, so the phone gets 3. Had the map kept /dev/ttyACM0,
    // COM2 would now open the phone.
    updatePortMap();
    EXPECT_EQ(readPortMap(), mapOf({{1, cable}, {2, gps}, {3, phone}}));

    // Back again under a new kernel name.
    m.plug("ttyACM1");
    m.link("usb-u-blox_7-if00", "ttyACM1");
    updatePortMap();
    EXPECT_EQ(readPortMap(), mapOf({{1, cable}, {2, gps}, {3, phone}}));
    std::string path;
    // The resolved path is still the by-id name; following the link is what leads to the new node,
    // ttyACM1.
    ASSERT_TRUE(resolvePortName("COM2:", path));
    EXPECT_EQ(path, gps);
    EXPECT_EQ(serialKernelName(path), "ttyACM1");
}

// The test does not call updatePortMap itself, yet COM1 and COM2 must already lead to the devices
// plugged in. COM12 must be refused whole, not read as COM1 with a digit left over.
TEST_F(PortMapTest, PortNamesResolveThroughTheMapAndTypedPathsAsTheyAre) {
    FakeMachine& m = *machine_;
    m.plug("ttyACM0");
    m.link("usb-u-blox_7-if00", "ttyACM0");
    m.plug("ttyUSB0");
    mapPort(0, "/dev/ttyUSB9");  // a device that is not plugged in

    struct Row {
        const char* legend;
        const char* portName;
        bool resolved;
        const char* path;  // exact
    };
    const Row rows[] = {
        {"a present device", "COM1:", true, "/dev/serial/by-id/usb-u-blox_7-if00"},
        {"a device numbered at the first look", "COM2:", true, "/dev/ttyUSB0"},
        {"without the colon", "COM1", true, "/dev/serial/by-id/usb-u-blox_7-if00"},
        {"in lower case", "com2:", true, "/dev/ttyUSB0"},
        {"a mapped device that is gone: its open fails later", "COM0:", true, "/dev/ttyUSB9"},
        {"a typed device path, as it is", "/dev/ttyUSB7", true, "/dev/ttyUSB7"},
        {"a number without a device", "COM5:", false, ""},
        {"two digits", "COM12:", false, ""},
        {"something else", "USB0", false, ""},
        {"empty", "", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // A failed lookup must leave the caller's string alone, so for rows that do not resolve
        // this marker is compared, not the path column.
        std::string path = "unchanged";
        EXPECT_EQ(resolvePortName(row.portName, path), row.resolved);
        EXPECT_EQ(path, row.resolved ? row.path : "unchanged");
    }
}

// The name comes from the product, else from the manufacturer, else the node stands alone. ttyUSB1
// has neither, so the hub's product must not appear for it. The node shown is the kernel's, even
// where the map holds a by-id path.
TEST_F(PortMapTest, TheListNamesThePresentPortsByWhatTheyAre) {
    FakeMachine& m = *machine_;
    m.plug("ttyACM0");
    m.link("usb-u-blox_7-if00", "ttyACM0");
    m.usb("ttyACM0", 1, "u-blox 7 - GPS/GNSS Receiver", "u-blox AG - www.u-blox.com");
    m.plug("ttyUSB0");
    m.usb("ttyUSB0", 2, "", "Prolific Technology Inc.");
    m.plug("ttyUSB1");
    m.usb("ttyUSB1", 2, "", "");  // a converter that gives no names
    m.plug("rfcomm0");
    m.uart("ttyS0", "4");
    mapPort(0, "/dev/ttyUSB9");  // remembered, not plugged in

    // listComPorts extends entries that already hold the port names. One without a present device
    // stays bare, as COM0 does although ttyUSB9 is remembered for it.
    std::vector<std::string> list;
    for (int i = 0; i < kComPortCount; ++i) {
        list.push_back("COM" + std::to_string(i) + ":");
    }
    listComPorts(list);

    const char* expected[kComPortCount] = {
        "COM0:",
        "COM1: u-blox 7 - GPS/GNSS Receiver (/dev/ttyACM0)",
        "COM2: Prolific Technology Inc. (/dev/ttyUSB0)",
        "COM3: /dev/ttyUSB1",
        "COM4: Bluetooth serial port (/dev/rfcomm0)",
        "COM5: Serial port (/dev/ttyS0)",
        "COM6:",
        "COM7:",
        "COM8:",
        "COM9:",
    };
    // Fatal on a mismatch, because the loop below indexes the list up to kComPortCount.
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kComPortCount));
    for (int i = 0; i < kComPortCount; ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(list[i], expected[i]);
    }
}

}  // namespace

namespace {

// gpsd and NMEA over the network in the map: resolved as they are, listed by their name,
// and never handed to a serial device, however many are plugged in.
TEST_F(PortMapTest, NetworkSourcesInTheMapKeepTheirNumbers) {
    mapPort(3, "gpsd://localhost:2947");
    mapPort(4, "udp://:10110");
    FakeMachine& m = *machine_;
    // Twelve adapters compete for the eight numbers left, so the map is full and four go without.
    // That is when a number whose device is gone gets reused, and a network source has no node
    // that could show it as present.
    for (int i = 0; i < 12; ++i) {
        m.plug("ttyUSB" + std::to_string(i));
    }
    updatePortMap();
    const PortMap map = readPortMap();
    EXPECT_EQ(map[3], "gpsd://localhost:2947");
    EXPECT_EQ(map[4], "udp://:10110");

    struct Row {
        const char* legend;
        const char* portName;
        const char* path;  // exact
    };
    const Row rows[] = {
        {"gpsd as COM3", "COM3:", "gpsd://localhost:2947"},
        {"UDP as COM4", "com4", "udp://:10110"},
        {"a typed TCP source, as it is", "tcp://192.168.1.20:10110", "tcp://192.168.1.20:10110"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        std::string path;
        ASSERT_TRUE(resolvePortName(row.portName, path));
        EXPECT_EQ(path, row.path);
    }

    std::vector<std::string> list;
    for (int i = 0; i < kComPortCount; ++i) {
        list.push_back("COM" + std::to_string(i) + ":");
    }
    // Unlike a serial device that is gone, a network source is listed although no device node
    // stands for it.
    listComPorts(list);
    EXPECT_EQ(list[3], "COM3: gpsd://localhost:2947");
    EXPECT_EQ(list[4], "COM4: udp://:10110");
}

}  // namespace
