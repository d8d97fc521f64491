#include "platform/file_time.h"

#include <sys/stat.h>

#include "platform/date_time.h"

namespace {
constexpr uint64_t kTicksFrom1601To1970 = 116444736000000000ULL;
constexpr uint64_t kNanosecondsPerTick = 100;
}  // namespace

bool fileLastWriteTime(const std::string& path, uint64_t& ticksSince1601) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || status.st_mtim.tv_sec < 0) {
        return false;
    }
    ticksSince1601 =
        kTicksFrom1601To1970 +
        static_cast<uint64_t>(status.st_mtim.tv_sec) * static_cast<uint64_t>(kTicksPerSecond) +
        static_cast<uint64_t>(status.st_mtim.tv_nsec) / kNanosecondsPerTick;
    return true;
}
