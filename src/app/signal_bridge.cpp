#include "app/signal_bridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {

int wakePipe[2] = {-1, -1};

extern "C" void onCloseSignal(int) {
    const char byte = 1;
    // Only a write may happen in a signal handler; the loop does the rest.
    [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &byte, 1);
}

}  // namespace

SignalBridge::SignalBridge() {
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(wakePipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char drained[16];
        while (read(wakePipe[0], drained, sizeof drained) > 0) {
        }
        emit closeRequested();
    });
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

SignalBridge::~SignalBridge() {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::signal(signal, SIG_DFL);
    }
    notifier_.reset();
    close(wakePipe[0]);
    close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
}
