#pragma once
// How long a test waits for something that the code under test must do before it gives
// up: far beyond what a loaded machine needs, so it bounds a broken run and measures
// nothing. No test waits to see that something did not happen; it arranges an event that
// decides instead.
#include <chrono>

inline constexpr std::chrono::seconds kPatience{30};
// The same for a poll(), which counts in milliseconds.
inline constexpr std::chrono::milliseconds kPatienceMs = kPatience;
