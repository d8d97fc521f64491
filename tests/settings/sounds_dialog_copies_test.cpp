// The Sounds Setup dialog's working copies: taken from the settings, edited one shown
// alert at a time, stored into their copy only when asked, and written to the settings
// (and the settings file) on confirm alone.
#include "sound/sounds_dialog_copies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "support/globals.h"
#include "support/temp_folder.h"

namespace {

// These numbers index kDialogOrder, the dialog's copies and kSoundAlertNames alike, so they must
// follow the dialog's order; -1 is used where no alert is selected.
constexpr int kFix = 0;
constexpr int kFixLost = 1;
constexpr int kWarn = 2;
constexpr int kOver = 3;
constexpr int kCamera1 = 4;
constexpr int kCamera2 = 5;

// Each alert's settings, in the dialog's order.
struct AlertSettings {
    // Pointers to members, so a row names fields of the settings record and the helpers below can
    // reach an alert's values by its index.
    Integer Settings::*playCount;
    SharedText Settings::*path;
};
// The fixed size makes an extra row a compile error, but a row too few would leave null member
// pointers at the end.
const AlertSettings kDialogOrder[kSoundAlertCount] = {
    {&Settings::FixSoundReplay, &Settings::SoundFix},
    {&Settings::LostFixSoundReplay, &Settings::SoundLostFix},
    {&Settings::WarnSoundReplay, &Settings::SoundWarn},
    {&Settings::OverSoundReplay, &Settings::SoundOver},
    {&Settings::Warning1SoundReplay, &Settings::WarningSound1},
    {&Settings::Warning2SoundReplay, &Settings::WarningSound2},
};

// Reads the live settings, not the dialog's copies. The parentheses are needed because .* binds
// less tightly than the call to load.
int32_t playCount(int alert) {
    return (settings.*kDialogOrder[alert].playCount).load();
}
std::string path(int alert) {
    return (settings.*kDialogOrder[alert].path).load();
}

class SoundsDialogCopiesTest : public ::testing::Test {
  protected:
    // Tests with several cases also call this themselves at the start of each one, to return to
    // the same settings. The registry is made writable and pointed into folder_ so that a confirm
    // has a file to write; folder_ itself lasts for the whole test and is not renewed by such a
    // call.
    void SetUp() override {
        resetGlobals();
        setRegistryReadOnly(false);
        setRegistryPath(folder_.file("registry.reg"));
        // A different play count and file for every alert, so a swapped pair shows.
        const int32_t counts[kSoundAlertCount] = {1, 0, 3, 5, 7, -3};
        for (int alert = 0; alert < kSoundAlertCount; ++alert) {
            settings.*kDialogOrder[alert].playCount = counts[alert];
            (settings.*kDialogOrder[alert].path).store("/sounds/" + std::to_string(alert) + ".wav");
        }
    }
    // Runs while folder_ still exists, so the registry path no longer points into it when it is
    // destroyed.
    void TearDown() override { setRegistryPath(""); }

    // The settings as a second start reads them from the file.
    void loadAgain() {
        // Clearing the record first means that a value seen afterwards is not left over from
        // memory: it came from the file or is a default.
        resetGlobals();
        loadSoundSettings();
    }

    TempFolder folder_;
};

// The dialog counts repeats, the settings count plays: repeats are plays minus one, so five plays
// show as 4. A zero or negative count shows as disabled with an empty repeat field.
TEST_F(SoundsDialogCopiesTest, EachAlertShowsItsOwnSettings) {
    struct Row {
        const char* legend;
        int alert;
        SoundAlertFields shown;
    };
    const Row rows[] = {
        {"Fix, one play: no repeat", kFix, {"/sounds/0.wav", "0", true}},
        {"Fix Lost, play count 0: off", kFixLost, {"/sounds/1.wav", "", false}},
        {"Warn, three plays", kWarn, {"/sounds/2.wav", "2", true}},
        {"Over, five plays", kOver, {"/sounds/3.wav", "4", true}},
        {"Camera Warning 1", kCamera1, {"/sounds/4.wav", "6", true}},
        {"Camera Warning 2, a negative count: off", kCamera2, {"/sounds/5.wav", "", false}},
        {"nothing selected", -1, {"", "", false}},
    };
    const SoundsDialogCopies copies = takeSoundCopies();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const SoundAlertFields shown = alertFields(copies, row.alert);
        EXPECT_EQ(shown.path, row.shown.path);
        EXPECT_EQ(shown.repeatText, row.shown.repeatText);
        EXPECT_EQ(shown.enabled, row.shown.enabled);
    }
}

TEST_F(SoundsDialogCopiesTest, ConfirmedUnchangedStoresEverythingAsItWas) {
    for (const int shown : {-1, kFix, kFixLost, kOver, kCamera2}) {
        SCOPED_TRACE("shown alert " + std::to_string(shown));
        SetUp();
        SoundsDialogCopies copies = takeSoundCopies();
        confirmSoundCopies(copies, shown, alertFields(copies, shown));
        loadAgain();
        // Confirm stores the shown alert from its fields and the others from their copies. So -3
        // survives for Camera Warning 2 while another alert is shown, but becomes 0 when it is the
        // shown one: its fields say only that it is disabled, and that is stored as 0.
        const int32_t expected[kSoundAlertCount] = {1, 0, 3, 5, 7, shown == kCamera2 ? 0 : -3};
        for (int alert = 0; alert < kSoundAlertCount; ++alert) {
            EXPECT_EQ(playCount(alert), expected[alert]) << kSoundAlertNames[alert];
            EXPECT_EQ(path(alert), "/sounds/" + std::to_string(alert) + ".wav");
        }
    }
}

// The way back from fields to plays: repeat plus one when enabled, 0 when not, whatever the repeat
// text says. 99999999999 does not fit an int32_t and ends at 2147483647, so adding the one play
// must not overflow.
TEST_F(SoundsDialogCopiesTest, TheShownAlertsEditsGiveItsPlayCount) {
    struct Row {
        const char* legend;
        SoundAlertFields edited;
        int32_t storedPlayCount;
    };
    const Row rows[] = {
        {"repeat 0: one play", {"/sounds/3.wav", "0", true}, 1},
        {"repeat 4 as shown: five plays", {"/sounds/3.wav", "4", true}, 5},
        {"repeat 9: ten plays", {"/sounds/3.wav", "9", true}, 10},
        {"an empty field reads 0: one play", {"/sounds/3.wav", "", true}, 1},
        {"Enable Sound cleared: off", {"/sounds/3.wav", "4", false}, 0},
        {"the largest number the field takes", {"/sounds/3.wav", "99999999999", true}, 2147483647},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        SoundsDialogCopies copies = takeSoundCopies();
        confirmSoundCopies(copies, kOver, row.edited);
        loadAgain();
        EXPECT_EQ(playCount(kOver), row.storedPlayCount);
        EXPECT_EQ(playCount(kWarn), 3);
    }
}

// The drop-down stores the shown alert's edits into its copy; moving on with the arrow
// keys shows the next alert without storing them.
TEST_F(SoundsDialogCopiesTest, EditsReachTheCopyOnlyWhenStored) {
    for (const bool droppedDown : {true, false}) {
        SCOPED_TRACE(droppedDown ? "list dropped down" : "arrow keys");
        SetUp();
        SoundsDialogCopies copies = takeSoundCopies();
        const SoundAlertFields edited{"/new/fix.wav", "2", true};
        if (droppedDown) {
            storeShownAlert(copies, kFix, edited);
        }
        EXPECT_EQ(alertFields(copies, kWarn).path, "/sounds/2.wav");
        EXPECT_EQ(path(kFix), "/sounds/0.wav");  // the settings wait for confirm
        EXPECT_EQ(playCount(kFix), 1);
        // Warn is the shown alert by now, so confirm receives Warn's fields. Fix is written from
        // its copy, which holds the edit, repeat 2 and so three plays, only if storeShownAlert was
        // called.
        confirmSoundCopies(copies, kWarn, alertFields(copies, kWarn));
        loadAgain();
        EXPECT_EQ(path(kFix), droppedDown ? "/new/fix.wav" : "/sounds/0.wav");
        EXPECT_EQ(playCount(kFix), droppedDown ? 3 : 1);
        EXPECT_EQ(path(kWarn), "/sounds/2.wav");
        EXPECT_EQ(playCount(kWarn), 3);
    }
}

TEST_F(SoundsDialogCopiesTest, AReTickedAlertThatWasOffPlaysOnce) {
    SoundsDialogCopies copies = takeSoundCopies();
    SoundAlertFields shown = alertFields(copies, kFixLost);
    ASSERT_FALSE(shown.enabled);
    shown.enabled = true;
    // The alert was off, so its repeat text is empty; re-ticking turns that into 0 repeats, which
    // confirm stores as one play.
    shown.repeatText = reTickedRepeatText(shown.repeatText);
    EXPECT_EQ(shown.repeatText, "0");
    confirmSoundCopies(copies, kFixLost, shown);
    loadAgain();
    EXPECT_EQ(playCount(kFixLost), 1);
}

// The number decides, not the text: 000 reads as zero and is replaced by a single 0, while 04 is
// not zero and keeps its leading digit.
TEST_F(SoundsDialogCopiesTest, ReTickingKeepsANumberAndShowsZeroForNone) {
    struct Row {
        const char* legend;
        const char* field;
        const char* shown;
    };
    const Row rows[] = {
        {"empty", "", "0"},    {"zero", "0", "0"},
        {"zeros", "000", "0"}, {"a number stays as typed", "04", "04"},
        {"three", "3", "3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(reTickedRepeatText(row.field), row.shown);
    }
}

TEST_F(SoundsDialogCopiesTest, PathsAreCutTo255Characters) {
    const std::string ascii(300, 'a');
    std::string degrees;  // two bytes per character
    // Builds 300 degree signs, 600 bytes in UTF-8. Keeping 255 characters leaves 510 bytes,
    // whereas a cut at 255 bytes would split the 128th sign.
    for (int i = 0; i < 300; ++i) {
        degrees += "\u00B0";
    }
    struct Row {
        const char* legend;
        std::string typed;
        std::string kept;
    };
    const Row rows[] = {
        {"short", "/x/y.wav", "/x/y.wav"},
        {"255 characters whole", ascii.substr(0, 255), ascii.substr(0, 255)},
        {"300 characters cut", ascii, ascii.substr(0, 255)},
        {"cut by characters, not bytes", degrees, degrees.substr(0, 510)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        // The limit is checked twice: on this function's own result and on the path that comes
        // back from the settings file.
        EXPECT_EQ(playedSoundPath(row.typed), row.kept);
        SoundsDialogCopies copies = takeSoundCopies();
        confirmSoundCopies(copies, kCamera1, {row.typed, "0", true});
        loadAgain();
        EXPECT_EQ(path(kCamera1), row.kept);
    }
}

TEST_F(SoundsDialogCopiesTest, NothingSelectedStoresNothing) {
    SoundsDialogCopies copies = takeSoundCopies();
    const SoundsDialogCopies before = copies;
    // An index of -1 names no copy, so the edits must be dropped and not land in a neighbouring
    // alert.
    storeShownAlert(copies, -1, {"/other.wav", "8", true});
    for (int alert = 0; alert < kSoundAlertCount; ++alert) {
        EXPECT_EQ(copies[alert].path, before[alert].path);
        EXPECT_EQ(copies[alert].repeatCount, before[alert].repeatCount);
    }
}

}  // namespace
