// What the Units dialog shows and stores: every number as "%d" and back, a field left as
// shown keeping its setting, the labels following the new units, the group saved.
#include "settings/units_dialog_values.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "nav/fix_state.h"
#include "nav/units.h"
#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "support/globals.h"
#include "support/temp_folder.h"

namespace {

// Every test starts from reset globals and a registry path inside its own temporary folder. What
// storeUnitsDialogValues saves there is what loadUnitSettings reads back, so no test depends on
// values that another one stored.
class UnitsDialogValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry.reg"));
    }
    // The path into folder_ is dropped here because the member is destroyed only after TearDown
    // has run.
    void TearDown() override { setRegistryPath(""); }

    TempFolder folder_;
};

TEST_F(UnitsDialogValuesTest, ANumberLeftAsShownKeepsItsSettingAndAChangedOneIsRead) {
    struct Row {
        const char* legend;
        int32_t stored;
        const char* field;  // nullptr: left as shown
        int32_t expected;
    };
    // Too large a number ends at the highest 32-bit value instead of wrapping, an emptied field
    // counts as 0, and "0080" is read as decimal 80 rather than as octal.
    const Row rows[] = {
        {"a negative offset left as shown", -15, nullptr, -15},
        {"a negative offset typed over", -15, "15", 15},
        {"an emptied field", 120, "", 0},
        {"a number beyond 32 bits", 120, "99999999999", 2147483647},
        {"leading zeros", 120, "0080", 80},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        settings.SpeedLimit3 = row.stored;
        settings.MaxElev = row.stored;
        settings.ElevOffset = row.stored;
        settings.MaxSpeed = row.stored;
        settings.MovementTolerance = row.stored;
        const UnitsDialogValues opened = unitsDialogValues();
        EXPECT_EQ(opened.elevOffsetText, std::to_string(row.stored));
        // The store gets both the values as shown and the values as confirmed. With a null field
        // the two are equal, and -15 has to come back as -15.
        UnitsDialogValues confirmed = opened;
        if (row.field != nullptr) {
            confirmed.limitTexts[3] = row.field;
            confirmed.maxElevText = row.field;
            confirmed.elevOffsetText = row.field;
            confirmed.maxSpeedText = row.field;
            confirmed.movementToleranceText = row.field;
        }

        storeUnitsDialogValues(confirmed, opened);

        // Resetting the globals between store and load makes sure the checked numbers come from
        // the registry and not from memory.
        resetGlobals();
        loadUnitSettings();
        EXPECT_EQ(settings.SpeedLimit3, row.expected);
        EXPECT_EQ(settings.MaxElev, row.expected);
        EXPECT_EQ(settings.ElevOffset, row.expected);
        EXPECT_EQ(settings.MaxSpeed, row.expected);
        EXPECT_EQ(settings.MovementTolerance, row.expected);
    }
}

TEST_F(UnitsDialogValuesTest, TheLabelsFollowTheUnitsStoredBeforeThem) {
    struct Row {
        int32_t units;
        int32_t elevUnits;
        const char* speedLabel;
        const char* elevationLabel;
    };
    // The start is km/h and metres, so the first row changes both units, the second only the speed
    // unit and the third only the elevation unit.
    for (const Row row :
         {Row{0, 1, "knots", "ft"}, Row{2, 0, "mph", "m"}, Row{1, 1, "km/h", "ft"}}) {
        SCOPED_TRACE(row.speedLabel);
        resetGlobals();
        settings.Units = 1;
        settings.ElevUnits = 0;
        // The labels are first brought in line with the starting units, so a label that the store
        // failed to refresh would still read "km/h" or "m".
        refreshUnitLabels(unitSystem(), elevationUnit());
        const UnitsDialogValues opened = unitsDialogValues();
        UnitsDialogValues confirmed = opened;
        confirmed.unitsIndex = row.units;
        confirmed.elevUnitsIndex = row.elevUnits;
        confirmed.locDisplayIndex = 4;

        storeUnitsDialogValues(confirmed, opened);

        {
            // The labels are read under the mutex of fixState, and the block releases it before
            // resetGlobals runs.
            std::lock_guard lock(fixStateMutex);
            EXPECT_EQ(fixState.speedUnitLabel, row.speedLabel);
            EXPECT_EQ(fixState.elevationUnitLabel, row.elevationLabel);
        }
        resetGlobals();
        loadUnitSettings();
        EXPECT_EQ(settings.Units, row.units);
        EXPECT_EQ(settings.ElevUnits, row.elevUnits);
        EXPECT_EQ(settings.LocDisplay, 4);
    }
}

}  // namespace
