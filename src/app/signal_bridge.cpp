#include "app/signal_bridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

// The write end of the newest bridge's pipe: a signal handler can reach only globals.
std::atomic<int> signalWriteEnd{-1};

extern "C" void onCloseSignal(int) {
    const char byte = 1;
    // Only a write may happen in a signal handler; the loop does the rest.
    [[maybe_unused]] const ssize_t ignored = write(signalWriteEnd.load(), &byte, 1);
}

}  // namespace

SignalBridge::SignalBridge() {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char drained[16];
        while (read(pipe_[0], drained, sizeof drained) > 0) {
        }
        emit closeRequested();
    });
    signalWriteEnd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

SignalBridge::~SignalBridge() {
    int mine = pipe_[1];
    if (signalWriteEnd.compare_exchange_strong(mine, -1)) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            std::signal(signal, SIG_DFL);
        }
    }
    notifier_.reset();
    for (const int end : pipe_) {
        if (end >= 0) {
            close(end);
        }
    }
}
