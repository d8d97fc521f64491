// The GPS Options dialog worked as a person would: what it opens with, what OK stores and
// saves (read back through a second load), a port typed as a path or a network source,
// Cancel, and its texts in every display shape.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/setup_dialogs.h"
#include "platform/port_map.h"
#include "platform/registry.h"
#include "platform/serial_ports.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "shell/shell_state.h"
#include "support/dialog_driver.h"
#include "support/globals.h"
#include "support/port_map_entry.h"
#include "support/qt_application.h"
#include "support/settings_file.h"
#include "support/temp_folder.h"

namespace {

// Runs the dialog against a temporary device folder and settings file, so that the machine's own
// ports and settings play no part. Each case sets the stored values, arms answerNextSetupDialog
// with what the person does, and then calls runGpsOptionsDialog. Where saving matters, the globals
// are reset and loadGpsSettings reads the file back, so a value that was only kept in memory would
// be noticed. Sources typed as a port are also followed through the port map and resolvePortName.
// Controls are found by their numeric ids.
constexpr int kPortList = 1012;
constexpr int kBaudList = 1014;

// Holds the temporary folder and the path of the current settings file, which the Cancel test
// reads directly. Table tests call useFreshSettings again for each row, so no row sees what an
// earlier one saved.
class GpsOptionsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        useFreshSettings();
    }
    void TearDown() override {
        // The device root and the settings path are set through global functions and would
        // otherwise carry over into later tests.
        setDeviceRoot("");
        setRegistryPath("");
    }
    // A machine without serial devices, an empty settings file and the start values, for
    // each row of a table.
    void useFreshSettings() {
        // The counter gives each call its own names: the first uses "machine1" and
        // "registry1.reg", the second "machine2" and "registry2.reg".
        ++files_;
        const std::filesystem::path root = folder_.path() / ("machine" + std::to_string(files_));
        std::filesystem::create_directories(root / "dev");
        setDeviceRoot(root.string());
        file_ = folder_.file("registry" + std::to_string(files_) + ".reg");
        // OK has to be able to write the file, whatever an earlier test left this switch at.
        setRegistryReadOnly(false);
        setRegistryPath(file_);
        resetGlobals();
    }

    TempFolder folder_;
    int files_ = 0;
    std::string file_;
};

void typeIntoCombo(SetupDialog* dialog, int id, const QString& text) {
    // Needs an editable combo box, since lineEdit() is null for any other.
    QLineEdit* edit = control<QComboBox>(dialog, id)->lineEdit();
    edit->selectAll();
    // Empties the field first. The text then arrives key by key, so whatever the field refuses is
    // dropped one character at a time, as with the "x" in "96x00".
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

TEST_F(GpsOptionsDialogTest, OpensOnTheStoredPortRateAndSwitches) {
    struct Row {
        const char* legend;
        int32_t comPort;
        int32_t baud;
        int32_t autoConnect;
        // The position in the port list, which equals the COM number; -1 means that no entry is
        // selected.
        int index;  // expected
        const char* portText;
        const char* baudText;
        bool autoConnectTicked;
    };
    // Ports 42 and -1 have no entry, so the port field stays empty. A rate of 4000 is still shown
    // as text although the list lacks it. The tick stands for exactly 1, so a stored AutoConnect
    // of 2 opens unticked.
    const Row rows[] = {
        {"COM3 at 9600", 3, 9600, 1, 3, "COM3:", "9600", true},
        {"a rate outside the list", 0, 4000, 0, 0, "COM0:", "4000", false},
        {"a port outside the list", 42, 4800, 0, -1, "", "4800", false},
        {"no port", -1, 4800, 0, -1, "", "4800", false},
        {"AutoConnect above 1 is not the dialog's tick", 1, 4800, 2, 1, "COM1:", "4800", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        useFreshSettings();
        settings.ComPort = row.comPort;
        settings.Baud = row.baud;
        settings.AutoConnect = row.autoConnect;
        // DTR is switched on while Bluetooth keeps its start value, so two boxes bound to each
        // other's setting would fail the checks below.
        settings.EnableDTR = 1;
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&](SetupDialog* dialog) {
            auto* port = control<QComboBox>(dialog, kPortList);
            EXPECT_EQ(port->count(), 10);
            EXPECT_EQ(port->currentIndex(), row.index);
            EXPECT_EQ(port->currentText().toStdString(), row.portText);
            EXPECT_EQ(control<QComboBox>(dialog, kBaudList)->currentText().toStdString(),
                      row.baudText);
            EXPECT_EQ(control<QCheckBox>(dialog, 1023)->isChecked(), row.autoConnectTicked);
            EXPECT_TRUE(control<QCheckBox>(dialog, 1027)->isChecked());
            EXPECT_FALSE(control<QCheckBox>(dialog, 1028)->isChecked());
        });
        runGpsOptionsDialog(&window);
    }
}

TEST_F(GpsOptionsDialogTest, OkStoresWhatTheDialogShowsAndSavesIt) {
    struct Row {
        const char* legend;
        int32_t comPort;  // stored before
        int32_t baud;
        std::function<void(SetupDialog*)> answer;
        int32_t expectedPort;
        int32_t expectedBaud;
        uint8_t dtr;
    };
    // A listed port is stored as its position, so entry 4 gives COM4, and entry 8 of the rates is
    // 115200. With nothing selected the position is -1, and that is what gets stored, both for a
    // stored port of 42 and for the typed "usb".
    const Row rows[] = {
        {"a rate outside the list kept", 1, 4000, [](SetupDialog*) {}, 1, 4000, 0},
        {"a stored port that matches no entry stores -1", 42, 4800, [](SetupDialog*) {}, -1, 4800,
         0},
        {"a port and a rate picked", 1, 4800,
         [](SetupDialog* dialog) {
             pickItem(dialog, kPortList, 4);
             pickItem(dialog, kBaudList, 8);
         },
         4, 115200, 0},
        {"a rate typed", 1, 4800,
         [](SetupDialog* dialog) { typeIntoCombo(dialog, kBaudList, QStringLiteral("250000")); }, 1,
         250000, 0},
        {"letters never get into the rate", 1, 4800,
         [](SetupDialog* dialog) { typeIntoCombo(dialog, kBaudList, QStringLiteral("96x00")); }, 1,
         9600, 0},
        {"DTR ticked", 2, 4800, [](SetupDialog* dialog) { clickTick(dialog, 1027); }, 2, 4800, 1},
        {"text that is no entry and no path", 1, 4800,
         [](SetupDialog* dialog) { typeIntoCombo(dialog, kPortList, QStringLiteral("usb")); }, -1,
         4800, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        useFreshSettings();
        settings.ComPort = row.comPort;
        settings.Baud = row.baud;
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&](SetupDialog* dialog) {
            row.answer(dialog);
            // These two boxes start unticked and are clicked in each row, so AutoConnect and
            // EnableBluetooth must both come back as 1. Box 1027 is left to the row that tests
            // DTR.
            clickTick(dialog, 1023);
            clickTick(dialog, 1028);
            pressSoftKey(dialog, kDialogOkCommand);
            EXPECT_FALSE(dialog->isVisible());
        });
        runGpsOptionsDialog(&window);
        EXPECT_FALSE(shellState.modalUiOpen);
        // The name is built from the number even when there is no port: 4 gives "COM4:" and -1
        // gives "COM-1:".
        EXPECT_EQ(settings.portName, "COM" + std::to_string(row.expectedPort) + ":");

        // Clears the values OK left in memory, so that the checks below see what the file holds.
        resetGlobals();
        loadGpsSettings();
        EXPECT_EQ(settings.ComPort, row.expectedPort);
        EXPECT_EQ(settings.Baud, row.expectedBaud);
        EXPECT_EQ(settings.AutoConnect, 1);
        EXPECT_EQ(settings.EnableDTR, row.dtr);
        EXPECT_EQ(settings.EnableBluetooth, 1);
        if (row.expectedPort < 0) {
            std::string device;  // the name matches no port, and nothing breaks
            EXPECT_FALSE(resolvePortName(settings.portName, device)) << device;
        }
    }
}

TEST_F(GpsOptionsDialogTest, APathOrANetworkSourceTypedAsThePortIsRememberedInThePortMap) {
    struct Row {
        const char* legend;
        std::vector<int> mapped;  // numbers that name other devices
        int32_t comPort;          // stored before: the entry selected while typing
        const char* typed;
        int32_t expectedPort;  // -1: nothing remembered
    };
    // The number taken is the first free one counting up from COM1, with COM0 tried last: 1 and 2
    // in use give 3, and 1 to 9 in use give 0. The selected entry counts only when the map is
    // full, so a stored port of 4 still yields COM1 in an empty map, while 6 is overwritten in a
    // full one. An address that lacks its port is not remembered and stores -1.
    const Row rows[] = {
        {"a device path takes COM1 in an empty map", {}, 4, "/dev/ttyUSB3", 1},
        {"the next free number", {1, 2}, 1, "/dev/ttyUSB3", 3},
        {"COM0 last", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, "gpsd://localhost", 0},
        {"gpsd on another host and port", {1}, 1, "gpsd://gps.local:2948", 2},
        {"a TCP server", {}, 1, "tcp://192.0.2.7:10110", 1},
        {"a UDP listener on one address", {}, 1, "udp://[::1]:10110", 1},
        {"a full map replaces the entry selected",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         6,
         "udp://:10110",
         6},
        {"a TCP server without its port", {}, 1, "tcp://phone", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        useFreshSettings();
        for (const int number : row.mapped) {
            // Each occupied number gets a device of its own, such as "/dev/ttyS3" for 3, so an
            // overwritten or shifted entry shows in the comparison.
            mapPort(number, "/dev/ttyS" + std::to_string(number));
        }
        // The whole map is kept, so the later comparison also covers the entries that must not
        // change.
        const std::vector<std::string> before = readPortMap();
        settings.ComPort = row.comPort;
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&](SetupDialog* dialog) {
            typeIntoCombo(dialog, kPortList, QString::fromUtf8(row.typed));
            pressSoftKey(dialog, kDialogOkCommand);
        });
        runGpsOptionsDialog(&window);

        resetGlobals();
        loadGpsSettings();
        EXPECT_EQ(settings.ComPort, row.expectedPort);
        std::vector<std::string> expected = before;
        if (row.expectedPort >= 0) {
            // Only the chosen number differs from the earlier map. When nothing is remembered, the
            // map must be exactly as before.
            expected[row.expectedPort] = row.typed;
        }
        EXPECT_EQ(readPortMap(), expected);
        std::string device;
        EXPECT_EQ(resolvePortName(settings.portName, device), row.expectedPort >= 0);
        if (row.expectedPort >= 0) {
            EXPECT_EQ(device, row.typed);
        }
    }
}

TEST_F(GpsOptionsDialogTest, EnterInThePortFieldConfirmsWhatWasTyped) {
    MainWindow window(240, 294, 1, "");
    answerNextSetupDialog([](SetupDialog* dialog) {
        typeIntoCombo(dialog, kPortList, QStringLiteral("/dev/rfcomm0"));
        // The key goes to the field itself, where a person's focus would be, and it alone has to
        // close the dialog as OK does.
        QTest::keyClick(control<QComboBox>(dialog, kPortList)->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    runGpsOptionsDialog(&window);
    EXPECT_EQ(settings.ComPort, 1);
    EXPECT_EQ(settings.portName, "COM1:");
    std::string device;
    // The stored name must lead back to the typed path, which shows that the map entry and the
    // port number were saved together.
    ASSERT_TRUE(resolvePortName(settings.portName, device));
    EXPECT_EQ(device, "/dev/rfcomm0");
}

TEST_F(GpsOptionsDialogTest, ARememberedSourceShowsInTheListUnderItsNumber) {
    // Mapped before the dialog is opened, so that the list can show the source next to its number.
    mapPort(3, "gpsd://localhost:2947");
    settings.ComPort = 3;
    MainWindow window(240, 294, 1, "");
    answerNextSetupDialog([](SetupDialog* dialog) {
        EXPECT_EQ(control<QComboBox>(dialog, kPortList)->currentText().toStdString(),
                  "COM3: gpsd://localhost:2947");
        pressSoftKey(dialog, kDialogOkCommand);
    });
    runGpsOptionsDialog(&window);
    EXPECT_EQ(settings.ComPort, 3);
    EXPECT_EQ(readPortMap()[3], "gpsd://localhost:2947");
}

TEST_F(GpsOptionsDialogTest, CancelStoresNothing) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        useFreshSettings();
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&](SetupDialog* dialog) {
            pickItem(dialog, kPortList, 5);
            typeIntoCombo(dialog, kBaudList, QStringLiteral("9600"));
            clickTick(dialog, 1023);
            clickTick(dialog, 1027);
            clickTick(dialog, 1028);
            // Typed last, over the picked entry, so a map written before the dialog is confirmed
            // would show in the check of readPortMap.
            typeIntoCombo(dialog, kPortList, QStringLiteral("/dev/ttyUSB3"));
            if (escape) {
                QTest::keyClick(control<QComboBox>(dialog, kPortList)->lineEdit(), Qt::Key_Escape);
            } else {
                pressSoftKey(dialog, kDialogCancelCommand);
            }
        });
        runGpsOptionsDialog(&window);
        // These are the start values from resetGlobals, each different from what was picked, typed
        // or ticked above.
        EXPECT_EQ(settings.ComPort, 1);
        EXPECT_EQ(settings.Baud, 4800);
        EXPECT_EQ(settings.AutoConnect, 0);
        EXPECT_EQ(settings.EnableDTR, 0);
        EXPECT_EQ(settings.EnableBluetooth, 0);
        EXPECT_EQ(storedLine(file_, "ComPort"), "");
        // One empty string for each port number, which means that nothing was remembered.
        EXPECT_EQ(readPortMap(), std::vector<std::string>(kComPortCount));
    }
}

TEST_F(GpsOptionsDialogTest, TextsFitInEveryDisplayShape) {
    expectTextsFitInEveryShape(runGpsOptionsDialog);
}

}  // namespace
