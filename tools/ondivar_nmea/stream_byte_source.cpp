#include "ondivar_nmea/stream_byte_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

// How long one wait for input may last before `stop` is looked at again: a signal
// that arrives just before the wait begins does not interrupt it.
constexpr int kStopCheckMs = 200;

}  // namespace

bool StreamByteSource::refill() {
    next_ = 0;
    filled_ = 0;
    while (!stop_) {
        pollfd ready{fd_, POLLIN, 0};
        const int waiting = ::poll(&ready, 1, kStopCheckMs);
        if (waiting < 0 && errno != EINTR) {
            failed_ = true;
            return false;
        }
        if (waiting <= 0) {
            continue;
        }
        const ssize_t count = ::read(fd_, buffer_.data(), buffer_.size());
        if (count > 0) {
            filled_ = static_cast<std::size_t>(count);
            return true;
        }
        if (count == 0) {
            return false;  // the end of the input
        }
        if (errno != EINTR && errno != EAGAIN) {
            failed_ = true;
            return false;
        }
    }
    return false;
}
