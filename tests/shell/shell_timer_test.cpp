// The one-second duties, driven tick by tick with a shell that only records what it
// were asked to do. No window and no Qt: the duties work on the global records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "logging/log_session.h"
#include "nav/fix_state.h"
#include "platform/device_hooks.h"
#include "settings/settings.h"
#include "shell/shell_state.h"
#include "sound/sound_slot.h"
#include "support/globals.h"
#include "support/recording_shell.h"

namespace {

constexpr const char* kExpectedQuestion =
    "No valid NMEA data detected!\n\nCheck the GPS connection or COM port & baud rate "
    "settings.\n\nWould you like to reconnect?";

// A recording shell that also notes on which tick the menu bar was hidden; hiding is
// what makes the bar invisible, the duty only asks for it.
struct TimerShell : RecordingShell {
    std::vector<int> hiddenOnTick;  // tick numbers, counted by the test
    int tick = 0;
    TimerShell() {
        onDuty = [this](const std::string& duty) {
            if (duty == "hideMenuBar") {
                hiddenOnTick.push_back(tick);
                shellState.menuBarVisible = false;
            }
        };
    }
};

void tick(TimerShell& r, int times = 1) {
    for (int i = 0; i < times; ++i) {
        ++r.tick;
        onTimer(r);
    }
}

// 60 on a limit of 50 with two Over plays: a speed check owes them.
void driveAboveTheLimit() {
    settings.SelectedLimit = 0;
    settings.SpeedLimit0 = 50;
    settings.OverSoundReplay = 2;
    fixState.speed = 60.0;
}

// The desktop's idle timer: how many times the device hooks were told of activity.
int idleResets = 0;

void countIdleReset() {
    ++idleResets;
}

int32_t overOwed() {
    return soundSlots[OverSound].pendingCount.load();
}

void setFreshness(int rmc, int gga, int gsa, int gsv) {
    fixState.rmcFreshness = rmc;
    fixState.ggaFreshness = gga;
    fixState.gsaFreshness = gsa;
    fixState.gsvFreshness = gsv;
}

class ShellTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        fixState.connected = true;  // the link is open while the timer runs
        shellState.timerRunning = true;
        settings.AutoHideMenubar = 0;
        settings.AutoScrollInterval = 0;
        setFreshness(kFreshOnReceipt, kFreshOnReceipt, kFreshOnReceipt, kFreshOnReceipt);
    }
    void TearDown() override { resetGlobals(); }
};

TEST_F(ShellTimerTest, EachTickAsksForItsDutiesInTheirOrder) {
    struct Row {
        const char* legend;
        bool timerRunning;
        int silentTicksBefore;  // noDataCount before the tick, all four stale when above 0
        std::vector<std::string> expected;
        bool speedChecked;  // before the repaint: the Over plays are owed when it comes
        bool linkClosed;    // before the repaint
    };
    const Row rows[] = {
        {"connected", true, 0, {"repaint"}, true, false},
        {"a late tick after the disconnect", false, 0, {}, false, false},
        {"the thirtieth silent tick",
         true,
         29,
         {"stopTimer", "repaint", "askReconnect", "reconnect"},
         false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        shellState.timerRunning = row.timerRunning;
        if (row.silentTicksBefore > 0) {
            setFreshness(-1, -1, -1, -1);
            fixState.noDataCount = row.silentTicksBefore;
        }
        driveAboveTheLimit();
        settings.UpdateInterval = 10;  // seconds: the tick is counted, no record is due
        TimerShell r;
        r.answerYes = true;
        std::vector<bool> openAtRepaint;
        std::vector<int32_t> owedAtRepaint;
        std::vector<int32_t> logTicksAtRepaint;
        std::vector<int32_t> logTicksAtQuestion;
        r.onDuty = [&](const std::string& duty) {
            if (duty == "repaint") {
                openAtRepaint.push_back(fixState.connected);
                owedAtRepaint.push_back(overOwed());
                logTicksAtRepaint.push_back(logSession.tickCounter);
            }
            if (duty == "askReconnect") {
                logTicksAtQuestion.push_back(logSession.tickCounter);
            }
        };
        tick(r);
        EXPECT_EQ(r.calls, row.expected);
        for (const bool open : openAtRepaint) {
            EXPECT_EQ(open, !row.linkClosed);
        }
        EXPECT_EQ(fixState.connected, !row.linkClosed);
        // Every tick counts towards the next log record, after the picture and before the
        // reconnect question.
        EXPECT_EQ(logSession.tickCounter, 1);
        for (const int32_t counted : logTicksAtRepaint) {
            EXPECT_EQ(counted, 0);
        }
        for (const int32_t counted : logTicksAtQuestion) {
            EXPECT_EQ(counted, 1);
        }
        EXPECT_EQ(overOwed(), row.speedChecked ? 2 : 0);
        if (row.speedChecked) {
            EXPECT_EQ(owedAtRepaint, std::vector<int32_t>{2});
        }
    }
}

TEST_F(ShellTimerTest, FixIsLostOnceOnTheFirstTickWithAStaleRmc) {
    struct Row {
        const char* legend;
        bool fixValid;
        int expectedLostOnTick;  // 0: no lost-fix request at all
    };
    const Row rows[] = {
        {"a valid fix is lost when RMC goes below 0", true, 3},
        {"no fix, nothing to lose, no sound", false, 0},
    };
    // RMC freshness per tick: 0 is still fresh; the others stay fresh throughout.
    const int rmcByTick[] = {1, 0, -1, -2, -3};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        fixState.fixValid = row.fixValid;
        TimerShell r;
        int lostOnTick = 0;
        for (const int rmc : rmcByTick) {
            fixState.rmcFreshness = rmc;
            tick(r);
            EXPECT_EQ(fixState.fixValid, row.fixValid && rmc >= 0) << "tick " << r.tick;
            if (soundSlots[LostFixSound].pendingCount != 0) {
                EXPECT_EQ(soundSlots[LostFixSound].pendingCount, 1) << "tick " << r.tick;
                EXPECT_EQ(lostOnTick, 0) << "a second request on tick " << r.tick;
                lostOnTick = r.tick;
                // The player has played it; a repeated request would show again.
                soundSlots[LostFixSound].pendingCount = 0;
            }
        }
        EXPECT_EQ(lostOnTick, row.expectedLostOnTick);
        EXPECT_EQ(fixState.noDataCount, 0) << "the other sentences were fresh";
        EXPECT_TRUE(fixState.connected) << "the link stays";
    }
}

TEST_F(ShellTimerTest, SilenceIsCountedOnlyWhileAllFourAreStale) {
    struct Row {
        const char* legend;
        int rmc, gga, gsa, gsv;
        int expectedCount;  // after three ticks from 5
    };
    const Row rows[] = {
        {"all four stale", -1, -1, -1, -5, 8},
        {"GGA at 0 is still fresh", -1, 0, -1, -1, 5},
        {"GSA fresh", -1, -1, 3, -1, 5},
        {"GSV fresh", -1, -1, -1, 0, 5},
        {"RMC fresh, the rest stale", 0, -1, -1, -1, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        fixState.noDataCount = 5;
        setFreshness(row.rmc, row.gga, row.gsa, row.gsv);
        TimerShell r;
        tick(r, 3);
        EXPECT_EQ(fixState.noDataCount, row.expectedCount);
        EXPECT_TRUE(fixState.connected) << "the link stays";
        EXPECT_TRUE(shellState.timerRunning);
    }
}

TEST_F(ShellTimerTest, ThirtySilentTicksGiveUpTheLinkAndAskToReconnect) {
    struct Row {
        const char* legend;
        bool linkWasOpen;
        bool answerYes;
        int expectedRepaints;  // on the thirtieth tick
        int expectedReconnects;
    };
    const Row rows[] = {
        {"open link, Yes", true, true, 1, 1},
        {"open link, No", true, false, 1, 0},
        {"link already gone, Yes", false, true, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        setFreshness(-1, -1, -1, -1);
        TimerShell r;
        fixState.connected = row.linkWasOpen;
        r.answerYes = row.answerYes;

        tick(r, 29);
        EXPECT_EQ(fixState.noDataCount, 29);
        EXPECT_EQ(r.count("stopTimer"), 0);
        EXPECT_EQ(fixState.connected, row.linkWasOpen);
        EXPECT_TRUE(r.questions.empty());
        EXPECT_TRUE(shellState.timerRunning);
        EXPECT_EQ(r.count("repaint"), 29) << "one repaint a tick while connected";

        driveAboveTheLimit();
        tick(r);
        EXPECT_EQ(r.count("stopTimer"), 1);
        EXPECT_FALSE(shellState.timerRunning);
        EXPECT_FALSE(fixState.connected) << "the link is given up";
        EXPECT_EQ(r.count("repaint") - 29, row.expectedRepaints);
        EXPECT_EQ(overOwed(), 0) << "no speed check once the timer stopped";
        ASSERT_EQ(r.questions.size(), 1U);
        EXPECT_EQ(r.questions[0], kExpectedQuestion) << "exact text";
        EXPECT_EQ(r.count("reconnect"), row.expectedReconnects);
    }
}

TEST_F(ShellTimerTest, IdleTimerIsResetEvery59ConnectedTicks) {
    struct Row {
        const char* legend;
        bool timerRunning;
        int ticks;
        int expectedResets;
        int expectedIdleTick;
    };
    const Row rows[] = {
        {"58 connected ticks", true, 58, 0, 58},
        {"the 59th resets", true, 59, 1, 0},
        {"twice in 118", true, 118, 2, 0},
        {"disconnected, never", false, 59, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        shellState.timerRunning = row.timerRunning;
        idleResets = 0;
        installDeviceHooks({.resetIdleTimer = countIdleReset});
        TimerShell r;
        tick(r, row.ticks);
        EXPECT_EQ(idleResets, row.expectedResets);
        EXPECT_EQ(shellState.idleTick, row.expectedIdleTick);
    }
}

TEST_F(ShellTimerTest, MenuBarHidesOnTheTwelfthTickAfterItWasShown) {
    struct Row {
        const char* legend;
        uint8_t autoHide;  // "AutoHideMenubar"
        bool modalUiOpen;
        bool menuBarVisible;
        int startTick;  // autoHideTick before the first tick
        std::vector<int> expectedHiddenOnTicks;
        int expectedTickAfter;  // autoHideTick after 30 ticks
    };
    const Row rows[] = {
        {"just shown", 1, false, true, 0, {12}, 18},
        {"counted past 10 already", 1, false, true, 10, {2}, 28},
        {"a dialog is open", 1, true, true, 11, {}, 0},
        {"auto-hide off", 0, false, true, 11, {}, 0},
        {"only 1 counts as set", 2, false, true, 11, {}, 0},
        {"already hidden: only counts", 1, false, false, 0, {}, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        settings.AutoHideMenubar = row.autoHide;
        shellState.modalUiOpen = row.modalUiOpen;
        shellState.menuBarVisible = row.menuBarVisible;
        shellState.autoHideTick = row.startTick;
        TimerShell r;
        tick(r, 30);
        EXPECT_EQ(r.hiddenOnTick, row.expectedHiddenOnTicks);
        EXPECT_EQ(shellState.autoHideTick, row.expectedTickAfter);
    }
}

TEST_F(ShellTimerTest, AutoScrollVisitsTheSelectedScreens) {
    struct Row {
        const char* legend;
        int interval;              // ticks
        std::vector<int> screens;  // those that take part
        int startScreen;
        int ticks;
        std::vector<int> expectedAtIntervalEnds;
    };
    const Row rows[] = {
        {"none selected: never changes", 10, {}, 4, 30, {4, 4, 4}},
        {"only 3, already shown", 10, {3}, 3, 30, {3, 3, 3}},
        {"only 3, from 1", 10, {3}, 1, 30, {3, 3, 3}},
        {"0 and 2 from 5", 5, {0, 2}, 5, 15, {0, 2, 0}},
        {"every screen, wraps after 5", 1, {0, 1, 2, 3, 4, 5}, 4, 3, {5, 0, 1}},
        {"interval 0 is off", 0, {0, 1, 2}, 4, 30, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        SetUp();
        settings.AutoScrollInterval = row.interval;
        for (const int screen : row.screens) {
            settings.autoScrollScreens[screen] = 1;
        }
        settings.SelectedDisplay = row.startScreen;
        TimerShell r;
        std::vector<int> atIntervalEnds;
        int shown = row.startScreen;
        for (int i = 1; i <= row.ticks; ++i) {
            tick(r);
            if (row.interval > 0 && i % row.interval == 0) {
                shown = settings.SelectedDisplay;
                atIntervalEnds.push_back(shown);
            } else {
                EXPECT_EQ(settings.SelectedDisplay, shown)
                    << "changed between intervals, tick " << i;
            }
        }
        EXPECT_EQ(atIntervalEnds, row.expectedAtIntervalEnds);
    }
}

}  // namespace
