#include "platform/worker_signal.h"

#include <chrono>

#include "platform/pause.h"

void WorkerSignal::start() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
    running_ = true;
}

void WorkerSignal::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        running_ = false;
    }
    woken_.notify_all();
}

bool WorkerSignal::pause(int32_t milliseconds) {
    const double scaled = milliseconds * timeScale();
    std::unique_lock lock(mutex_);
    if (scaled > 0.0) {
        woken_.wait_for(lock, std::chrono::duration<double, std::milli>(scaled),
                        [this] { return stopped_; });
    }
    return !stopped_;
}
