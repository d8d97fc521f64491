// The Action Button dialog worked as a person would: the left soft key's action ("Log
// Camera" only with a camera database), the calendar key and the hiding soft-key bar,
// read back through a second load of the settings file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <string>

#include "app/main_window.h"
#include "app/setup_dialogs.h"
#include "cameras/camera_records.h"
#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "shell/shell_state.h"
#include "support/dialog_driver.h"
#include "support/globals.h"
#include "support/qt_application.h"
#include "support/temp_folder.h"

namespace {

// The numbers by which control() and pickItem() find the action list and the two check boxes.
constexpr int kActionList = 1045;
constexpr int kOverrideCalendar = 1053;
constexpr int kAutoHide = 1034;

// A click on the box's tick, where a person clicks (the box is wider than its text).
void clickBox(SetupDialog* dialog, int id) {
    QCheckBox* box = control<QCheckBox>(dialog, id);
    // Half the height serves for both coordinates: on a box 20 pixels high the click lands at
    // 10,10, on the tick at the left end. The middle of a wide box may lie past its text, where a
    // check box does not take a click.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// Gives each test a settings file of its own in a temporary folder. The tests with rows call
// SetUp() again for each row, so that no row sees what the one before left in memory.
class ActionButtonDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        resetGlobals();
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry.reg"));
    }
    void TearDown() override {
        // The flag and the path are global and outlive the fixture, so both are put back for the
        // tests that follow.
        cameraDatabaseLoaded = false;
        setRegistryPath("");
    }

    // Stores the three settings and loads them again as the next start does.
    void storeThenLoadAgain(int32_t button, uint8_t remap, uint8_t autoHide) {
        settings.Button = button;
        settings.RemapButton1 = remap;
        settings.AutoHideMenubar = autoHide;
        saveButtonSettings();
        // Wiped between saving and loading, so that what the settings hold afterwards can only
        // have come through the file.
        resetGlobals();
        loadButtonSettings();
    }

    TempFolder folder_;
};

TEST_F(ActionButtonDialogTest, OpensOnTheStoredActionAndStoresItAgain) {
    struct Row {
        const char* legend;
        int32_t button;
        bool databaseLoaded;
        int items;
        QString shown;  // the selected item's text, empty for none
        int32_t stored;
    };
    // An action is stored as its position in the list. Without a database the six items are 0 to
    // 5, so 6 selects nothing; with one there are seven and 6 is "Log Camera". A combo box with no
    // selection reports -1, and that is what OK then stores.
    const Row rows[] = {
        {"GPS", 0, false, 6, QStringLiteral("GPS"), 0},
        {"Exit", 5, false, 6, QStringLiteral("Exit"), 5},
        {"Log Camera without a database: nothing selected, -1", 6, false, 6, QString(), -1},
        {"Log Camera with a database loaded", 6, true, 7, QStringLiteral("Log Camera"), 6},
        {"a hand-edited 9: nothing selected", 9, true, 7, QString(), -1},
        {"-1 stays -1", -1, false, 6, QString(), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        storeThenLoadAgain(row.button, 0, 1);
        // Has to be set before the dialog runs, because it decides whether the list gets six or
        // seven items.
        cameraDatabaseLoaded = row.databaseLoaded;
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&row](SetupDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Action Button"));
            QComboBox* list = control<QComboBox>(dialog, kActionList);
            EXPECT_EQ(list->count(), row.items);
            EXPECT_EQ(list->currentText(), row.shown);
            pressSoftKey(dialog, kDialogOkCommand);
        });
        runActionButtonDialog(&window);
        // Checked twice: here in memory, as the dialog left it, and below after a reset and a
        // load, as the file holds it.
        EXPECT_EQ(settings.Button.load(), row.stored);
        resetGlobals();
        loadButtonSettings();
        EXPECT_EQ(settings.Button.load(), row.stored);
    }
}

TEST_F(ActionButtonDialogTest, PickedActionAndBoxesReachTheSettingsFile) {
    struct Row {
        const char* legend;
        int pick;
        bool clickOverride;
        bool clickAutoHide;
        int32_t button;
        uint8_t remap;
        uint8_t autoHide;
    };
    // Each row starts from action 0, calendar key free and bar hiding, stored as 0, 0, 1. A click
    // flips its box, so the second row turns the middle value to 1 and the third turns the last to
    // 0, while the first row must keep both.
    const Row rows[] = {
        {"Mute, boxes as they were", 4, false, false, 4, 0, 1},
        {"Reset Trip, calendar key taken", 1, true, false, 1, 1, 1},
        {"Log (KML), bar stays", 3, false, true, 3, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        storeThenLoadAgain(0, 0, 1);
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&row](SetupDialog* dialog) {
            // The stored start values have to show in the boxes, or the clicks below would flip
            // them the wrong way.
            EXPECT_FALSE(control<QCheckBox>(dialog, kOverrideCalendar)->isChecked());
            EXPECT_TRUE(control<QCheckBox>(dialog, kAutoHide)->isChecked());
            pickItem(dialog, kActionList, row.pick);
            if (row.clickOverride) {
                clickBox(dialog, kOverrideCalendar);
            }
            if (row.clickAutoHide) {
                clickBox(dialog, kAutoHide);
            }
            pressSoftKey(dialog, kDialogOkCommand);
        });
        runActionButtonDialog(&window);
        // Reset first, so that the three values compared below are read from the file and not left
        // over from the dialog.
        resetGlobals();
        loadButtonSettings();
        EXPECT_EQ(settings.Button.load(), row.button);
        EXPECT_EQ(settings.RemapButton1.load(), row.remap);
        EXPECT_EQ(settings.AutoHideMenubar.load(), row.autoHide);
    }
}

TEST_F(ActionButtonDialogTest, CancelStoresNothing) {
    // Start values that the edits below would change if they were kept: action 2 to 5 and the
    // calendar key from 1 to 0.
    storeThenLoadAgain(2, 1, 0);
    MainWindow window(240, 294, 1, "");
    answerNextSetupDialog([](SetupDialog* dialog) {
        EXPECT_TRUE(control<QCheckBox>(dialog, kOverrideCalendar)->isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, kAutoHide)->isChecked());
        pickItem(dialog, kActionList, 5);
        clickBox(dialog, kOverrideCalendar);
        pressSoftKey(dialog, kDialogCancelCommand);
    });
    runActionButtonDialog(&window);
    EXPECT_FALSE(shellState.modalUiOpen);
    // In memory first; the same values are read again after the load, so a cancel that saved to
    // the file without touching memory would show as well.
    EXPECT_EQ(settings.Button.load(), 2);
    EXPECT_EQ(settings.RemapButton1.load(), 1);
    resetGlobals();
    loadButtonSettings();
    EXPECT_EQ(settings.Button.load(), 2);
    EXPECT_EQ(settings.RemapButton1.load(), 1);
    EXPECT_EQ(settings.AutoHideMenubar.load(), 0);
}

TEST_F(ActionButtonDialogTest, TextsFitInEveryDisplayShape) {
    // With a database the list also has its seventh item, "Log Camera", so the dialog is measured
    // with its full list.
    cameraDatabaseLoaded = true;
    expectTextsFitInEveryShape(runActionButtonDialog);
}

}  // namespace
