#pragma once
// Waiting for another thread's work: polls a condition under the live fix's lock until it
// holds or the tests' patience has run out. A bound on waiting, not a measure of speed.
#include <chrono>
#include <mutex>
#include <thread>

#include "nav/fix_state.h"
#include "support/patience.h"

template <typename Condition>
bool eventuallyUnderFixLock(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard lock(fixStateMutex);
            if (condition()) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
