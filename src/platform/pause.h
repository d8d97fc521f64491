#pragma once
// Pauses that the program makes (500 ms after an empty read, ...). Tests shorten them
// through one time scale instead of changing the logic.
#include <cstdint>

// 1.0 is real time; 0.01 makes a 500 ms pause last 5 ms; 0 makes pauses return at once.
void setTimeScale(double scale);
double timeScale();

void pauseMilliseconds(int32_t milliseconds);
