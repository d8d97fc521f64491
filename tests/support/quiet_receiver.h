#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// A pseudo-terminal whose far end stands for a receiver that is plugged in but quiet.
class QuietReceiver {
  public:
    QuietReceiver() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            path_ = ptsname(master_);
        }
    }
    ~QuietReceiver() {
        if (master_ >= 0) {
            close(master_);
        }
    }
    const std::string& path() const { return path_; }

  private:
    int master_ = -1;
    std::string path_;
};
