// The dialog table through the commands: each dialog's command opens that dialog and no
// other, on some display shape, with a fix where one is needed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/layout.h"
#include "nav/fix_state.h"
#include "platform/device_hooks.h"
#include "platform/message_box.h"
#include "shell/commands.h"
#include "shell/dialog_table.h"
#include "shell/shell_state.h"
#include "support/globals.h"
#include "support/recording_shell.h"

namespace {

// Each box is answered with yes and nothing is recorded, so no command can stall on a message
// here.
bool answerOk(std::string_view, MessageIcon, MessageButtons) {
    return true;
}

class DialogTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        installDeviceHooks({.messageBox = answerOk});
    }
    void TearDown() override { resetDeviceHooks(); }
};

// The dialogs that `calls` opened, by number.
std::vector<int> dialogsOpened(const std::vector<std::string>& calls) {
    // "dialog 105" gives 105, since the number starts after the seven characters of the prefix.
    // Other duties, such as a soft key label set after a dialog, are skipped.
    std::vector<int> opened;
    for (const std::string& call : calls) {
        if (call.starts_with("dialog ")) {
            opened.push_back(std::stoi(call.substr(7)));
        }
    }
    return opened;
}

TEST_F(DialogTableTest, EveryDialogHasACommandThatOpensExactlyIt) {
    ASSERT_FALSE(dialogTable().empty());
    std::set<int> numbers;
    for (const DialogRow& row : dialogTable()) {
        SCOPED_TRACE(row.menuText);
        // The insertion fails when a number is already in the set, which exposes two rows for the
        // same dialog.
        EXPECT_TRUE(numbers.insert(row.dialog).second) << "one row per dialog";
        bool openedIt = false;
        // A command may open different dialogs by orientation, so a row has to match on at least
        // one of them, yet exactly one dialog must open on each.
        for (int orientation = 0; orientation < kOrientationCount; ++orientation) {
            RecordingShell shell;
            shellState.orientation = orientation;
            // Saving a position without a fix would show a message instead of its dialog.
            fixState.fixValid = true;
            EXPECT_TRUE(handleCommand(static_cast<uint32_t>(row.command), shell));
            const std::vector<int> opened = dialogsOpened(shell.calls);
            // This check ends the test on failure because the next line reads opened[0].
            ASSERT_EQ(opened.size(), 1u) << "one dialog per command";
            openedIt = openedIt || opened[0] == row.dialog;
            EXPECT_FALSE(shellState.modalUiOpen) << "cleared once the dialog has closed";
        }
        EXPECT_TRUE(openedIt);
    }
}

}  // namespace
