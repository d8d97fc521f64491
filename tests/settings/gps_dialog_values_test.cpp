// What the GPS Options dialog stores: the port number from the port field, the rate as
// typed or as it was, the switches, the port name, all saved with the group.
#include "settings/gps_dialog_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/port_map.h"
#include "platform/registry.h"
#include "platform/serial_ports.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "support/globals.h"
#include "support/port_map_entry.h"
#include "support/temp_folder.h"

namespace {

// GoogleTest builds a new fixture for each test, so each test gets its own temp folder, device
// root and registry file.
class GpsDialogValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        // The dev folder is left empty, so the port names in these tests come from mapPort and the
        // typed fields, not from devices found there.
        std::filesystem::create_directories(folder_.path() / "machine/dev");
        setDeviceRoot((folder_.path() / "machine").string());
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry.reg"));
    }
    // Both paths are process-wide; clearing them keeps later tests from using a folder that goes
    // away with the fixture.
    void TearDown() override {
        setDeviceRoot("");
        setRegistryPath("");
    }

    TempFolder folder_;
};

// Entry n starts with "COMn:". Entries 1 and 3 carry the device names that the test maps to those
// numbers, so a change there must be made here too.
const std::vector<std::string> kEntries = {"COM0:", "COM1: u-blox 7 (/dev/ttyACM0)",
                                           "COM2:", "COM3: gpsd://localhost:2947",
                                           "COM4:", "COM5:",
                                           "COM6:", "COM7:",
                                           "COM8:", "COM9:"};

// A field equal to an entry gives that entry's index even when another is selected: "COM9:" with 1
// selected gives 9. Other text is tried as a name to open, and -1 means that neither worked. The
// last row changes the port map: 1 and 3 are taken and 0 is not handed out, so the device gets 2.
TEST_F(GpsDialogValuesTest, ThePortFieldGivesTheEntryItShowsOrATypedNameItsNumber) {
    mapPort(1, "/dev/ttyACM0");
    mapPort(3, "gpsd://localhost:2947");
    struct Row {
        const char* field;
        int selected;
        int index;  // expected
    };
    const Row rows[] = {
        {"COM0:", 0, 0},
        {"COM1: u-blox 7 (/dev/ttyACM0)", 1, 1},
        {"COM3: gpsd://localhost:2947", 3, 3},
        {"COM9:", 1, 9},
        {"", 1, -1},                      // nothing chosen
        {"COM1:", 1, -1},                 // not an entry as the list shows it
        {"anything", 4, -1},              // neither an entry nor a name to open
        {"tcp://phone", 4, -1},           // a TCP server needs its port
        {"gpsd://localhost:2947", 4, 3},  // mapped already
        {"/dev/ttyUSB3", 4, 2},           // the first free number
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(confirmedPortIndex(row.field, kEntries, row.selected), row.index);
    }
    // The last row must leave a mapping behind, not just return a number: COM2 now opens the typed
    // device.
    std::string device;
    ASSERT_TRUE(resolvePortName("COM2:", device));
    EXPECT_EQ(device, "/dev/ttyUSB3");
}

// The store gets both the values as opened and as confirmed, since only the comparison tells a
// rate left alone from one typed. That is how -1 stays -1 while the emptied field becomes 0.
TEST_F(GpsDialogValuesTest, StoresTheDialogAndSavesTheGroup) {
    struct Row {
        const char* legend;
        int32_t storedBaud;
        const char* baudField;
        int32_t portIndex;
        int32_t baud;  // expected
        const char* portName;
    };
    const Row rows[] = {
        {"a rate outside the list left as shown", 4000, "4000", 3, 4000, "COM3:"},
        {"a rate typed", 4800, "250000", 0, 250000, "COM0:"},
        {"a stored rate that no field can show again", -1, "-1", 1, -1, "COM1:"},
        {"an emptied rate field", 4800, "", 1, 0, "COM1:"},
        {"no port chosen", 4800, "4800", -1, 4800, "COM-1:"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        settings.Baud = row.storedBaud;
        const GpsDialogValues opened = gpsDialogValues();
        GpsDialogValues confirmed = opened;
        confirmed.portIndex = row.portIndex;
        confirmed.baudText = row.baudField;
        confirmed.autoConnect = true;
        confirmed.enableBluetooth = true;

        storeGpsDialogValues(confirmed, opened);

        EXPECT_EQ(settings.portName, row.portName);
        // After the reset the values can only come from the registry file, which proves that the
        // store also saved them.
        resetGlobals();
        loadGpsSettings();
        EXPECT_EQ(settings.ComPort, row.portIndex);
        EXPECT_EQ(settings.Baud, row.baud);
        EXPECT_EQ(settings.AutoConnect, 1);
        EXPECT_EQ(settings.EnableDTR, 0);
        EXPECT_EQ(settings.EnableBluetooth, 1);
        // Index -1 is saved like any other and gives the name "COM-1:", which must not resolve to
        // a device.
        if (row.portIndex < 0) {
            std::string device;
            EXPECT_FALSE(resolvePortName(settings.portName, device)) << device;
        }
    }
}

}  // namespace
