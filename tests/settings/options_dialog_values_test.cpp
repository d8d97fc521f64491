// What the Options dialog shows and stores: the graph speed as the list's index plus one,
// the interval as typed or as it was, and "Save top speed" in memory only until exit.
#include "settings/options_dialog_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "support/globals.h"
#include "support/settings_file.h"
#include "support/temp_folder.h"

namespace {

// The path of the registry file is kept in a member because the store test also reads and removes
// the file itself.
class OptionsDialogValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        setRegistryReadOnly(false);
        setRegistryPath(file_);
    }
    void TearDown() override { setRegistryPath(""); }

    TempFolder folder_;
    // Members are initialised in the order they are declared, so this must stay below folder_,
    // whose path it uses.
    std::string file_ = folder_.file("registry.reg");
};

// Speeds 1 to 3 give indexes 0 to 2, and other speeds give -1, no selection. INT_MIN is among the
// rows because taking one from it before checking the range would overflow.
TEST_F(OptionsDialogValuesTest, TheGraphListShowsTheSpeedLessOneAndNothingOutsideIt) {
    struct Row {
        int32_t graphSpeed;
        int32_t index;  // expected
    };
    for (const Row row : {Row{1, 0}, Row{2, 1}, Row{3, 2}, Row{0, -1}, Row{4, -1}, Row{INT_MIN, -1},
                          Row{INT_MAX, -1}}) {
        SCOPED_TRACE(row.graphSpeed);
        settings.GraphUpdateSpeed = row.graphSpeed;
        EXPECT_EQ(optionsDialogValues().graphIndex, row.index);
    }
}

// An index of -1 is stored as speed 0, which the list again shows as no selection. The interval
// starts at 1, so "1" is the field left as shown, "30" is typed, and "" differs from what was
// shown and so gives 0.
TEST_F(OptionsDialogValuesTest, StoresTheDialogAndSavesAllButTheTopSpeedAtOnce) {
    struct Row {
        const char* legend;
        int32_t graphIndex;
        const char* intervalField;
        int32_t graphSpeed;  // expected
        int32_t interval;
    };
    const Row rows[] = {
        {"High", 2, "1", 3, 1},
        {"nothing selected", -1, "1", 0, 1},
        {"an interval typed", 0, "30", 1, 30},
        {"an emptied interval", 1, "", 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        settings.UpdateInterval = 1;
        // The opened values are kept apart from the edited copy, because the store compares the
        // two interval texts.
        const OptionsDialogValues opened = optionsDialogValues();
        OptionsDialogValues confirmed = opened;
        confirmed.graphIndex = row.graphIndex;
        confirmed.intervalText = row.intervalField;
        confirmed.dateIndex = 2;
        confirmed.showSpeedDecimal = false;
        confirmed.cycleView = true;
        confirmed.invertScreen = true;
        confirmed.saveTopSpeed = true;

        storeOptionsDialogValues(confirmed, opened);

        EXPECT_EQ(settings.SaveTopSpeed, 1);  // in memory now
        // An empty line means that the file has no such value yet. This must be checked before the
        // load below, which would write the default.
        EXPECT_EQ(storedLine(file_, "SaveTopSpeed"), "");
        // With memory reset, the checks that follow see what the store saved and not what it left
        // in settings.
        resetGlobals();
        loadGeneralSettings();
        EXPECT_EQ(settings.GraphUpdateSpeed, row.graphSpeed);
        EXPECT_EQ(settings.UpdateInterval, row.interval);
        EXPECT_EQ(settings.DateFormat, 2);
        EXPECT_EQ(settings.ShowSpeedDecimal, 0);
        EXPECT_EQ(settings.CycleView, 1);
        EXPECT_EQ(settings.AlwaysMoveGraph, 1);
        EXPECT_EQ(settings.InvertScreen, 1);
        // The load writes the missing "SaveTopSpeed": each row starts without a file.
        std::filesystem::remove(file_);
    }
}

}  // namespace
