// The Logging dialog worked as a person would: each box shows and stores its own column,
// what OK stores is saved (read back through a second load), Cancel stores nothing, and
// its texts fit in every display shape.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <array>
#include <string>

#include "app/main_window.h"
#include "app/setup_dialogs.h"
#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "shell/shell_state.h"
#include "support/dialog_driver.h"
#include "support/globals.h"
#include "support/qt_application.h"
#include "support/settings_file.h"
#include "support/temp_folder.h"

namespace {

// Each box with the text it shows and its column, top to bottom.
struct ColumnBox {
    int id;
    const char* text;
    Flag* column;
};
const std::array<ColumnBox, 12> kBoxes = {{
    {1026, "Position (DDD.DDDDD)", &settings.Position_DEC},
    {1027, "Position (DDDMM.MMM)", &settings.Position_DMM},
    {1038, "Position (OSGB - UK Only)", &settings.Position_OSGB},
    {1028, "Elevation", &settings.Elevation},
    {1029, "Speed (Current)", &settings.SpeedCurrent},
    {1030, "Speed (Average)", &settings.SpeedAverage},
    {1032, "Distance (Trip)", &settings.DistanceTrip},
    {1033, "Distance (Total)", &settings.DistanceTotal},
    {1034, "Satellites", &settings.Satellites},
    {1035, "HDOP", &settings.HDOP},
    {1037, "Local Date/Time", &settings.LOC},
    {1039, "Grid Locator", &settings.GridLocator},
}};

class LoggingDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        setRegistryReadOnly(false);
        setRegistryPath(file_);
        resetGlobals();
    }
    void TearDown() override { setRegistryPath(""); }

    TempFolder folder_;
    std::string file_ = folder_.file("registry.reg");
};

// Opened with only box `shown` set, the person unticks it and ticks the next one.
TEST_F(LoggingDialogTest, EachBoxShowsAndStoresItsOwnColumn) {
    for (std::size_t shown = 0; shown < kBoxes.size(); ++shown) {
        SCOPED_TRACE(kBoxes[shown].text);
        resetGlobals();
        *kBoxes[shown].column = 1;
        const std::size_t next = (shown + 1) % kBoxes.size();
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&](SetupDialog* dialog) {
            for (std::size_t i = 0; i < kBoxes.size(); ++i) {
                auto* box = control<QCheckBox>(dialog, kBoxes[i].id);
                EXPECT_EQ(box->text().toStdString(), kBoxes[i].text);
                EXPECT_TRUE(box->isEnabled());
                EXPECT_EQ(box->isChecked(), i == shown) << kBoxes[i].text;
            }
            clickTick(dialog, kBoxes[shown].id);
            clickTick(dialog, kBoxes[next].id);
            pressSoftKey(dialog, kDialogOkCommand);
        });
        runLoggingDialog(&window);

        resetGlobals();
        loadLogColumnSettings();
        for (std::size_t i = 0; i < kBoxes.size(); ++i) {
            EXPECT_EQ(kBoxes[i].column->load(), i == next ? 1 : 0) << kBoxes[i].text;
        }
    }
}

TEST_F(LoggingDialogTest, CancelStoresNothing) {
    MainWindow window(240, 294, 1, "");
    answerNextSetupDialog([](SetupDialog* dialog) {
        for (const ColumnBox& box : kBoxes) {
            clickTick(dialog, box.id);
        }
        pressSoftKey(dialog, kDialogCancelCommand);
    });
    runLoggingDialog(&window);
    for (const ColumnBox& box : kBoxes) {
        EXPECT_EQ(box.column->load(), 0) << box.text;
    }
    EXPECT_EQ(storedLine(file_, "Position_DEC"), "");
}

TEST_F(LoggingDialogTest, TextsFitInEveryDisplayShape) {
    expectTextsFitInEveryShape(runLoggingDialog);
}

}  // namespace
