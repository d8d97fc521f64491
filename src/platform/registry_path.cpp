/*
 * Decides what a settings path really names and whether it may be used, touching the disk only to
 * look and read. A check first follows the links at the end of the path, then reads the file found
 * there. That read sorts the outcome into one of the states, and only two of them, a non-regular
 * file and a foreign one, become a refusal with a message. Each failure passes through one errno
 * mapping, so a path that does not exist counts as a fresh start and not as an error.
 */
#include "platform/registry_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/registry_file.h"

namespace {

constexpr int kMostLinks = 40;  // as many as the kernel follows in one path
constexpr int kExitBadOption = 2;

// Takes errno as an argument, so the caller must hand it over before another call can change it.
RegistryFileRead missingOrUnreadable(int error) {
    RegistryFileRead read;
    // ENOTDIR: a regular file stands where a folder of the path should be.
    if (error == ENOENT || error == ENOTDIR) {
        read.state = RegistryFileState::Missing;
    } else {
        read.state = RegistryFileState::Unreadable;
        read.error = error;
    }
    return read;
}

RegistryFileRead notAFile(const struct stat& status) {
    RegistryFileRead read;
    read.state = RegistryFileState::NotAFile;
    read.fileType = status.st_mode & S_IFMT;
    return read;
}

// One byte past the limit is enough for the parser to refuse the file.
bool readAll(int fd, std::string& bytes) {
    bytes.clear();
    std::vector<char> buffer(65536);
    while (bytes.size() <= kRegistryFileLimit) {
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            // A signal arriving before any data is not a failure; the same read is simply tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
}

const char* fileTypeName(unsigned fileType) {
    switch (fileType) {
        case S_IFDIR:
            return "a folder";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFIFO:
            return "a FIFO";
        case S_IFSOCK:
            return "a socket";
        default:
            return "not a regular file";
    }
}

}  // namespace

std::string followRegistryLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        // The spare 256 bytes reveal truncation, since readlink cuts a long target silently: a
        // 20-byte link gets a 276-byte buffer, and only a target that has grown meanwhile can fill
        // it.
        std::vector<char> target(static_cast<std::size_t>(status.st_size) + 256);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) == target.size()) {
            return current;  // changing under us: the reads and saves say what is wrong
        }
        // readlink writes no terminator, so the length it returned has to bound the text.
        const std::string_view next(target.data(), static_cast<std::size_t>(length));
        const std::size_t slash = current.rfind('/');
        // A relative target counts from the link's folder: "/home/u/a.reg" pointing to "dot/b.reg"
        // gives "/home/u/dot/b.reg". With no slash in the current path, the link lies in the
        // working directory and its target can stand as it is.
        if (next.front() == '/' || slash == std::string::npos) {
            current = std::string(next);
        } else {
            current = current.substr(0, slash + 1) + std::string(next);
        }
    }
    return current;
}

RegistryFileRead readRegistryFile(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return missingOrUnreadable(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return notAFile(status);
    }
    // Should the path turn into a FIFO between the look and the open, the open still
    // returns at once, and the second look refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return missingOrUnreadable(errno);
    }
    RegistryFileRead read;
    // Judges the descriptor and not the path, so what is checked here is the very file that gets
    // read below.
    if (fstat(fd, &status) != 0) {
        read = missingOrUnreadable(errno);
    } else if (!S_ISREG(status.st_mode)) {
        read = notAFile(status);
    } else if (!readAll(fd, read.bytes)) {
        // Replacing the whole result also drops bytes that were read before the failure.
        read = missingOrUnreadable(errno);
    } else if (!read.bytes.empty() && !beginsWithRegistryHeader(read.bytes)) {
        read.state = RegistryFileState::Foreign;
        read.bytes.clear();
    } else {
        read.state = RegistryFileState::Read;
    }
    close(fd);
    return read;
}

// Meant for the two refused states only: whatever is not Foreign is described by its file type
// bits.
std::string describeRefusal(const std::string& path, const RegistryFileRead& read) {
    const std::string why = read.state == RegistryFileState::Foreign
                                ? "it does not begin with \"" + std::string(kRegistryHeader) + "\""
                                : fileTypeName(read.fileType);
    return path + ": not a settings file (" + why + "); left untouched";
}

int checkSettingsPath(const std::string& path, std::string& error) {
    error.clear();
    // Resolving the links first makes the message name the file that was judged, not the link that
    // was typed.
    const std::string file = followRegistryLinks(path);
    const RegistryFileRead read = readRegistryFile(file);
    if (read.state == RegistryFileState::NotAFile || read.state == RegistryFileState::Foreign) {
        error = describeRefusal(file, read);
        return kExitBadOption;
    }
    return 0;
}
