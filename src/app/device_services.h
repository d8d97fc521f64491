#pragma once
// The display kept lit while the program runs.

// At window creation: the desktop's idle and screensaver handling are held off.
void keepBacklightOn();
// At exit (either path): given back, at most once however many paths call it.
void restoreBacklight();
