#pragma once
// The shell's own state, all on the user-interface thread.

class Shell;

struct ShellState {
    bool menuBarVisible = false;
    bool timerRunning = false;  // from a successful connect to the next disconnect
    bool modalUiOpen = false;   // a dialog, a message box or a menu is open
    int orientation = 0;        // 0 portrait, 1 landscape, 2 square
    bool platformAtLeast5 = false;
    int idleTick = 0;        // connected ticks since the idle timer was last reset
    int autoHideTick = 0;    // ticks since the menu bar was last shown or hidden
    int autoScrollTick = 0;  // ticks towards the next automatic screen change
    // The calendar key runs the soft key's action: captured only while the window is
    // active and "RemapButton1" is 1; armed again by every other press or release.
    bool hotkeyRegistered = false;
    bool hotkeyArmed = true;
};

extern ShellState shellState;

constexpr int kTimerPeriodMs = 1000;
constexpr int kIdleResetTicks = 59;
constexpr int kAutoHideTicks = 10;
constexpr int kSilentTicksBeforeGivingUp = 30;
constexpr int kReconnectPauseMs = 1000;
constexpr int kMenuBarHeight = 26;

extern const char* const kReconnectQuestion;

// The duties of one tick of the one-second timer, in their order.
void onTimer(Shell& shell);
