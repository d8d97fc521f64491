#include "settings/settings_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/globals.h"

namespace {

TEST(SettingsTable, NamesEverySettingOnceWithItsKind) {
    std::set<std::string_view> names;
    for (const SettingField& field : settingFields()) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name << " twice";
    }
    EXPECT_EQ(names.size(), 71U) << "every stored value of the settings record";
    EXPECT_EQ(findSetting("DetectDistance1")->kind, SettingKind::Float);
    EXPECT_EQ(findSetting("Mute")->kind, SettingKind::Flag);
    EXPECT_EQ(findSetting("AutoScrollArray")->capacity, kAutoScrollArrayCapacity);
    EXPECT_EQ(findSetting("units"), nullptr) << "names are case-sensitive";
}

TEST(SettingsTable, AssignsByNameAndRefusesWhatDoesNotFit) {
    struct Row {
        const char* legend;
        const char* name;
        const char* text;
        bool accepted;
    };
    const Row rows[] = {
        {"integer", "Units", "2", true},
        {"negative integer", "ElevOffset", "-15", true},
        {"integer with garbage", "Units", "2x", false},
        {"empty integer", "Units", "", false},
        {"integer out of range", "Baud", "99999999999", false},
        {"flag", "ShowSpeedDecimal", "0", true},
        {"flag byte other than 1", "Mute", "256", false},
        {"float", "DetectDistance1", "350.5", true},
        {"float nan", "DetectDistance1", "nan", false},
        {"text", "POIDatabase", "/home/user/cameras.csv", true},
        {"unknown", "Speed", "1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        std::string error;
        EXPECT_EQ(assignSetting(row.name, row.text, error), row.accepted);
        EXPECT_EQ(error.empty(), row.accepted) << error;
    }
    resetGlobals();
    std::string error;
    ASSERT_TRUE(assignSetting("ElevOffset", "-15", error));
    EXPECT_EQ(settings.ElevOffset.load(), -15);
    ASSERT_TRUE(assignSetting("DetectDistance1", "350.5", error));
    EXPECT_EQ(settings.DetectDistance1.load(), 350.5F);
    ASSERT_TRUE(assignSetting("AutoScrollArray", "1011110000000000", error));
    EXPECT_EQ(settings.AutoScrollArray, "10111100000") << "cut at 11 characters";
}

}  // namespace
