// The commands and the left soft key on the global records, with a shell that only
// records what it was asked to do, and message boxes answered by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cameras/camera_records.h"
#include "logging/log_session.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "platform/device_hooks.h"
#include "settings/settings.h"
#include "shell/commands.h"
#include "shell/shell_state.h"
#include "support/globals.h"
#include "support/recording_shell.h"
#include "support/temp_folder.h"

namespace {

// One message box as the hook saw it. The text is copied because a string_view need not outlive
// the call, and the modal flag is taken at that moment because the commands clear it before they
// return.
struct ShownMessage {
    std::string text;
    MessageIcon icon;
    MessageButtons buttons;
    bool modalWhileShown;
};

// These two live outside the fixture because the hook is a plain function without access to it.
// SetUp clears both, otherwise a test would count the messages of the one before it.
std::vector<ShownMessage> shownMessages;
bool answerYes = false;

bool recordAndAnswer(std::string_view text, MessageIcon icon, MessageButtons buttons) {
    shownMessages.push_back({std::string(text), icon, buttons, shellState.modalUiOpen});
    // A box with only an OK button returns true whatever answerYes says, so answerYes = false
    // refuses real questions only.
    return buttons == MessageButtons::Ok || answerYes;
}

// The documents folder (where snapshots and camera passes go) is another one while this
// lives.
class DocumentsFolder {
  public:
    // The old value is copied into a string, since the pointer from getenv may become invalid once
    // setenv changes the same variable. hadOne_ keeps a variable that was unset apart from one
    // that was set but empty.
    explicit DocumentsFolder(const std::string& folder) {
        if (const char* before = std::getenv("XDG_DOCUMENTS_DIR")) {
            before_ = before;
            hadOne_ = true;
        }
        setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    }
    // A variable that did not exist before is removed again rather than set to an empty text, so
    // later tests find the environment as it was.
    ~DocumentsFolder() {
        if (hadOne_) {
            setenv("XDG_DOCUMENTS_DIR", before_.c_str(), 1);
        } else {
            unsetenv("XDG_DOCUMENTS_DIR");
        }
    }
    // A copy would restore the variable a second time, possibly while the other object still needs
    // its folder.
    DocumentsFolder(const DocumentsFolder&) = delete;
    DocumentsFolder& operator=(const DocumentsFolder&) = delete;

  private:
    std::string before_;
    bool hadOne_ = false;
};

// A recording shell that notes whether each duty ran while modal.
struct CommandShell : RecordingShell {
    // The lambda captures nothing and reads the global flag when it is called. The tests can
    // therefore replace recorded_ with a fresh CommandShell without leaving a reference to the old
    // one behind.
    CommandShell() {
        modalFlag = [] { return shellState.modalUiOpen; };
    }
};

// Commands run against the global records, and their results are seen in three places: the calls
// recorded_ collected, the messages in shownMessages and the files that appear in folder_.
class CommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        shownMessages.clear();
        answerYes = false;
        // The log file's dialog counts as a step of its own, with the modal flag then.
        installDeviceHooks({.messageBox = recordAndAnswer,
                            .chooseLogFile = [this](const std::string& name, std::string& path) {
                                // Both lists grow together here, so that entry n of modalDuring
                                // still belongs to entry n of calls. Returning true stands for a
                                // user who confirmed the proposed name, which becomes a .csv file
                                // in the test's folder.
                                recorded_.calls.push_back("log file dialog");
                                recorded_.modalDuring.push_back(shellState.modalUiOpen);
                                path = folder_.file(name + ".csv");
                                return true;
                            }});
    }
    // The log file hook captures this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { resetDeviceHooks(); }

    // The shell's duties asked for, then what was written into the test's folder: a log
    // record, a snapshot or a camera pass. The folder is emptied for the next step.
    std::vector<std::string> effects() {
        // The recorded duties come first and the files after them. Directory order is not defined,
        // so an expectation can rely on the order only while a step writes at most one file. A
        // file with an unexpected name is listed under that name, which makes the comparison fail
        // and shows what was written.
        std::vector<std::string> seen = recorded_.calls;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            const std::string name = entry.path().filename().string();
            seen.push_back(name == "log.csv"                ? "log record"
                           : name.starts_with("KML ")       ? "snapshot"
                           : name == "Verified Cameras.txt" ? "camera pass"
                                                            : name);
            std::filesystem::remove(entry.path());
        }
        return seen;
    }

    // Each counter gets a value other than zero, so that a later zero can only come from a reset.
    static void fillCounters() {
        std::lock_guard lock(tripCountersMutex);
        tripCounters.tripDistance = 12.5;
        tripCounters.tripSeconds = 600;
        tripCounters.totalDistance = 1234.5;
        tripCounters.totalDistanceWhole = 1234;
        tripCounters.topSpeed = 88.8;
    }
    // Which of trip, total and top speed are back at zero.
    static std::string resetCounters() {
        // The answer has one place per counter, with "-" for one that was kept. After a trip
        // reset, distance 12.5 and seconds 600 are both 0 while 1234.5 and 88.8 remain, which
        // gives "T--". The trip counts as reset only if its distance and its time are both zero,
        // because the average speed depends on both.
        std::lock_guard lock(tripCountersMutex);
        std::string reset;
        reset += tripCounters.tripDistance == 0 && tripCounters.tripSeconds == 0 ? "T" : "-";
        reset += tripCounters.totalDistance == 0 ? "D" : "-";
        reset += tripCounters.topSpeed == 0 ? "S" : "-";
        return reset;
    }

    TempFolder folder_;
    CommandShell recorded_;
};

TEST_F(CommandsTest, ResetsAskFirstAndHappenOnlyAfterYes) {
    struct Row {
        int command;
        const char* question;
        const char* resetOnYes;
    };
    const Row rows[] = {
        {40016,
         "Are you sure you want to reset the trip distance?\n\nThis will also reset the "
         "average speed!",
         "T--"},
        {40017, "Are you sure you want to reset the total distance?", "-D-"},
        {40020, "Are you sure you want to reset the top speed?", "--S"},
        {40029, "Are you sure you want to reset all values?", "TDS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // Every question is answered with no and then with yes. The counters are filled again for
        // each answer, so the second pass does not start from what the first one left.
        for (const bool yes : {false, true}) {
            fillCounters();
            shownMessages.clear();
            answerYes = yes;
            // The flag starts out set, so the check at the end proves that the command clears it,
            // after a refusal as well as after a reset.
            shellState.modalUiOpen = true;  // the menu was open
            EXPECT_TRUE(handleCommand(static_cast<uint32_t>(row.command), recorded_));
            ASSERT_EQ(shownMessages.size(), 1u);
            EXPECT_EQ(shownMessages[0].text, row.question);
            EXPECT_EQ(shownMessages[0].icon, MessageIcon::Question);
            EXPECT_EQ(shownMessages[0].buttons, MessageButtons::YesNo);
            // After a no, all three counters must still hold their values, whichever command
            // asked.
            EXPECT_EQ(resetCounters(), yes ? row.resetOnYes : "---");
            EXPECT_FALSE(shellState.modalUiOpen) << "cleared at the end";
        }
    }
}

TEST_F(CommandsTest, CommandsReachTheirActionsAndDialogsRunModally) {
    struct Row {
        int command;
        int orientation;
        std::vector<std::string> calls;
        bool modalDuring;
    };
    // Each row lists the complete duties in their order. Command 40011 opens a different dialog
    // for each orientation: 193 for 0, 192 for 1 and 103 for 2. The last row passes 105543, which
    // is 65536 + 40007, and must act like 40007.
    const std::vector<Row> rows = {
        {1, 0, {"quit"}, false},
        {40001, 0, {}, false},
        {40007, 0, {"stopTimer", "repaint", "showMenuBar"}, false},
        {40009, 0, {"exitProgram"}, false},
        {40010, 0, {"dialog 105"}, true},
        {40011, 0, {"dialog 193"}, false},
        {40011, 1, {"dialog 192"}, false},
        {40011, 2, {"dialog 103"}, false},
        {40025, 0, {"dialog 106"}, true},
        {40026, 0, {"log file dialog"}, true},
        {40027, 0, {"log file dialog"}, true},
        {40028, 0, {"dialog 146"}, true},
        {40030, 0, {"dialog 150"}, true},
        {40045, 0, {"dialog 200", "setSoftKeyLabel"}, true},
        {40046, 0, {"dialog 202"}, true},
        {40047, 0, {"dialog 238"}, true},
        {40048, 0, {"dialog 239"}, true},
        // Only the low 16 bits name the command.
        {0x10000 | 40007, 0, {"stopTimer", "repaint", "showMenuBar"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // The shell is replaced for each row, otherwise the calls of earlier rows would still be
        // in the list.
        recorded_ = CommandShell{};
        shellState.orientation = row.orientation;
        shellState.modalUiOpen = false;
        fixState.connected = true;  // "GPS Active" disconnects
        // With logging off and no file chosen, both 40026 and 40027 have to ask for a file. Left
        // over from an earlier row, a chosen file would let 40026 do without the dialog.
        settings.Log = 0;
        settings.logFileChosen = 0;
        EXPECT_TRUE(handleCommand(static_cast<uint32_t>(row.command), recorded_));
        EXPECT_EQ(recorded_.calls, row.calls);
        // Only the first duty is checked for the flag. In the row for 40045 that is the dialog,
        // while the soft key label is set after it. Rows without any call, such as 40001, have no
        // entry to look at.
        if (!recorded_.modalDuring.empty()) {
            EXPECT_EQ(recorded_.modalDuring[0], row.modalDuring);
        }
        if (row.command != 1 && row.command != 40009) {
            EXPECT_FALSE(shellState.modalUiOpen);
        }
    }
    // An unknown command returns false, unlike 40001, which does nothing but still counts as
    // handled.
    EXPECT_FALSE(handleCommand(40099, recorded_));
    EXPECT_TRUE(shownMessages.empty());
}

// "New Log" names the log file with the device hooks' dialog; "Log Active" then needs no
// dialog; "Set Local Time" without a fix says so while the command counts as modal.
TEST_F(CommandsTest, LogAndClockCommandsWorkThroughTheDeviceHooks) {
    EXPECT_TRUE(handleCommand(40027, recorded_));
    EXPECT_EQ(recorded_.calls, std::vector<std::string>{"log file dialog"});
    EXPECT_EQ(settings.logFileChosen, 1);
    // The hook puts the proposed name into the test's folder and adds ".csv", so these two checks
    // show that the command proposed a name starting with "ONDIV " and stored the path the hook
    // returned.
    EXPECT_TRUE(settings.LogName.load().starts_with(folder_.file("ONDIV ")));
    EXPECT_TRUE(settings.LogName.load().ends_with(".csv"));

    // The calls start empty again, so the check after both toggles covers the two of them.
    recorded_ = CommandShell{};
    EXPECT_TRUE(handleCommand(40026, recorded_));
    EXPECT_EQ(settings.Log, 1);
    EXPECT_TRUE(handleCommand(40026, recorded_));
    EXPECT_EQ(settings.Log, 0);
    EXPECT_TRUE(recorded_.calls.empty()) << "the file chosen before serves";
    EXPECT_TRUE(shownMessages.empty());

    // After resetGlobals there is no valid fix. The flag is already cleared when the command
    // returns, so only the copy taken inside the hook can show that it was set during the message.
    EXPECT_TRUE(handleCommand(40032, recorded_));
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_TRUE(shownMessages[0].text.starts_with("Time not set.")) << shownMessages[0].text;
    EXPECT_TRUE(shownMessages[0].modalWhileShown);
    EXPECT_FALSE(shellState.modalUiOpen);
}

// The same command is run twice, and only fixValid differs. Without a fix it ends in a message and
// opens nothing; with one it opens dialog 194 while modal.
TEST_F(CommandsTest, SavePositionNeedsAValidFix) {
    EXPECT_TRUE(handleCommand(40033, recorded_));
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text,
              "GPS data is not yet valid. Please try again once the GPS has a valid fix.");
    EXPECT_EQ(shownMessages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(recorded_.calls.empty());

    fixState.fixValid = true;
    EXPECT_TRUE(handleCommand(40033, recorded_));
    EXPECT_EQ(recorded_.calls, std::vector<std::string>{"dialog 194"});
    EXPECT_EQ(recorded_.modalDuring, std::vector<bool>{true});
    EXPECT_FALSE(shellState.modalUiOpen);
}

TEST_F(CommandsTest, SoftKeyLabelsFollowTheButtonSetting) {
    const char* labels[] = {"GPS",  "Reset Trip", "Log (CSV)", "Log (KML)",
                            "Mute", "Exit",       "Log Camera"};
    for (int button = 0; button < 7; ++button) {
        settings.Button = button;
        EXPECT_EQ(softKeyLabel(softKeyAction()), labels[button]);
    }
    // One value on each side of the valid range 0 to 6 is tried, so neither end may index past the
    // labels.
    for (const int button : {7, -1}) {
        settings.Button = button;
        EXPECT_EQ(softKeyLabel(softKeyAction()), "") << "the label stays as it is";
    }
}

// "Log Camera" comes last, so the first six items keep their positions whether or not it is
// offered, and its own position matches button value 6.
TEST_F(CommandsTest, LogCameraIsOfferedOnlyWhileADatabaseIsLoaded) {
    const std::vector<std::string> always = {"GPS",       "Reset Trip", "Log (CSV)",
                                             "Log (KML)", "Mute",       "Exit"};
    struct Row {
        const char* legend;
        bool loaded;
        std::vector<std::string> items;
    };
    std::vector<std::string> withCameras = always;
    withCameras.push_back("Log Camera");
    const Row rows[] = {
        {"no database", false, always},
        {"a database", true, withCameras},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        cameraDatabaseLoaded = row.loaded;
        EXPECT_EQ(actionButtonItems(), row.items);
    }
}

TEST_F(CommandsTest, SoftKeyActionsRunAtOnceAndOnlyWhenTheyCan) {
    struct Row {
        int button;
        bool fixValid;
        bool logFileChosen;
        bool cameras;
        int32_t currentCamera;  // the watch's camera ahead, -1 for none
        std::vector<std::string> calls;
    };
    // The CSV record needs a valid fix and a chosen file, the snapshot only a fix. The camera pass
    // needs a loaded database and a camera ahead but no fix, as its last row shows. Values outside
    // 0 to 6 do nothing even when every condition is met.
    const std::vector<Row> rows = {
        {0, false, false, false, -1, {"stopTimer", "repaint", "showMenuBar"}},
        {2, false, true, false, -1, {}},
        {2, true, false, false, -1, {}},
        {2, true, true, false, -1, {"log record"}},
        {3, false, false, false, -1, {}},
        {3, true, false, false, -1, {"snapshot"}},
        {5, false, false, false, -1, {"exitProgram"}},
        {6, true, false, false, 0, {}},
        {6, true, false, true, -1, {}},
        {6, true, false, true, 0, {"camera pass"}},
        {6, false, false, true, 0, {"camera pass"}},
        {7, true, true, true, 0, {}},
        {-3, true, true, true, 0, {}},
    };
    // Snapshots and camera passes now land in the folder that effects() searches. The object lives
    // to the end of the test, so all rows are covered.
    const DocumentsFolder documents(folder_.path().string());
    settings.LogName = folder_.file("log.csv");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        recorded_ = CommandShell{};
        settings.Button = row.button;
        fixState.connected = true;  // "GPS" disconnects
        fixState.fixValid = row.fixValid;
        settings.logFileChosen = row.logFileChosen ? 1 : 0;
        cameraDatabaseLoaded = row.cameras;
        {
            std::lock_guard lock(nearbyCamerasMutex);
            // One nearby camera makes index 0 a valid entry, while -1 stands for no camera ahead.
            nearbyCameras.nearbyCount = 1;
            nearbyCameras.currentCamera = row.currentCamera;
        }
        // The command counts as handled even in the rows where the action cannot run; only the
        // effects tell the difference.
        EXPECT_TRUE(handleCommand(40042, recorded_));
        EXPECT_EQ(effects(), row.calls);
    }
    EXPECT_TRUE(shownMessages.empty());

    // The soft key resets the trip at once, where menu command 40016 would ask first. The other
    // two counters must stay, hence "T--".
    settings.Button = 1;  // "Reset Trip": no question
    fillCounters();
    handleCommand(40042, recorded_);
    EXPECT_EQ(resetCounters(), "T--");
    EXPECT_TRUE(shownMessages.empty());

    settings.Button = 4;  // "Mute"
    handleCommand(40042, recorded_);
    EXPECT_EQ(settings.Mute, 1);
    handleCommand(40042, recorded_);
    EXPECT_EQ(settings.Mute, 0);
}

TEST_F(CommandsTest, AMenuPopupShowsTheBarAndCountsAsModal) {
    shellState.platformAtLeast5 = true;
    // The bar starts hidden, so opening the menu has to show it. The modal flag then stays set
    // until the menu loop ends.
    shellState.menuBarVisible = false;
    handleMenuPopup(40001, recorded_);
    EXPECT_EQ(recorded_.calls, std::vector<std::string>{"showMenuBar"});
    EXPECT_TRUE(shellState.modalUiOpen);
    handleMenuLoopEnd();
    EXPECT_FALSE(shellState.modalUiOpen);

    shellState.platformAtLeast5 = false;
    shellState.menuBarVisible = true;
    handleMenuPopup(0, recorded_);
    EXPECT_FALSE(shellState.modalUiOpen) << "before version 5 a menu is not modal";
    // The list still holds the one call from the first half of the test, so a second showMenuBar
    // would make it two.
    EXPECT_EQ(recorded_.calls.size(), 1u) << "the bar was shown already";
}

}  // namespace
