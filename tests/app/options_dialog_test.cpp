// The Options dialog worked as a person would: what it opens with, what OK stores and
// saves (read back through a second load), "Save top speed" waiting for the exit, Cancel,
// and its texts in every display shape.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <functional>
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

// Opens the dialog on prepared settings through answerNextSetupDialog and runOptionsDialog, then
// compares the settings in memory, the settings after a reload and single lines of the file. The
// globals are reset before each reload, so a value can only come back if it was saved. The top
// speed switch takes a different path from the rest: OK changes it in memory, and saveRunState
// writes it. Each table row gets its own settings file.
constexpr int kDateList = 1019;
constexpr int kGraphList = 1020;
constexpr int kInterval = 1013;
// The boxes top to bottom.
constexpr int kSpeedDecimalBox = 1028;
constexpr int kCycleViewBox = 1030;
constexpr int kMoveGraphBox = 1032;
// The ids do not follow the order on the screen: 1031 comes below 1032.
constexpr int kMirrorBox = 1031;
constexpr int kTopSpeedBox = 1033;

// Keeps a temporary folder for the settings files. Tests without a table use the one made in
// SetUp, while table tests ask for a new one in each row.
class OptionsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        useFreshSettings();
    }
    void TearDown() override { setRegistryPath(""); }
    void useFreshSettings() {
        // Counts up before use, so the first file is "registry1.reg" and no two calls in a test
        // share one.
        file_ = folder_.file("registry" + std::to_string(++files_) + ".reg");
        setRegistryReadOnly(false);
        setRegistryPath(file_);
        resetGlobals();
    }

    TempFolder folder_;
    int files_ = 0;
    std::string file_;
};

// Gives an empty string when no entry is selected, which the row with values outside the lists
// relies on.
std::string comboText(SetupDialog* dialog, int id) {
    return control<QComboBox>(dialog, id)->currentText().toStdString();
}

TEST_F(OptionsDialogTest, OpensOnTheStoredValues) {
    struct Row {
        const char* legend;
        int32_t dateFormat;
        int32_t graphSpeed;
        const char* dateText;  // expected
        const char* graphText;
    };
    // The graph speed is stored as the list position plus one: 1 is Low, 2 is Normal and 3 is
    // High, so 0 matches no entry. The date format is the position itself, from 0 to 2, so 3
    // matches none.
    const Row rows[] = {
        {"graph speed 2 opens on Normal", 0, 2, "dd/mm/yyyy", "Normal"},
        {"graph speed 1 opens on Low", 2, 1, "yyyymmdd", "Low"},
        {"graph speed 3 opens on High", 1, 3, "mm/dd/yyyy", "High"},
        {"values outside the lists select nothing", 3, 0, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        useFreshSettings();
        settings.DateFormat = row.dateFormat;
        settings.GraphUpdateSpeed = row.graphSpeed;
        settings.UpdateInterval = 7;
        // Two boxes that start unticked are switched on here, while the mirror box stays off, so a
        // box bound to the wrong setting is likely to show.
        settings.CycleView = 1;
        settings.SaveTopSpeed = 1;
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&](SetupDialog* dialog) {
            EXPECT_EQ(comboText(dialog, kDateList), row.dateText);
            EXPECT_EQ(comboText(dialog, kGraphList), row.graphText);
            EXPECT_EQ(control<QLineEdit>(dialog, kInterval)->text(), QStringLiteral("7"));
            EXPECT_TRUE(control<QCheckBox>(dialog, kSpeedDecimalBox)->isChecked());  // start
            EXPECT_TRUE(control<QCheckBox>(dialog, kCycleViewBox)->isChecked());
            EXPECT_TRUE(control<QCheckBox>(dialog, kMoveGraphBox)->isChecked());  // start
            EXPECT_FALSE(control<QCheckBox>(dialog, kMirrorBox)->isChecked());
            EXPECT_TRUE(control<QCheckBox>(dialog, kTopSpeedBox)->isChecked());
        });
        runOptionsDialog(&window);
    }
}

TEST_F(OptionsDialogTest, OkStoresWhatTheDialogShowsAndSavesIt) {
    struct Row {
        const char* legend;
        int32_t graphSpeed;  // stored before
        std::function<void(SetupDialog*)> answer;
        int32_t expectedGraphSpeed;
        int32_t expectedDate;
        int32_t expectedInterval;
    };
    // Going back, the position plus one is stored: High at position 2 gives 3 and Low at 0 gives
    // 1. A stored 9 selects nothing, which is position -1, so OK writes 0. Refused letters leave
    // the interval without a number, and that is stored as 0, not as the earlier 5.
    const Row rows[] = {
        {"unchanged", 2, [](SetupDialog*) {}, 2, 1, 5},
        {"High stores 3", 2, [](SetupDialog* dialog) { pickItem(dialog, kGraphList, 2); }, 3, 1, 5},
        {"Low stores 1", 3, [](SetupDialog* dialog) { pickItem(dialog, kGraphList, 0); }, 1, 1, 5},
        {"nothing selected stores 0", 9, [](SetupDialog*) {}, 0, 1, 5},
        {"a date format picked", 2, [](SetupDialog* dialog) { pickItem(dialog, kDateList, 2); }, 2,
         2, 5},
        {"an interval typed", 2,
         [](SetupDialog* dialog) { typeInto(dialog, kInterval, QStringLiteral("30")); }, 2, 1, 30},
        {"letters never get into the interval", 2,
         [](SetupDialog* dialog) { typeInto(dialog, kInterval, QStringLiteral("abc")); }, 2, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        useFreshSettings();
        settings.GraphUpdateSpeed = row.graphSpeed;
        // The date format and interval differ from their start value of 0, so rows that leave them
        // alone still prove that both are saved.
        settings.DateFormat = 1;
        settings.UpdateInterval = 5;
        MainWindow window(240, 294, 1, "");
        answerNextSetupDialog([&](SetupDialog* dialog) {
            row.answer(dialog);
            // Every box is clicked once, so each setting ends as the opposite of its start value:
            // ShowSpeedDecimal and AlwaysMoveGraph go from 1 to 0, CycleView and InvertScreen from
            // 0 to 1.
            for (const int box :
                 {kSpeedDecimalBox, kCycleViewBox, kMoveGraphBox, kMirrorBox, kTopSpeedBox}) {
                clickTick(dialog, box);
            }
            pressSoftKey(dialog, kDialogOkCommand);
            EXPECT_FALSE(dialog->isVisible());
        });
        runOptionsDialog(&window);
        EXPECT_EQ(settings.SaveTopSpeed, 1);
        EXPECT_EQ(storedLine(file_, "SaveTopSpeed"), "");  // not until the exit

        // Drops what OK left in memory; from here on, only saved values can pass.
        resetGlobals();
        loadGeneralSettings();
        EXPECT_EQ(settings.GraphUpdateSpeed, row.expectedGraphSpeed);
        EXPECT_EQ(settings.DateFormat, row.expectedDate);
        EXPECT_EQ(settings.UpdateInterval, row.expectedInterval);
        EXPECT_EQ(settings.ShowSpeedDecimal, 0);
        EXPECT_EQ(settings.CycleView, 1);
        EXPECT_EQ(settings.AlwaysMoveGraph, 0);
        EXPECT_EQ(settings.InvertScreen, 1);
        // It was 1 in memory a moment ago. The reset put it back to 0 and the file has no line for
        // it, so it stays 0.
        EXPECT_EQ(settings.SaveTopSpeed, 0);
    }
}

TEST_F(OptionsDialogTest, TheTopSpeedSwitchReachesTheFileWithTheRunState) {
    MainWindow window(240, 294, 1, "");
    answerNextSetupDialog([](SetupDialog* dialog) {
        clickTick(dialog, kTopSpeedBox);
        pressSoftKey(dialog, kDialogOkCommand);
    });
    runOptionsDialog(&window);
    // This call is what writes the switch. With OK alone, the reload below would give 0, as in the
    // test before.
    saveRunState();
    resetGlobals();
    loadGeneralSettings();
    EXPECT_EQ(settings.SaveTopSpeed, 1);
}

TEST_F(OptionsDialogTest, CancelStoresNothing) {
    // Set to a value other than the one picked below: entry 2 would store 3, so a Cancel that
    // stored anything would be noticed.
    settings.GraphUpdateSpeed = 2;
    MainWindow window(240, 294, 1, "");
    answerNextSetupDialog([](SetupDialog* dialog) {
        pickItem(dialog, kGraphList, 2);
        pickItem(dialog, kDateList, 2);
        typeInto(dialog, kInterval, QStringLiteral("30"));
        for (const int box :
             {kSpeedDecimalBox, kCycleViewBox, kMoveGraphBox, kMirrorBox, kTopSpeedBox}) {
            clickTick(dialog, box);
        }
        pressSoftKey(dialog, kDialogCancelCommand);
    });
    runOptionsDialog(&window);
    EXPECT_EQ(settings.GraphUpdateSpeed, 2);
    // The date format, the interval and the five switches were left at their start values, and
    // every one was changed in the dialog, so each check can fail.
    EXPECT_EQ(settings.DateFormat, 0);
    EXPECT_EQ(settings.UpdateInterval, 0);
    EXPECT_EQ(settings.ShowSpeedDecimal, 1);
    EXPECT_EQ(settings.CycleView, 0);
    EXPECT_EQ(settings.AlwaysMoveGraph, 1);
    EXPECT_EQ(settings.InvertScreen, 0);
    EXPECT_EQ(settings.SaveTopSpeed, 0);
    // An empty result means that the file has no such line, so Cancel did not save the old values
    // either.
    EXPECT_EQ(storedLine(file_, "GraphUpdateSpeed"), "");
}

TEST_F(OptionsDialogTest, TextsFitInEveryDisplayShape) {
    expectTextsFitInEveryShape(runOptionsDialog);
}

}  // namespace
