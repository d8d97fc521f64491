// The speed-limit check, one tick at a time, with the sound player's cycles between the
// ticks against a recording output: what is owed after each tick and what is heard.
#include "sound/speed_limit_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "display/screens.h"
#include "nav/fix_state.h"
#include "settings/settings.h"
#include "shell/speed_screen_hold.h"
#include "sound/sound_player.h"
#include "sound/sound_slot.h"
#include "support/globals.h"
#include "support/recording_sound_output.h"

namespace {

using Plays = std::vector<std::string>;

struct Tick {
    double speed;      // display speed unit
    int32_t overOwed;  // after the check
    int32_t warnOwed;
    // Each cycle here plays at most one sound: in the first row 5 owed less 2 cycles leaves 3 at
    // 52.0, where 0 cycles leave the count as it is for the next check.
    int cycles;  // player cycles after the check
};

// The ticks of a row run in order on the same state with no reset between them, so what one
// expects depends on those before it: 45.0 raises Warn only while Warn is armed.
struct Case {
    const char* legend;
    int32_t limit;  // display speed unit
    int32_t overCount;
    int32_t warnCount;
    std::vector<Tick> ticks;
    Plays plays;  // everything heard, in order
};

void setSpeed(double speed) {
    std::lock_guard lock(fixStateMutex);
    fixState.speed = speed;
}

// Runs the check and the player's cycles by turns on the test's own thread, so the counts between
// two steps are exact and nothing has to be waited for.
class SpeedLimitCheck : public ::testing::Test {
  protected:
    // The tests call this again for each row, since the framework runs it only once per test. The
    // reset comes first, or it would undo the sound names and the valid fix set after it.
    void SetUp() override {
        resetGlobals();
        settings.SoundOver = std::string("over");
        settings.SoundWarn = std::string("warn");
        fixState.fixValid = true;
        running_.start();
    }
    WorkerSignal running_;
};

TEST_F(SpeedLimitCheck, RaisesAndCancelsWarnAndOver) {
    // At limit 50 Warn is due from 45.0 and armed again only below 40, so 40.0 does not arm it and
    // 39.9 does. The same distance of 10 under limit 6 would be -4, which the speed never goes
    // below, so even 0.0 does not arm Warn again there.
    const Case cases[] = {
        {"Over 5 at limit 50: raised once at 51, cancelled at once at 50, raised again above",
         50,
         5,
         1,
         {{51.0, 5, 0, 2}, {52.0, 3, 0, 0}, {50.0, 0, 1, 1}, {51.0, 5, 0, 1}},
         {"over", "over", "warn", "over"}},
        {"Over count 0: Warn runs instead, also above the limit",
         50,
         0,
         1,
         {{60.0, 0, 1, 1}, {70.0, 0, 0, 1}},
         {"warn"}},
        {"Warn count 0: only Over sounds",
         50,
         5,
         0,
         {{46.0, 0, 0, 0}, {51.0, 5, 0, 1}, {47.0, 0, 0, 1}},
         {"over"}},
        {"limit 50: Warn at 45.0, not at 44.9, re-armed only below 40",
         50,
         5,
         1,
         {{44.9, 0, 0, 0},
          {45.0, 0, 1, 1},
          {40.0, 0, 0, 0},
          {45.0, 0, 0, 0},
          {39.9, 0, 0, 0},
          {45.0, 0, 1, 1}},
         {"warn", "warn"}},
        {"limit 6: Warn once at 5 and never again in the run",
         6,
         5,
         1,
         {{5.0, 0, 1, 1}, {0.0, 0, 0, 0}, {5.0, 0, 0, 0}, {6.0, 0, 0, 0}},
         {"warn"}},
        {"Over's re-arming at the limit does not re-arm Warn",
         50,
         2,
         1,
         {{46.0, 0, 1, 1}, {51.0, 2, 0, 2}, {48.0, 0, 0, 1}, {51.0, 2, 0, 0}},
         {"warn", "over", "over"}},
        {"staying above the limit does not raise Over again",
         50,
         3,
         1,
         {{51.0, 3, 0, 1}, {55.0, 2, 0, 1}, {60.0, 1, 0, 1}, {60.0, 0, 0, 1}},
         {"over", "over", "over"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.legend);
        SetUp();
        RecordingSoundOutput output;
        // Also numbers the ticks in the trace below, so it is copied to SelectedLimit before the
        // loop raises it.
        int32_t index = 0;  // the first limit is the selected one
        settings.SelectedLimit = index;
        settings.SpeedLimit0 = row.limit;
        settings.OverSoundReplay = row.overCount;
        settings.WarnSoundReplay = row.warnCount;
        for (const Tick& tick : row.ticks) {
            SCOPED_TRACE("at " + std::to_string(tick.speed) + " tick " + std::to_string(index++));
            setSpeed(tick.speed);
            // No row sets the auto-scroll interval, and false is expected above the limit as well.
            EXPECT_FALSE(checkSpeedLimitHoldingSpeedScreen());
            EXPECT_EQ(soundSlots[OverSound].pendingCount.load(), tick.overOwed);
            EXPECT_EQ(soundSlots[WarnSound].pendingCount.load(), tick.warnOwed);
            for (int cycle = 0; cycle < tick.cycles; ++cycle) {
                playOwedSounds(&output, running_);
            }
        }
        EXPECT_EQ(output.played(), row.plays);
    }
}

// While the fix is invalid the speed alerts wait; they play once it returns, unless the
// check cancelled them meanwhile.
TEST_F(SpeedLimitCheck, SpeedAlertsWaitForAValidFix) {
    struct Case {
        const char* legend;
        double speedWhileInvalid;  // a second tick before the fix returns
        Plays plays;
    };
    const Case cases[] = {
        {"still above the limit: Over plays when the fix returns", 55.0, {"over", "over"}},
        {"back at the limit meanwhile: the Over plays are gone, Warn plays", 50.0, {"warn"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.legend);
        SetUp();
        RecordingSoundOutput output;
        settings.SpeedLimit0 = 50;
        // WarnSoundReplay keeps its start value, from which the second row expects one Warn play.
        settings.OverSoundReplay = 2;
        fixState.fixValid = false;
        // The check raises Over although the fix is invalid; the cycle after it must neither play
        // nor drop what is owed, or the first row would hear fewer than two.
        setSpeed(51.0);
        checkSpeedLimit();
        playOwedSounds(&output, running_);
        // Staying above at 55.0 keeps the two Over plays owed without raising more, while 50.0 is
        // no longer above the limit, so it cancels them and raises Warn.
        setSpeed(row.speedWhileInvalid);
        checkSpeedLimit();
        playOwedSounds(&output, running_);
        EXPECT_TRUE(output.played().empty());
        fixState.fixValid = true;
        // One cycle more than the two plays owed, so a play too many would be heard and fail the
        // comparison.
        for (int cycle = 0; cycle < 3; ++cycle) {
            playOwedSounds(&output, running_);
        }
        EXPECT_EQ(output.played(), row.plays);
    }
}

// Above the limit with automatic screen changes on, the Speed screen is held on every
// tick and the shell is told to start its count again.
TEST_F(SpeedLimitCheck, HoldsTheSpeedScreenWhileAboveTheLimit) {
    struct Case {
        const char* legend;
        int32_t autoScrollInterval;  // seconds
        int32_t overCount;
        double speed;
        bool held;
        int32_t screenAfter;
    };
    const int32_t speedScreen = static_cast<int32_t>(ScreenId::Speed);
    const int32_t compass = static_cast<int32_t>(ScreenId::Compass);
    const Case cases[] = {
        {"above, auto-scroll on", 5, 5, 51.0, true, speedScreen},
        {"above, auto-scroll off", 0, 5, 51.0, false, compass},
        {"at the limit, auto-scroll on", 5, 5, 50.0, false, compass},
        {"above with Over off, auto-scroll on", 5, 0, 51.0, false, compass},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.legend);
        SetUp();
        settings.SpeedLimit0 = 50;
        settings.AutoScrollInterval = row.autoScrollInterval;
        settings.OverSoundReplay = row.overCount;
        settings.SelectedDisplay = compass;
        setSpeed(row.speed);
        // Compass is put back before each of the two ticks, so the second has to change the screen
        // again; a hold made only on crossing the limit would fail there.
        for (int tick = 0; tick < 2; ++tick) {
            settings.SelectedDisplay = compass;
            EXPECT_EQ(checkSpeedLimitHoldingSpeedScreen(), row.held);
            EXPECT_EQ(settings.SelectedDisplay.load(), row.screenAfter);
        }
    }
}

// The limit is the one "SelectedLimit" chooses; an index outside 0 to 5 checks nothing.
TEST_F(SpeedLimitCheck, UsesTheSelectedLimit) {
    struct Case {
        const char* legend;
        int32_t selected;
        int32_t overOwed;
    };
    const Case cases[] = {
        {"limit 3 is 70: 60 is below it", 3, 0},
        {"limit 0 is 40: 60 is above it", 0, 5},
        {"index 6 chooses nothing", 6, 0},
        {"index -1 chooses nothing", -1, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.legend);
        SetUp();
        // The speed of 60 lies between the two limits, so the count tells which of them was used.
        // OverSoundReplay is not set here: the 5 owed in the second row comes from its start
        // value.
        settings.SpeedLimit0 = 40;
        settings.SpeedLimit3 = 70;
        settings.SelectedLimit = row.selected;
        soundSlots[OverSound].pendingCount = 0;
        setSpeed(60.0);
        checkSpeedLimit();
        EXPECT_EQ(soundSlots[OverSound].pendingCount.load(), row.overOwed);
    }
}

}  // namespace
