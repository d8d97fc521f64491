#pragma once
// Waiting for another thread's work: polls a condition under the live fix's lock until it
// holds or a generous limit has passed. A bound on waiting, not a measure of speed.
#include <chrono>
#include <mutex>
#include <thread>

#include "nav/fix_state.h"

template <typename Condition>
bool eventuallyUnderFixLock(Condition condition,
                            std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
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
