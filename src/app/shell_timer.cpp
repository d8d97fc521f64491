/*
 * Does the work of one timer tick, with counters kept in shellState between calls and outside
 * effects reached through the hooks in TimerActions. The check for a silent receiver comes first
 * because it can stop the timer, which the steps after it look at. Logging, menu bar hiding and
 * screen scrolling run on each call, whether or not timerRunning is set.
 */
#include "app/hook.h"
#include "app/shell_state.h"
#include "gps/fix_state.h"
#include "settings/settings.h"
#include "sound/sound_slot.h"

ShellState shellState;

const char* const kReconnectQuestion =
    "No valid NMEA data detected!\n\nCheck the GPS connection or COM port & baud rate "
    "settings.\n\nWould you like to reconnect?";

namespace {

// A stale RMC sentence loses the fix; all four stale count the silence, and after 30
// such ticks the link is given up. True when it was.
bool checkSilence(const TimerActions& actions) {
    if (fixState.rmcFreshness >= 0) {
        return false;
    }
    // The exchange returns the old value, so the sound is requested only on the tick that loses
    // the fix, not on later stale ones.
    if (fixState.fixValid.exchange(false)) {
        requestSound(LostFixSound, 1);
    }
    if (fixState.ggaFreshness >= 0 || fixState.gsaFreshness >= 0 || fixState.gsvFreshness >= 0) {
        return false;
    }
    // fetch_add returns the count before this tick, hence the + 1: with a limit of 30, an old
    // count of 28 goes on waiting and 29 gives up.
    if (fixState.noDataCount.fetch_add(1) + 1 < kSilentTicksBeforeGivingUp) {
        return false;
    }
    callHook(actions.stopTimer);
    shellState.timerRunning = false;
    // This repaint is needed here because onTimer skips its own once timerRunning is false.
    if (actions.closeLink && actions.closeLink()) {
        callHook(actions.repaint);
    }
    return true;
}

void countIdleTicks(const TimerActions& actions) {
    if (!shellState.timerRunning) {
        return;
    }
    if (++shellState.idleTick >= kIdleResetTicks) {
        callHook(actions.resetIdleTimer);
        shellState.idleTick = 0;
    }
}

void autoHideMenuBar(const TimerActions& actions) {
    // An open modal dialog or a switched-off setting restarts the wait from zero.
    if (shellState.modalUiOpen || !isSet(settings.AutoHideMenubar)) {
        shellState.autoHideTick = 0;
        return;
    }
    if (shellState.autoHideTick > kAutoHideTicks && shellState.menuBarVisible) {
        callHook(actions.hideMenuBar);
        shellState.autoHideTick = 0;
    } else {
        ++shellState.autoHideTick;
    }
}

// Advances to the next screen that takes part, at most 12 steps; none: stays.
void autoScroll() {
    const int32_t interval = settings.AutoScrollInterval;
    // The tick is counted only when the interval is positive; an interval of 5 advances the screen
    // on every fifth call.
    if (interval <= 0 || ++shellState.autoScrollTick < interval) {
        return;
    }
    shellState.autoScrollTick = 0;
    const int32_t remembered = settings.SelectedDisplay;
    int32_t screen = selectedScreenId();
    constexpr int kMostAdvances = 12;
    for (int advance = 0; advance < kMostAdvances; ++advance) {
        // Steps before testing, so the current screen is tried last at the earliest, and the last
        // id wraps to 0.
        screen = (screen + 1) % kScreenCount;
        if (isSet(settings.autoScrollScreens[screen])) {
            settings.SelectedDisplay = screen;
            return;
        }
    }
    settings.SelectedDisplay = remembered;
}

}  // namespace

void onTimer(const TimerActions& actions) {
    const bool gaveUp = checkSilence(actions);
    if (shellState.timerRunning) {
        callHook(actions.checkSpeedLimit);
        callHook(actions.repaint);
    }
    callHook(actions.logTick);
    countIdleTicks(actions);
    // Asked only on the tick that gave up, after the timer was stopped and the tick logged;
    // reconnecting needs a yes.
    if (gaveUp && actions.askReconnect && actions.askReconnect(kReconnectQuestion)) {
        callHook(actions.reconnect);
    }
    autoHideMenuBar(actions);
    autoScroll();
}
