#pragma once
// How long a test waits for something that the code under test must do before it gives
// up: far beyond what a loaded machine needs, so it bounds a broken run and measures
// nothing. No test waits to see that something did not happen; it arranges an event that
// decides instead.
#include <chrono>

inline constexpr std::chrono::seconds kPatience{30};
// The same for a poll(), which counts in milliseconds.
inline constexpr std::chrono::milliseconds kPatienceMs = kPatience;

// A time scale (setTimeScale) under which the reader's 500 ms pause lasts about six days:
// a thread held in a pause stays there until the test wakes it.
inline constexpr double kPausesWithoutEnd = 1e6;

// The step of a test's polling loop, in milliseconds: short, so that a wait ends soon
// after what it waits for.
inline constexpr int kPollMs = 10;
