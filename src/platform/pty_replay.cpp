/*
 * Plays a recorded text file into a pseudo-terminal, so that a program can open the other end like
 * a serial receiver. start opens the pair and hands the text to a writer thread running play,
 * which holds back until the listener flushes the line and then sends sentence by sentence,
 * pausing between epochs. stop signals the writer, joins it and closes what is left open. The
 * descriptors are shared between the writer and stop without a lock, so the join is what keeps
 * their use apart.
 */
#include "platform/pty_replay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int kEpochMs = 1000;
constexpr int kStepMs = 250;  // how often a wait on the terminal looks at the stop request

bool writeAll(int descriptor, const char* data, std::size_t size, const WorkerSignal& running) {
    while (size > 0 && running) {
        const ssize_t written = write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The master is non-blocking, so a full line gives EAGAIN; waiting in short steps lets
            // the loop look at the stop request again.
            if (errno == EAGAIN) {
                pollfd ready{descriptor, POLLOUT, 0};
                poll(&ready, 1, kStepMs);
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return running.running();
}

// Waits until the program has opened and set up the line: it flushes the line as it
// does, which packet mode reports on the master. Bytes written before that flush would
// be thrown away, and a short recording would be over before the program listened.
bool waitForTheListener(int master, const WorkerSignal& running) {
    while (running) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, kStepMs) <= 0) {
            continue;
        }
        char packet[256];
        const ssize_t count = read(master, packet, sizeof packet);
        // In packet mode the first byte of a read is a status byte, zero ahead of plain data, so
        // bytes the program sends are not taken for a flush.
        if (count > 0 && (packet[0] & TIOCPKT_FLUSHREAD) != 0) {
            return true;
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
    }
    return false;
}

}  // namespace

PtyReplay::~PtyReplay() {
    // Destroying a std::thread that is still joinable ends the process, so the writer is joined
    // first.
    stop();
}

bool PtyReplay::start(const std::string& file, bool loop, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
        // Also closes a master that was opened before grantpt or unlockpt failed.
        stop();
        return false;
    }
    devicePath_ = ptsname(master_);
    // Holding the slave end open keeps the master from reporting a hang-up before the program
    // opens the line. Raw mode keeps the terminal from echoing or altering the sentences.
    slaveHolder_ = open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios line{};
    if (slaveHolder_ >= 0 && tcgetattr(slaveHolder_, &line) == 0) {
        cfmakeraw(&line);
        tcsetattr(slaveHolder_, TCSANOW, &line);
    }
    int packetMode = 1;
    ioctl(master_, TIOCPKT, &packetMode);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The signal has to be started before the thread, since play gives up when it finds it
    // stopped.
    running_.start();
    writer_ = std::thread(&PtyReplay::play, this, text.str(), loop);
    return true;
}

void PtyReplay::play(std::string text, bool loop) {
    if (!waitForTheListener(master_, running_)) {
        return;
    }
    do {
        std::size_t start = 0;
        bool firstEpoch = true;
        while (start < text.size() && running_) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end + 1;
            const bool epochStarts =
                text.compare(start, 6, "$GPRMC") == 0 || text.compare(start, 6, "$GNRMC") == 0;
            // Lines ahead of the first RMC sentence go out without delay. With three RMC sentences
            // the pauses fall before the second and the third, and one more follows the end of the
            // text.
            if (epochStarts && !firstEpoch) {
                running_.pause(kEpochMs);
            }
            firstEpoch = firstEpoch && !epochStarts;
            if (!writeAll(master_, text.data() + start, end - start, running_)) {
                return;
            }
            start = end;
        }
        running_.pause(kEpochMs);
    } while (loop && running_);
    // The receiver is gone: the far end closes and the program sees a silent line.
    if (slaveHolder_ >= 0) {
        close(slaveHolder_);
        slaveHolder_ = -1;
    }
}

void PtyReplay::stop() {
    running_.stop();
    if (writer_.joinable()) {
        writer_.join();
    }
    // Already -1 when play ran to its end and closed it.
    if (slaveHolder_ >= 0) {
        close(slaveHolder_);
        slaveHolder_ = -1;
    }
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}
