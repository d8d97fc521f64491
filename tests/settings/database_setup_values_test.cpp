// The Database Setup dialog's values: what its fields show, the two checks in their order,
// what a confirm stores and saves, and the camera file picked with its browse button.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry.h"
#include "settings/database_setup_values.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "support/globals.h"
#include "support/settings_file.h"
#include "support/temp_folder.h"

namespace {

class DatabaseSetupValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        setRegistryReadOnly(false);
        // The path is kept so that tests can look at the raw stored lines as well as at the loaded
        // settings.
        file_ = folder_.file("registry.reg");
        setRegistryPath(file_);
    }
    void TearDown() override { setRegistryPath(""); }

    // The settings as the next start reads them.
    static void loadAgain() {
        // The reset comes first so that a value missing from the file shows its load default
        // instead of what the test left in memory.
        resetGlobals();
        loadCameraSettings();
    }

    TempFolder folder_;
    std::string file_;
};

TEST_F(DatabaseSetupValuesTest, FieldsShowTheAngleAsItIsAndTheWholeDistances) {
    struct Row {
        const char* legend;
        int32_t angle;
        float distance1;
        float distance2;
        DatabaseSetupTexts shown;
    };
    // Distances are cut toward zero, not down: -12.7 shows "-12", and -0.5 shows "0" without a
    // minus sign. The angle is a whole number already and keeps its sign.
    const Row rows[] = {
        {"whole numbers", 45, 500.0F, 200.0F, {"45", "500", "200"}},
        {"fractions are cut, never rounded", 95, 500.9F, 199.99F, {"95", "500", "199"}},
        {"a negative angle shows as stored", -5, -0.5F, -12.7F, {"-5", "0", "-12"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.DetectAngle = row.angle;
        settings.DetectDistance1 = row.distance1;
        settings.DetectDistance2 = row.distance2;
        const DatabaseSetupTexts shown = databaseSetupShown();
        EXPECT_EQ(shown.angle, row.shown.angle);
        EXPECT_EQ(shown.distance1, row.shown.distance1);
        EXPECT_EQ(shown.distance2, row.shown.distance2);
    }
}

// Settings 60, 500.9 and 200.0 show "60", "500", "200"; each row types over them.
TEST_F(DatabaseSetupValuesTest, ChecksTheAngleFirstThenTheDistances) {
    struct Row {
        const char* legend;
        DatabaseSetupTexts typed;
        std::string_view problem;
        DatabaseSetupValues values;
    };
    // The angle passes from 0 to 95, and the first distance must be greater than the second, so
    // equal ones fail. An empty field reads as 0, and digits beyond the 32-bit range stop at
    // 2147483647, which then fails the angle check instead of wrapping round to a small number.
    // When both checks fail, only the angle's message is given.
    const Row rows[] = {
        {"unchanged: the distance's whole part", {"60", "500", "200"}, {}, {60, 500, 200}},
        {"angle 95 passes", {"95", "500", "200"}, {}, {95, 500, 200}},
        {"angle 96 fails", {"96", "500", "200"}, kDetectAngleMessage, {96, 500, 200}},
        {"angle 0 passes", {"0", "500", "200"}, {}, {0, 500, 200}},
        {"an empty angle reads 0", {"", "500", "200"}, {}, {0, 500, 200}},
        {"an endless angle is capped and fails",
         {"99999999999", "500", "200"},
         kDetectAngleMessage,
         {2147483647, 500, 200}},
        {"equal distances fail", {"60", "200", "200"}, kDetectDistanceMessage, {60, 200, 200}},
        {"201 over 200 passes", {"60", "201", "200"}, {}, {60, 201, 200}},
        {"the second above the first fails",
         {"60", "200", "500"},
         kDetectDistanceMessage,
         {60, 200, 500}},
        {"both wrong: the angle is said",
         {"96", "200", "200"},
         kDetectAngleMessage,
         {96, 200, 200}},
        {"an empty first distance fails", {"60", "", "0"}, kDetectDistanceMessage, {60, 0, 0}},
    };
    settings.DetectAngle = 60;
    settings.DetectDistance1 = 500.9F;
    settings.DetectDistance2 = 200.0F;
    // Taken once, since no row changes the settings. Each row passes it along with its typed
    // texts, as the dialog's content before editing.
    const DatabaseSetupTexts shown = databaseSetupShown();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // The values are compared even where a check fails: reading the fields does not correct
        // them, and judging them is left to databaseSetupProblem.
        const DatabaseSetupValues values = databaseSetupValues(row.typed, shown, true, false);
        EXPECT_EQ(values.angle, row.values.angle);
        EXPECT_EQ(values.distance1, row.values.distance1);
        EXPECT_EQ(values.distance2, row.values.distance2);
        // An empty problem means that the values may be stored.
        EXPECT_EQ(databaseSetupProblem(values), row.problem);
    }
}

// A value from a hand-edited settings file, confirmed unchanged, is checked as the
// unsigned number it is, so it cannot slip through.
TEST_F(DatabaseSetupValuesTest, StoredOutOfRangeValuesLeftUnchangedAreCaught) {
    struct Row {
        const char* legend;
        int32_t angle;
        float distance1;
        float distance2;
        std::string_view problem;
    };
    // Read as unsigned 32-bit numbers, -5 is 4294967291, far above 95, and -100 is 4294967196, far
    // above the first distance of 500. A signed comparison would let the second one pass, because
    // 500 is greater than -100.
    const Row rows[] = {
        {"a negative angle", -5, 500.0F, 200.0F, kDetectAngleMessage},
        {"an angle of 200", 200, 500.0F, 200.0F, kDetectAngleMessage},
        {"a negative second distance", 60, 500.0F, -100.0F, kDetectDistanceMessage},
        {"distances swapped", 60, 200.0F, 500.0F, kDetectDistanceMessage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        settings.DetectAngle = row.angle;
        settings.DetectDistance1 = row.distance1;
        settings.DetectDistance2 = row.distance2;
        // Taken anew for each row, because the settings have just changed.
        const DatabaseSetupTexts shown = databaseSetupShown();
        // The same texts serve as typed and as shown, which is a confirm without any edit.
        EXPECT_EQ(databaseSetupProblem(databaseSetupValues(shown, shown, true, false)),
                  row.problem);
    }
}

TEST_F(DatabaseSetupValuesTest, AConfirmReachesTheNextStart) {
    struct Row {
        const char* legend;
        DatabaseSetupValues values;
        float distance1;  // as loaded
        float distance2;
    };
    // The values are angle, first distance, second distance, changeLimit and temporaryOnly. The
    // middle row stores an angle and a distance of 0, which must come back as 0 and not as a
    // default; the load default of the angle is 60.
    const Row rows[] = {
        {"limit changed for good", {95, 201, 200, true, false}, 201.0F, 200.0F},
        {"limit changed for the camera only", {0, 1000, 0, true, true}, 1000.0F, 0.0F},
        {"limit never changed", {30, 500, 200, false, false}, 500.0F, 200.0F},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        resetGlobals();
        // Stored without a call to databaseSetupProblem; the rows already keep its limits, with
        // angles up to 95 and the first distance above the second.
        storeDatabaseSetup(row.values);
        loadAgain();
        EXPECT_EQ(settings.DetectAngle.load(), row.values.angle);
        EXPECT_EQ(settings.DetectDistance1.load(), row.distance1);
        EXPECT_EQ(settings.DetectDistance2.load(), row.distance2);
        // The two flags are separate settings: a change for the camera only sets both to 1, a
        // lasting one sets only UsePOISpeed.
        EXPECT_EQ(settings.UsePOISpeed.load(), row.values.changeLimit ? 1 : 0);
        EXPECT_EQ(settings.UsePOISpeedTemp.load(), row.values.temporaryOnly ? 1 : 0);
    }
}

// Confirming is not neutral for fractions: 500.9 is shown as "500", read back as 500 and saved as
// 500.0, so the part after the point is lost without any edit.
TEST_F(DatabaseSetupValuesTest, AStoredFractionConfirmedUnchangedIsSavedWhole) {
    settings.DetectDistance1 = 500.9F;
    settings.DetectDistance2 = 200.5F;
    const DatabaseSetupTexts shown = databaseSetupShown();
    storeDatabaseSetup(databaseSetupValues(shown, shown, true, false));
    loadAgain();
    EXPECT_EQ(settings.DetectDistance1.load(), 500.0F);
    EXPECT_EQ(settings.DetectDistance2.load(), 200.0F);
    // A float is stored as the bits of its IEEE 754 single-precision form, not as a decimal
    // number: 0x43fa0000 is 1.953125 * 256 = 500.0. The raw line shows that the fraction is gone
    // from the file itself and not merely cut while loading.
    EXPECT_EQ(storedLine(file_, "DetectDistance1"), "\"DetectDistance1\"=dword:43fa0000");
}

// The picked file is the next start's camera file by itself: the other camera values
// wait for a confirm.
TEST_F(DatabaseSetupValuesTest, APickedCameraFileIsSavedAloneAtOnce) {
    // A change in memory only, different from the load default of 60. If picking a file saved all
    // camera settings, 80 would appear in the registry file and come back after the reload.
    settings.DetectAngle = 80;
    commitCameraFile("/media/maps/cameras.csv");
    EXPECT_EQ(settings.POIDatabase.load(), "/media/maps/cameras.csv");
    // No line for the angle may have been written; the load below confirms it by falling back to
    // the default.
    EXPECT_EQ(storedLine(file_, "DetectAngle"), "");
    loadAgain();
    EXPECT_EQ(settings.POIDatabase.load(), "/media/maps/cameras.csv");
    EXPECT_EQ(settings.DetectAngle.load(), 60) << "the load default: nothing else was saved";
}

}  // namespace
