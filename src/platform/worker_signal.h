#pragma once
// The running flag of a worker thread with the one wait that every worker makes: a pause
// that a stop cuts short, so that a disconnect or an exit never waits for a worker's
// sleep to run out.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class WorkerSignal {
  public:
    // The worker is to run; waits take their full length again.
    void start();
    // The worker is to end: the flag clears and every wait, now or later, returns at once.
    void stop();
    bool running() const { return running_.load(); }
    explicit operator bool() const { return running(); }

    // Waits `milliseconds` of the program's time (see setTimeScale) or until a stop;
    // false when it ended because of a stop. Before the first start nothing was stopped,
    // so a loop that runs without a thread (a file read by the tool) pauses in full.
    bool pause(int32_t milliseconds);

  private:
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopped_ = false;  // guarded by mutex_
};
