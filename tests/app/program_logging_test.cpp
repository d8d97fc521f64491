// The logs in the program: a replayed drive recorded at its interval into the log file
// of the settings, "Log (CSV)" and "Log (KML)" from the soft key, and "Log Active".
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/main_window.h"
#include "app/program.h"
#include "logging/log_session.h"
#include "nav/fix_state.h"
#include "platform/device_hooks.h"
#include "platform/message_box.h"
#include "platform/pause.h"
#include "settings/settings.h"
#include "shell/link.h"
#include "shell/log_commands.h"
#include "support/globals.h"
#include "support/qt_application.h"
#include "support/qt_wait.h"
#include "support/run_program.h"
#include "support/settings_file.h"
#include "support/temp_folder.h"

namespace {

// Runs a whole Program on the bundled drive with logging already switched on in its settings file,
// then calls the logging commands directly and reads the log and snapshot files back. The message
// box hook collects each text here and answers OK, so a box cannot hold up the test, and an empty
// list at the end shows that none came up. The fixture clears the list before each test.
std::vector<std::string> messages;

bool recordAndAnswerOk(std::string_view text, MessageIcon, MessageButtons) {
    messages.emplace_back(text);
    return true;
}

// The search goes on one character after each hit, so overlapping hits would count: "aa" is found
// twice in "aaa". The tags counted here cannot overlap themselves.
int countOf(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++n;
    }
    return n;
}

class ProgramLoggingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qtApplication();
        resetGlobals();
        messages.clear();
        installDeviceHooks({.messageBox = recordAndAnswerOk});
    }
    void TearDown() override {
        closeLink();
        resetDeviceHooks();
        setTimeScale(1.0);
    }
    TempFolder folder_;
};

TEST_F(ProgramLoggingTest, AReplayedDriveIsLoggedAndTheSoftKeysAddToIt) {
    const std::string log = folder_.file("drive.gpx");
    const std::string config = folder_.file("registry.reg");
    // Registry strings double their backslashes; these paths have none.
    writeSettingsFile(
        config,
        {"\"LogSession\"=dword:00000029", "\"Log\"=hex(4):01", "\"UpdateInterval\"=dword:00000001",
         "\"MovementTolerance\"=dword:00000000", "\"LogName\"=\"" + log + "\"",
         "\"KMLFileName\"=\"" + folder_.file("old.kml") + "\""});
    AppOptions options;
    options.offscreen = true;
    options.shape = DisplayShape::Portrait;
    options.configFile = config;
    options.timeScale = 0.1;
    options.replayFile = sourcePath("data/demo-drive.nmea");
    Program program(options, recordAndAnswerOk);
    int status = -1;
    ASSERT_TRUE(program.startUp(status));

    ASSERT_TRUE(waitFor([&] { return countOf(readWholeFile(log), "<wpt ") >= 3; }, 60000))
        << readWholeFile(log);
    ASSERT_TRUE(waitFor([] { return fixState.fixValid.load(); }, 60000));
    toggleLogging(askForLogFile);  // off: the interval records stop, nothing is shown
    EXPECT_EQ(settings.Log.load(), 0);
    const std::string logged = readWholeFile(log);
    // Counted only after logging is off, so the number stays put: with 3 records, the one added by
    // hand below must be 42-4.
    const int records = countOf(logged, "<wpt ");
    // The settings file holds session 0x29, which is 41; the start raises it to 42, the first half
    // of each record's name.
    EXPECT_NE(logged.find("<name>42-1</name>"), std::string::npos);
    EXPECT_NE(logged.find("<name>42-" + std::to_string(records) + "</name>"), std::string::npos);

    logNow();  // "Log (CSV)" writes into the GPX file in its own format
    const std::string after = readWholeFile(log);
    EXPECT_NE(after.find("<name>42-" + std::to_string(records + 1) + "</name>"), std::string::npos);
    // The closing tag must still come last, so the new record has to go in before it.
    EXPECT_TRUE(after.ends_with("</gpx>\r\n"));

    saveSnapshotNow();  // "Log (KML)": a new file beside the last snapshot
    std::vector<std::string> snapshots;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
        // The snapshot name stored at the start, old.kml, points into this folder but does not
        // match the prefix.
        if (entry.path().filename().string().starts_with("KML ")) {
            snapshots.push_back(entry.path().string());
        }
    }
    ASSERT_EQ(snapshots.size(), 1U);
    EXPECT_EQ(settings.KMLFileName, snapshots[0]);
    EXPECT_EQ(countOf(readWholeFile(snapshots[0]), "<coordinates>"), 1);
    // The part after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    program.window()->close();
}

}  // namespace
