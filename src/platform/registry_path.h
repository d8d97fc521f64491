#pragma once
// What a settings path names on this machine, judged before the registry reads or writes
// it. `--config /etc/passwd` may be typed by root on a car PC: only a regular file that
// is empty or begins with the registry header is ever read, replaced or set aside; a
// folder, a device, a FIFO or another program's file is left exactly as it is.
#include <string>

// The file that `path` finally names: symbolic links at its end are followed (a relative
// link from the link's own folder), so that a save replaces the target beside itself and
// the link, say into a dotfiles repository, stays a link. A link whose target does not
// exist yet gives that target; a loop of links gives the last link tried.
std::string followRegistryLinks(const std::string& path);

enum class RegistryFileState {
    Missing,     // nothing there yet: a fresh settings file
    Read,        // a regular file, empty or beginning with the registry header
    Unreadable,  // something may be there, but it cannot be read
    NotAFile,    // a folder, a device, a FIFO or a socket: never opened
    Foreign,     // a regular file that does not begin with the registry header
};

struct RegistryFileRead {
    RegistryFileState state = RegistryFileState::Missing;
    int error = 0;          // errno, when Unreadable
    unsigned fileType = 0;  // the S_IFMT bits, when NotAFile
    std::string bytes;      // when Read: at most one byte more than the registry file limit
};

// Reads the file at `path` without ever blocking: its type is looked at before it is
// opened, and it is opened non-blocking, so a FIFO or a device never holds the program
// up. A path through a regular file ("file/registry.reg") counts as Missing: there is no
// settings file, and the save that cannot make its folder says why.
RegistryFileRead readRegistryFile(const std::string& path);

// The one line that says a file was refused (NotAFile or Foreign), without the program's
// name: "/tmp/fifo: not a settings file (a FIFO); left untouched".
std::string describeRefusal(const std::string& path, const RegistryFileRead& read);

// Called by a program before it takes `path` as its settings file. 0 when it can:
// nothing there yet, a regular file that is empty or begins with the registry header
// (links followed), or one that cannot be read (the registry says so when it first reads
// it, and the program goes on from defaults without saving). 2, the exit status of a bad
// option, with one line in `error` (the file and why, without the program's name) when it
// is a folder, a device, a FIFO, a socket or a regular file of something else. Nothing is
// ever written, and only a regular file is opened, to read its first line.
int checkSettingsPath(const std::string& path, std::string& error);
