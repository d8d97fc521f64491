// The clock is set only with a valid fix and after a Yes.
#include "shell/set_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/fix_state.h"
#include "platform/device_hooks.h"
#include "support/globals.h"

namespace {

std::vector<std::string> shownTexts;
bool clockAnswerYes = false;

bool recordMessage(std::string_view text, MessageIcon, MessageButtons) {
    shownTexts.emplace_back(text);
    return clockAnswerYes;
}

class SetClock : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        shownTexts.clear();
        installDeviceHooks({.messageBox = recordMessage});
    }
    void TearDown() override { resetDeviceHooks(); }
};

// Answering Yes here would set the machine's clock when the tests run as root, so the
// tests stop at the question.
TEST_F(SetClock, TheClockIsSetOnlyWithAValidFixAndAfterYes) {
    struct Row {
        const char* legend;
        bool fixValid;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {"fix lost: only the refusal",
         false,
         {"Time not set.\n\nGPS data is not yet valid, this would result in the incorrect time "
          "being set. Please try again once the GPS has a valid fix."}},
        {"valid fix: the question, and No stops there",
         true,
         {"Are you sure you set the device date and time to the GPS derived local time?"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        shownTexts.clear();
        clockAnswerYes = false;
        fixState.fixValid = row.fixValid;
        setClockFromGps();
        EXPECT_EQ(shownTexts, row.texts);
    }
}

}  // namespace
