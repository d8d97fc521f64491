#include "platform/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/registry_file.h"

struct RegistryKeyState {
    std::string path;
    // The key's values as the file held them at open, with this handle's own sets.
    std::vector<RegistryValue> values;
    // Only what this handle set, in the order first set: a close merges just these into
    // the file as it is then, so values another process saved meanwhile survive.
    std::vector<RegistryValue> changed;
};

namespace {

std::mutex stateMutex;
std::string chosenPath;     // guarded by stateMutex; empty: the default
bool readOnlyMode = false;  // guarded by stateMutex
// Damaged files that stay in place (read-only, or they could not be moved aside) and
// whose damage was reported already: once is enough for a file read at every open.
std::set<std::string> damageReported;  // guarded by stateMutex

struct Choice {
    std::string path;
    bool readOnly = false;
};

Choice currentChoice() {
    std::lock_guard lock(stateMutex);
    return {chosenPath.empty() ? defaultRegistryPath() : chosenPath, readOnlyMode};
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return ".";
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates the folder and any missing parents, private to the user as XDG asks.
bool ensureFolder(const std::string& folder) {
    struct stat status {};
    if (stat(folder.c_str(), &status) == 0) {
        return S_ISDIR(status.st_mode);
    }
    const std::size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !ensureFolder(folder.substr(0, slash))) {
        return false;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A rename is only lasting once the folder's entry is on disk.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The exclusive lock that every writer of the file holds from its re-read to its rename,
// on a file of its own beside the registry file, which is never replaced.
class WriterLock {
  public:
    explicit WriterLock(const std::string& registryFile) {
        fd_ = open((registryFile + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~WriterLock() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    bool held() const { return fd_ >= 0; }
    int error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};

enum class FileRead { Read, Missing, Failed };

FileRead readBytes(const std::string& path, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? FileRead::Missing : FileRead::Failed;
    }
    // One byte past the limit is enough for the parser to refuse the file.
    bytes.clear();
    char buffer[65536];
    while (bytes.size() <= kRegistryFileLimit) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            close(fd);
            return FileRead::Failed;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return FileRead::Read;
}

void report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

std::string describe(const std::string& path, const RegistryParseError& error) {
    std::string text = "ondivar: " + path + ": ";
    if (error.line > 0) {
        text += "line " + std::to_string(error.line) + ": ";
    }
    return text + error.what;
}

enum class Loaded {
    Usable,    // the image is the file's content, or empty when there is no file
    Damaged,   // the file is damaged and stays in place: read as empty, never written
    Unusable,  // the file cannot be read
};

// Reads and parses the registry file. A damaged file is moved aside as ".bad" and
// reported, unless read-only mode or the folder forbids it; the registry then reads as
// empty. The move happens under the writer lock, so it never takes away a good file that
// another process has just put in place.
Loaded load(const Choice& choice, RegistryImage& image, const WriterLock* lock) {
    image.keys.clear();
    std::string bytes;
    const FileRead read = readBytes(choice.path, bytes);
    if (read == FileRead::Failed) {
        return Loaded::Unusable;
    }
    RegistryParseError error;
    if (read == FileRead::Missing || parseRegistryText(bytes, image, error)) {
        std::lock_guard guard(stateMutex);
        damageReported.erase(choice.path);
        return Loaded::Usable;
    }
    image.keys.clear();
    if (!choice.readOnly && lock == nullptr) {
        const WriterLock writer(choice.path);
        if (writer.held()) {
            return load(choice, image, &writer);
        }
        error.what += std::string("; could not be kept aside (") + std::strerror(writer.error()) +
                      "), starting from defaults";
    } else if (!choice.readOnly) {
        const std::string aside = choice.path + ".bad";
        if (std::rename(choice.path.c_str(), aside.c_str()) == 0) {
            syncFolder(folderOf(choice.path));
            report(describe(choice.path, error) + "; kept as " + aside +
                   ", starting from defaults");
            return Loaded::Usable;
        }
        error.what += "; could not be kept as " + aside + " (" + std::strerror(errno) +
                      "), starting from defaults";
    } else {
        error.what += "; left as it is (read-only), starting from defaults";
    }
    bool first = false;
    {
        std::lock_guard guard(stateMutex);
        first = damageReported.insert(choice.path).second;
    }
    if (first) {
        report(describe(choice.path, error));
    }
    return Loaded::Damaged;
}

// Temporary files of writers that were killed before their rename. Only a writer holding
// the lock has a temporary file, so any other one found under the lock is stale.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandom = 6;  // the XXXXXX of mkstemp

void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = baseNameOf(path) + std::string(kTemporaryMark);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + kTemporaryRandom &&
            name.substr(0, prefix.size()) == prefix) {
            unlinkat(dirfd(dir), entry->d_name, 0);
        }
    }
    closedir(dir);
}

// Replaces the file with `text` so that a reader, or a crash at any moment, finds either
// the old file or the new one, whole.
bool replaceFile(const std::string& path, const std::string& text) {
    std::string temporary = path + std::string(kTemporaryMark) + "XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

// Merges a key (made when missing) and the values one handle set into the file as it is
// now, under the writer lock. `written` receives the key as the new file holds it.
bool saveKey(const Choice& choice, std::string_view keyPath,
             const std::vector<RegistryValue>& changes, RegistryKeyRecord* written) {
    if (!ensureFolder(folderOf(choice.path))) {
        return false;
    }
    const WriterLock lock(choice.path);
    if (!lock.held()) {
        return false;
    }
    RegistryImage image;
    if (load(choice, image, &lock) != Loaded::Usable) {
        return false;
    }
    RegistryKeyRecord& record = addRegistryKey(image, keyPath);
    for (const RegistryValue& change : changes) {
        setRegistryValue(record.values, change);
    }
    if (written != nullptr) {
        *written = record;
    }
    const std::string text = formatRegistryText(image);
    // A file that a later read would refuse must not replace a good one.
    if (text.size() > kRegistryFileLimit) {
        return false;
    }
    removeStaleTemporaries(choice.path);
    return replaceFile(choice.path, text);
}

RegistryKey makeHandle(RegistryKeyRecord record) {
    auto* state = new RegistryKeyState;
    state->path = std::move(record.path);
    state->values = std::move(record.values);
    return state;
}

// The key as `image` holds it; a key known only through its subkeys has no values.
RegistryKeyRecord recordOf(RegistryImage& image, std::string_view path) {
    if (const RegistryKeyRecord* found = findRegistryKey(image, path)) {
        return *found;
    }
    return RegistryKeyRecord{std::string(path), {}};
}

}  // namespace

std::string defaultRegistryPath() {
    if (const char* config = std::getenv("ONDIVAR_CONFIG");
        config != nullptr && config[0] != '\0') {
        return config;
    }
    // XDG asks to ignore a relative XDG_CONFIG_HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/ondivar/registry.reg";
    }
    return homeFolder() + "/.config/ondivar/registry.reg";
}

void setRegistryPath(const std::string& path) {
    std::lock_guard lock(stateMutex);
    chosenPath = path;
}

std::string registryPath() {
    return currentChoice().path;
}

void setRegistryReadOnly(bool readOnly) {
    std::lock_guard lock(stateMutex);
    readOnlyMode = readOnly;
}

bool registryOpenKey(std::string_view path, RegistryKey& key) {
    key = nullptr;
    if (!validRegistryKeyPath(path)) {
        return false;
    }
    RegistryImage image;
    if (load(currentChoice(), image, nullptr) == Loaded::Unusable ||
        !registryKeyExists(image, path)) {
        return false;
    }
    key = makeHandle(recordOf(image, path));
    return true;
}

bool registryCreateKey(std::string_view path, RegistryKey& key) {
    key = nullptr;
    if (!validRegistryKeyPath(path)) {
        return false;
    }
    const Choice choice = currentChoice();
    RegistryImage image;
    const Loaded loaded = load(choice, image, nullptr);
    if (loaded == Loaded::Unusable) {
        return false;
    }
    if (registryKeyExists(image, path) || choice.readOnly) {
        key = makeHandle(recordOf(image, path));
        return true;
    }
    // Written at once, so a folder that cannot be written shows here, as the failure to
    // create the key, and the key exists for other processes from now on.
    RegistryKeyRecord written;
    if (loaded == Loaded::Damaged || !saveKey(choice, path, {}, &written)) {
        return false;
    }
    key = makeHandle(std::move(written));
    return true;
}

bool registryQueryValueSize(RegistryKey key, std::string_view name, uint32_t& size) {
    size = 0;
    if (key == nullptr) {
        return false;
    }
    const RegistryValue* value = findRegistryValue(key->values, name);
    if (value == nullptr) {
        return false;
    }
    size = static_cast<uint32_t>(value->data.size());
    return true;
}

bool registryQueryValue(RegistryKey key, std::string_view name, RegistryType& type, uint8_t* buffer,
                        uint32_t room, uint32_t& length) {
    if (key == nullptr) {
        return false;
    }
    const RegistryValue* value = findRegistryValue(key->values, name);
    if (value == nullptr || value->data.size() > room) {
        return false;
    }
    if (!value->data.empty()) {
        std::memcpy(buffer, value->data.data(), value->data.size());
    }
    type = value->type;
    length = static_cast<uint32_t>(value->data.size());
    return true;
}

bool registrySetValue(RegistryKey key, std::string_view name, RegistryType type,
                      const uint8_t* data, uint32_t length) {
    if (key == nullptr || !validRegistryValueName(name) || (data == nullptr && length > 0) ||
        length > kRegistryFileLimit) {
        return false;
    }
    RegistryValue value{std::string(name), type, std::vector<uint8_t>(data, data + length)};
    setRegistryValue(key->values, value);
    setRegistryValue(key->changed, value);
    return true;
}

bool registryCloseKey(RegistryKey key) {
    if (key == nullptr) {
        return false;
    }
    const std::unique_ptr<RegistryKeyState> state(key);
    if (state->changed.empty()) {
        return true;
    }
    const Choice choice = currentChoice();
    if (choice.readOnly) {
        return true;
    }
    return saveKey(choice, state->path, state->changed, nullptr);
}
