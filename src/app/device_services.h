#pragma once
// The services that act on the machine: the display kept lit while the program runs,
// and the clock set from GPS time.

// At window creation: the desktop's idle and screensaver handling are held off.
void keepBacklightOn();
// At exit (either path): given back, at most once however many paths call it.
void restoreBacklight();
// Every 59 connected ticks: counts as user activity.
void resetDeviceIdleTimer();
// The "Set Local Time" command: only with a valid fix and after a Yes.
void setClockFromGps();
