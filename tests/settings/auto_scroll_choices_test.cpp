// What the Auto Scroll dialog opens on and stores: the interval list's entry for a stored
// interval, the ticks of "AutoScrollArray", and both read back through a second load.
#include "settings/auto_scroll_choices.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "support/globals.h"
#include "support/temp_folder.h"

namespace {

class AutoScrollChoicesTest : public ::testing::Test {
  protected:
    // The registry must be writable and point into the test's own folder, because confirming a
    // choice saves it.
    void SetUp() override {
        resetGlobals();
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry.reg"));
    }
    void TearDown() override { setRegistryPath(""); }

    TempFolder folder_;
};

TEST_F(AutoScrollChoicesTest, AStoredIntervalOpensOnItsEntry) {
    struct Row {
        const char* legend;
        int32_t interval;  // seconds
        int index;
    };
    // Entry n stands for 5 * n seconds, and an interval between two entries opens on the lower
    // one: 7 gives 1 and 34 gives 6. From 35 on the index would be 7, past the last entry, so
    // nothing is selected.
    const Row rows[] = {
        {"off", 0, 0},
        {"15 opens on \"15\"", 15, 3},
        {"7 opens on \"5\"", 7, 1},
        {"30, the last entry", 30, 6},
        {"34 still \"30\"", 34, 6},
        {"35 past the list: nothing", 35, -1},
        {"-5: nothing", -5, -1},
        {"a large number: nothing", 2147483647, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(autoScrollIntervalIndex(row.interval), row.index);
    }
}

TEST_F(AutoScrollChoicesTest, TicksFollowTheArrayCharacterByCharacter) {
    struct Row {
        const char* legend;
        std::string array;
        AutoScrollTicks ticks;
    };
    // Position in the text decides the screen, and any character other than "1" leaves its tick
    // clear. In the last row the ones start at the seventh character, so none of them reaches a
    // screen.
    const Row rows[] = {
        {"all six", "111111", {true, true, true, true, true, true}},
        {"Speed and Status", "000011", {false, false, false, false, true, true}},
        {"only a \"1\" ticks", "1x0 11", {true, false, false, false, true, true}},
        {"a short text leaves the rest clear", "01", {false, true, false, false, false, false}},
        {"characters past the six screens are ignored",
         "00000011111",
         {false, false, false, false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(autoScrollTicks(row.array), row.ticks);
    }
}

TEST_F(AutoScrollChoicesTest, ConfirmStoresAppliesAndSaves) {
    struct Row {
        const char* legend;
        int intervalIndex;
        AutoScrollTicks ticks;
        int32_t interval;
        std::string array;
    };
    // The stored interval is five times the index, also for no selection: -1 gives -5, which the
    // interval test above shows opening on nothing again.
    const Row rows[] = {
        {"\"5\", all six", 1, {true, true, true, true, true, true}, 5, "111111"},
        {"\"30\", Speed and Status", 6, {false, false, false, false, true, true}, 30, "000011"},
        {"nothing selected, none ticked", -1, {}, -5, "000000"},
        {"\"0\", Coordinates and Compass",
         0,
         {true, false, false, true, false, false},
         0,
         "100100"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // gtest calls SetUp once per test, not per row; calling it again clears the screen flags
        // that the previous row set.
        SetUp();
        confirmAutoScroll(row.intervalIndex, row.ticks);
        // Checked before the reload, to show that a confirm acts on the running program and not
        // only on the saved settings.
        for (int screen = 0; screen < kScreenCount; ++screen) {
            EXPECT_EQ(isSet(settings.autoScrollScreens[screen]), row.ticks[screen]) << screen;
        }
        // With the globals cleared, the values checked below have to come from the load.
        resetGlobals();
        loadAutoScrollSettings();
        EXPECT_EQ(settings.AutoScrollInterval.load(), row.interval);
        EXPECT_EQ(settings.AutoScrollArray, row.array);
        for (int screen = 0; screen < kScreenCount; ++screen) {
            EXPECT_EQ(isSet(settings.autoScrollScreens[screen]), row.ticks[screen]) << screen;
        }
    }
}

}  // namespace
