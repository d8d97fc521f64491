// The Logging dialog's twelve boxes, each bound to its own column and saved with the
// group.
#include "settings/logging_dialog_values.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "support/globals.h"
#include "support/temp_folder.h"

namespace {

// The registry file lives in the fixture's own temp folder, so what one test saves is not seen by
// another.
class LoggingDialogValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry.reg"));
    }
    void TearDown() override { setRegistryPath(""); }

    TempFolder folder_;
};

// The columns in the order of the boxes.
Flag* const kColumns[kLogColumnCount] = {
    &settings.Position_DEC, &settings.Position_DMM,  &settings.Position_OSGB,
    &settings.Elevation,    &settings.SpeedCurrent,  &settings.SpeedAverage,
    &settings.DistanceTrip, &settings.DistanceTotal, &settings.Satellites,
    &settings.HDOP,         &settings.LOC,           &settings.GridLocator};

// One column at a time is set, so a box bound to the wrong column shows up as a tick in the wrong
// place.
TEST_F(LoggingDialogValuesTest, EachBoxShowsAndStoresItsOwnColumn) {
    for (int column = 0; column < kLogColumnCount; ++column) {
        SCOPED_TRACE("box " + std::to_string(column));
        resetGlobals();
        *kColumns[column] = 1;
        LogColumnBoxes expected{};
        expected[column] = true;
        EXPECT_EQ(logColumnBoxes(), expected);

        // The box after the shown one is ticked, so the store has to clear one column and set
        // another. The remainder wraps the last box round to box 0.
        LogColumnBoxes ticked{};
        ticked[(column + 1) % kLogColumnCount] = true;
        storeLogColumnBoxes(ticked);

        // The reset drops the values in memory, so the boxes compared below come from the saved
        // group.
        resetGlobals();
        loadLogColumnSettings();
        EXPECT_EQ(logColumnBoxes(), ticked);
    }
}

}  // namespace
