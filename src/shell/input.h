#pragma once
// Keys, taps and the hardware button, in the handheld's terms: virtual key codes and
// points in pixels of the client area as the user saw them (the window has already undone
// its zoom). All on the user-interface thread.
#include "display/renderer.h"
#include "shell/commands.h"

enum Key : int {
    kKeyEnter = 13,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyCalendar = 0xC1,  // the first application button
};

// Hides the menu bar when it is shown, shows it otherwise.
void toggleMenuBar(Shell& shell);

// Enter toggles the menu bar; the arrows step through the screens and the speed limits,
// wrapping at both ends. Other keys do nothing.
void handleKeyDown(int key, Shell& shell);

// A tap of the pen at (x, y) on a client area `clientWidth` x `clientHeight`: the first
// region of the frame that holds the point takes it. A night-mode tap changes the colours
// in `state`.
void handleTap(int x, int y, int clientWidth, int clientHeight, RenderState& state, Shell& shell);

// The window came to the front (`active`) or went behind: the hardware button is captured
// only while it is in front.
void handleActivation(bool active, Shell& shell);

// A press or a release of a captured hardware button: one press and release runs the
// soft key's action once.
void handleHotkey(int key, Shell& shell);
