/*
 * Sleeps for a requested time multiplied by one process-wide factor, held in an atomic so that one
 * thread can set it while others pause.
 */
#include "platform/pause.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<double> pauseScale{1.0};
}

void setTimeScale(double scale) {
    pauseScale = scale < 0.0 ? 0.0 : scale;
}
double timeScale() {
    return pauseScale;
}

void pauseMilliseconds(int32_t milliseconds) {
    const double scaled = milliseconds * pauseScale.load();
    if (scaled <= 0.0) {
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(scaled));
}
