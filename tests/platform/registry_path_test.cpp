// The settings file given by a person (--config, ONDIVAR_CONFIG), perhaps as root on a
// car PC: only a registry file is ever replaced or set aside; anything else is refused
// and left as it was, and a file that cannot be read or written is said once.
#include "platform/registry_path.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "support/registry_files.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOrdinaryUser = 65534;  // nobody
constexpr gid_t kOrdinaryGroup = 65534;

// The line under which the file keeps the values of kKey.
const std::string kSection = "[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\n";
// 0x12c0 is 4800. The save of "Units" must leave this line as it is.
const std::string kBaud = "\"Baud\"=dword:000012c0\n";
const std::string kUnits = "\"Units\"=dword:00000002\n";
// A settings file holding "Baud", and what the save of "Units" makes of it.
const std::string kSettings = kHeader + "\n" + kSection + kBaud + "\n";
// The new value goes after the ones already in the section, and a blank line closes the section.
const std::string kSettingsSaved = kHeader + "\n" + kSection + kBaud + kUnits + "\n";
// What the save of "Units" makes of no file.
const std::string kFresh = kHeader + "\n" + kSection + kUnits + "\n";
const std::string kDamaged = kHeader + "\n" + kSection + "\"Units\"=dword:12\n";
// Text whose first line is not the registry header, standing for a system file named by mistake.
const std::string kPasswd =
    "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n";
// The reason inside the brackets of a refusal when the content, not the kind of entry, is wrong.
const std::string kRefusedText = "it does not begin with \"Windows Registry Editor Version 5.00\"";

// Everything under a folder: each entry's kind, with a regular file's bytes and a link's
// target, so that any change the registry made shows.
using Snapshot = std::map<std::string, std::string>;

// Looks at the entry itself without following a link, so a dangling link or a loop of links can be
// described too. Only regular files are opened; opening a FIFO here would block the test.
std::string describeEntry(const fs::path& path) {
    const fs::file_status status = fs::symlink_status(path);
    switch (status.type()) {
        case fs::file_type::regular: {
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                // An ordinary user gets this for a file of mode 0, before and after the attempt
                // alike, so the two snapshots still compare equal.
                return "unreadable file";
            }
            // An empty file gives "file " with nothing after it, which is how the table describes
            // the lock files.
            return "file " + std::string(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
        }
        case fs::file_type::symlink:
            // The target as stored in the link, not resolved, so a link rewritten to another
            // spelling of the same place would show.
            return "link to " + fs::read_symlink(path).string();
        case fs::file_type::directory:
            return "folder";
        case fs::file_type::fifo:
            return "FIFO";
        case fs::file_type::character:
            return "character device";
        default:
            return "other";
    }
}

Snapshot snapshot(const fs::path& folder) {
    Snapshot entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Keys are relative to the folder, such as "ondivar/registry.reg", so the table can name
        // entries without knowing the temporary folder. The iterator lists links but does not walk
        // into folders behind them.
        entries[entry.path().lexically_relative(folder).string()] = describeEntry(entry.path());
    }
    return entries;
}

// Replaces each occurrence of the mark. The search goes on after the inserted text, so a
// replacement that itself contains the mark is not replaced again. The mark must not be empty: an
// empty one is found at every position and the loop would not end.
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + by.size())) {
        text.replace(at, mark.size(), by);
    }
    return text;
}

enum class Rights {
    // The row gives the same result for root and for an ordinary user.
    Any,
    RootToMake,    // the device can only be made by root: the row is skipped otherwise
    OrdinaryUser,  // root reads and writes past file modes: run as nobody when root
};

// One row of the table. The rows are filled by position, so the order of the fields here must
// match the order in each row.
struct PathCase {
    const char* legend;
    Rights rights;
    bool readOnly;  // as ondivar-nmea --config opens it
    // Makes what the settings path names in the row's folder; gives the path.
    std::function<fs::path(const fs::path& folder)> make;
    // In the table 2 goes with a refusal and 0 with none. A path of 0 can still fail to open
    // later: missing rights or a loop of links are not refusals.
    int checkStatus;      // checkSettingsPath
    std::string refusal;  // its one line, "{dir}" for the row's folder; empty when 0
    // False where the path is refused, cannot be read, or has no file yet and none can be made.
    bool created;         // registryCreateKey, in both rounds
    // False as well whenever created is false, since there is then no handle to close.
    bool saved;           // the close after "Units" was set, in both rounds
    // Standard error over both rounds, "{dir}" as above: all of it by the end of the
    // first open for writing, so a trouble shows at the start, not at the exit.
    std::string said;
    // Entries added or altered. Anything not listed must be exactly as before, so an empty map
    // claims that nothing in the folder changed.
    Snapshot changed;  // the entries of the row's folder that differ afterwards
};

// What one attempt saw, sent from the child to the parent as text. The starting checkStatus of -1
// matches no row, so a result that was never filled in cannot pass for one.
struct Outcome {
    int checkStatus = -1;
    std::string refusal;
    bool created[2] = {false, false};
    bool saved[2] = {false, false};
    std::string said;       // by the end of the first registryCreateKey
    // Expected to be empty in every row: a message here was either repeated or came only at a
    // save.
    std::string saidLater;  // after it
};

// Runs in a child process: the registry reports each trouble once per process, so every
// row starts with nothing said; and the rights can be dropped for the row.
[[noreturn]] void attempt(const PathCase& row, const fs::path& given, int reportFd) {
    // The order matters: the groups and the group id go first, because after setuid the process no
    // longer has the right to change them. A test run by an ordinary user skips all three calls
    // and keeps its own rights.
    if (row.rights == Rights::OrdinaryUser && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kOrdinaryGroup) != 0 || setuid(kOrdinaryUser) != 0)) {
        // Any exit code but 0 makes runRow fail the row, so a row is not judged with root's rights
        // by accident.
        _exit(3);
    }
    // Set in the child only, so the parent's registry settings are left alone from row to row.
    setRegistryPath(given.string());
    setRegistryReadOnly(row.readOnly);
    // Started before the path check, so a line printed by the check itself would count as said
    // too.
    testing::internal::CaptureStderr();
    Outcome outcome;
    outcome.checkStatus = checkSettingsPath(given.string(), outcome.refusal);
    // The second round repeats the first in the same process, to show that the results stay the
    // same and that a trouble already reported is not reported again.
    for (int round = 0; round < 2; ++round) {
        RegistryKey key = nullptr;
        outcome.created[round] = registryCreateKey(kKey, key);
        if (round == 0) {
            // The capture is cut between the open and the close: a trouble first noticed when
            // saving lands in saidLater and fails the row. Only one capture of standard error can
            // run at a time, hence the read and the new start.
            outcome.said = testing::internal::GetCapturedStderr();
            testing::internal::CaptureStderr();
        }
        if (outcome.created[round]) {
            const uint32_t units = 2;
            // The result is not looked at here; the close tells whether the value was kept.
            registrySetValue(key, "Units", RegistryType::Dword,
                             reinterpret_cast<const uint8_t*>(&units), sizeof units);
            outcome.saved[round] = registryCloseKey(key);
        }
    }
    outcome.saidLater = testing::internal::GetCapturedStderr();
    // Five fields with a zero byte between them: status, refusal, four digits, said and saidLater.
    // The digits are created and saved for each round, so "1010" is a key that opened twice and
    // was saved neither time. A zero byte inside a message would add a field, and runRow would
    // reject the report.
    std::string report = std::to_string(outcome.checkStatus) + '\0' + outcome.refusal + '\0';
    for (int round = 0; round < 2; ++round) {
        report +=
            std::string(outcome.created[round] ? "1" : "0") + (outcome.saved[round] ? "1" : "0");
    }
    report += '\0' + outcome.said + '\0' + outcome.saidLater;
    // The parent reads until the end of the pipe, so a blocking write can hand over the whole
    // report; a short write counts as a failed attempt.
    const bool sent =
        write(reportFd, report.data(), report.size()) == static_cast<ssize_t>(report.size());
    // Ends the child without returning into the test program's remaining tests or cleanup, which
    // belong to the parent.
    _exit(sent ? 0 : 4);
}

// Gives one part more than there are zero bytes, keeping empty ones: "a", zero, zero, "b" gives
// "a", "" and "b". Empty text gives one empty part. Quiet rows rely on this, as their messages are
// empty but must still count as fields.
std::vector<std::string> splitAtZeros(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t zero = text.find('\0'); zero != std::string::npos;
         zero = text.find('\0', start)) {
        parts.push_back(text.substr(start, zero - start));
        start = zero + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Runs the row in a child and fills outcome from its report. On false the outcome is unfilled and
// must not be compared.
bool runRow(const PathCase& row, const fs::path& given, Outcome& outcome) {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    // Output still in a buffer would be copied by fork and could be printed twice if the child
    // flushed it.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Does not return, so the child never reaches the parent's code below.
        attempt(row, given, fds[1]);
    }
    // Without this the parent would hold a write end itself and the read loop would never see the
    // end of the pipe.
    close(fds[1]);
    std::string report;
    char buffer[4096];
    // Read to the end before waiting for the child: with the wait first, a report larger than the
    // pipe would block the child in its write and the parent in its wait.
    for (ssize_t got = 0; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    // A failed fork is caught first, before waitpid could be asked about a child of -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the attempt did not finish: " << status;
        return false;
    }
    const std::vector<std::string> parts = splitAtZeros(report);
    // Guards the fixed indexes below: five fields, and exactly two digits for each of the two
    // rounds.
    if (parts.size() != 5 || parts[2].size() != 4) {
        ADD_FAILURE() << "a garbled report";
        return false;
    }
    outcome.checkStatus = std::stoi(parts[0]);
    outcome.refusal = parts[1];
    for (int round = 0; round < 2; ++round) {
        // Round 0 uses digits 0 and 1, round 1 uses digits 2 and 3.
        outcome.created[round] = parts[2][2 * round] == '1';
        outcome.saved[round] = parts[2][2 * round + 1] == '1';
    }
    outcome.said = parts[3];
    outcome.saidLater = parts[4];
    return true;
}

// The folder itself is handed over too: the owner's mode bits are the ones the rows set, and they
// bind only a process that owns the entry. lchown changes a link rather than the file behind it.
void giveToOrdinaryUser(const fs::path& folder) {
    ASSERT_EQ(lchown(folder.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        ASSERT_EQ(lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    }
}

// Gives the test one scratch folder, in which each row gets a folder of its own.
class RegistryPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ondivar-registry-path-XXXXXX").string();
        // mkdtemp writes the real name over the six X's in place, so the pattern holds the
        // folder's path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // An ordinary user's row works in a folder of its own below this one.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ignored;
        // A read-only folder left by a row would keep an ordinary user from deleting what is in
        // it, so the owner's rights come back first. The iterator hands out a folder before
        // entering it, in time for the change to count. Links are passed over, because changing
        // the mode through a link would change its target.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_, ignored)) {
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
};

fs::path settingsIn(const fs::path& folder, const std::string& bytes) {
    writeFile(folder / "registry.reg", bytes);
    return folder / "registry.reg";
}

// The umask may take bits away from the mode, but the kind and the device numbers stay as given. A
// failure is added rather than asserted, since the function has to return a path.
fs::path deviceIn(const fs::path& folder, unsigned major, unsigned minor) {
    const fs::path path = folder / "registry.reg";
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) != 0) {
        ADD_FAILURE() << "mknod: " << std::strerror(errno);
    }
    return path;
}

// A null settings pointer means a folder without the file. The file has to be written before the
// write right is taken from the folder. Root ignores such modes, so these rows need
// Rights::OrdinaryUser.
fs::path readOnlyFolderIn(const fs::path& folder, const std::string* settings) {
    fs::create_directory(folder / "ro");
    if (settings != nullptr) {
        writeFile(folder / "ro" / "registry.reg", *settings);
    }
    fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    return folder / "ro" / "registry.reg";
}

// For each row: build the folder, take a snapshot, let a child open and save twice, then compare
// its results, its messages and a second snapshot with the row.
TEST_F(RegistryPathTest, OnlyARegistryFileIsEverReplacedAndTroubleIsSaidOnce) {
    // Also used where the settings path is a link to passwd: the message names the file the link
    // leads to, not the link.
    const std::string refusedPasswd =
        "{dir}/passwd: not a settings file (" + kRefusedText + "); left untouched";
    const std::string refusedText =
        "{dir}/registry.reg: not a settings file (" + kRefusedText + "); left untouched";
    // Shared by the read-only folder with and without a settings file. Only the create differs:
    // with a file there the key still opens and its values can be read.
    const std::string cannotWriteRo =
        "ondivar: {dir}/ro/registry.reg: cannot be written (Permission denied); changed "
        "settings will not be kept\n";
    const std::vector<PathCase> cases = {
        {"no file yet, nor its folder",
         Rights::Any,
         false,
         [](const fs::path& folder) { return folder / "ondivar" / "registry.reg"; },
         0,
         "",
         true,
         true,
         "",
         {{"ondivar", "folder"},
          {"ondivar/registry.reg", "file " + kFresh},
          {"ondivar/registry.reg.lock", "file "}}},
        {"an empty file",
         Rights::Any,
         false,
         [](const fs::path& folder) { return settingsIn(folder, ""); },
         0,
         "",
         true,
         true,
         "",
         {{"registry.reg", "file " + kFresh}, {"registry.reg.lock", "file "}}},
        {"a settings file",
         Rights::Any,
         false,
         [](const fs::path& folder) { return settingsIn(folder, kSettings); },
         0,
         "",
         true,
         true,
         "",
         {{"registry.reg", "file " + kSettingsSaved}, {"registry.reg.lock", "file "}}},
        {"a settings file damaged after its header",
         Rights::Any,
         false,
         [](const fs::path& folder) { return settingsIn(folder, kDamaged); },
         0,
         "",
         true,
         true,
         "ondivar: {dir}/registry.reg: line 4: bad value \"Units\"=dword:12; kept as "
         "{dir}/registry.reg.bad, starting from defaults\n",
         {{"registry.reg", "file " + kFresh},
          {"registry.reg.bad", "file " + kDamaged},
          {"registry.reg.lock", "file "}}},
        {"a copy of /etc/passwd",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             // The name does not matter to the registry, only the content: this path has no .reg
             // ending and is refused for its first line.
             writeFile(folder / "passwd", kPasswd);
             return folder / "passwd";
         },
         2,
         refusedPasswd,
         false,
         false,
         "ondivar: " + refusedPasswd + "\n",
         {}},
        {"an export of regedit 4",
         Rights::Any,
         false,
         [](const fs::path& folder) { return settingsIn(folder, "REGEDIT4\n\n" + kSection); },
         2,
         refusedText,
         false,
         false,
         "ondivar: " + refusedText + "\n",
         {}},
        {"binary garbage",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             // The length is given because the bytes contain zeros, at which a plain literal would
             // be cut. The literal is split after \x7f because the E of "ELF" would otherwise be
             // read as another hex digit.
             return settingsIn(folder, std::string("\x7f"
                                                   "ELF\x02\x01\x01\x00\x00\x00\xff\xfe",
                                                   12));
         },
         2,
         refusedText,
         false,
         false,
         "ondivar: " + refusedText + "\n",
         {}},
        {"a folder",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             // A folder under the very name of the settings file, so it is the kind of entry that
             // decides and no content is read.
             fs::create_directory(folder / "registry.reg");
             return folder / "registry.reg";
         },
         2,
         "{dir}/registry.reg: not a settings file (a folder); left untouched",
         false,
         false,
         "ondivar: {dir}/registry.reg: not a settings file (a folder); left untouched\n",
         {}},
        {"a FIFO, which would block an open",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             // Opening a FIFO for reading normally waits for a writer, and none comes here. The
             // row can finish only if the kind is found out without such an open. EXPECT is used
             // because the lambda returns a value.
             EXPECT_EQ(mkfifo((folder / "registry.reg").c_str(), 0600), 0);
             return folder / "registry.reg";
         },
         2,
         "{dir}/registry.reg: not a settings file (a FIFO); left untouched",
         false,
         false,
         "ondivar: {dir}/registry.reg: not a settings file (a FIFO); left untouched\n",
         {}},
        {"a device that reads as empty, like /dev/null",
         Rights::RootToMake,
         false,
         [](const fs::path& folder) { return deviceIn(folder, 1, 3); },
         2,
         "{dir}/registry.reg: not a settings file (a character device); left untouched",
         false,
         false,
         "ondivar: {dir}/registry.reg: not a settings file (a character device); left "
         "untouched\n",
         {}},
        {"a device that reads zeros, like /dev/zero",
         Rights::RootToMake,
         false,
         [](const fs::path& folder) { return deviceIn(folder, 1, 5); },
         2,
         "{dir}/registry.reg: not a settings file (a character device); left untouched",
         false,
         false,
         "ondivar: {dir}/registry.reg: not a settings file (a character device); left "
         "untouched\n",
         {}},
        {"a link to a settings file in a dotfiles folder",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             fs::create_directory(folder / "dotfiles");
             writeFile(folder / "dotfiles" / "registry.reg", kSettings);
             // A relative target counts from the link's own folder. The changed entries lie in
             // dotfiles, with the lock beside the target, and the link is not listed: a save must
             // go through it, not put a regular file in its place.
             fs::create_symlink("dotfiles/registry.reg", folder / "registry.reg");
             return folder / "registry.reg";
         },
         0,
         "",
         true,
         true,
         "",
         {{"dotfiles/registry.reg", "file " + kSettingsSaved},
          {"dotfiles/registry.reg.lock", "file "}}},
        {"a link to a file not made yet",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             fs::create_directory(folder / "dotfiles");
             // An absolute target this time, whose folder exists but whose file does not. The save
             // has to create the file at the far end and leave the link standing.
             fs::create_symlink(folder / "dotfiles" / "registry.reg", folder / "registry.reg");
             return folder / "registry.reg";
         },
         0,
         "",
         true,
         true,
         "",
         {{"dotfiles/registry.reg", "file " + kFresh}, {"dotfiles/registry.reg.lock", "file "}}},
        {"a link to a copy of /etc/passwd",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             writeFile(folder / "passwd", kPasswd);
             // Following the link must not get round the check: the target is judged like a path
             // given directly.
             fs::create_symlink("passwd", folder / "registry.reg");
             return folder / "registry.reg";
         },
         2,
         refusedPasswd,
         false,
         false,
         "ondivar: " + refusedPasswd + "\n",
         {}},
        {"a loop of links",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             // Each link points at the other, so resolving either one fails. That is reported as a
             // read error and not as a refusal, so the check gives 0 while both opens fail.
             fs::create_symlink("other.reg", folder / "registry.reg");
             fs::create_symlink("registry.reg", folder / "other.reg");
             return folder / "registry.reg";
         },
         0,
         "",
         false,
         false,
         "ondivar: {dir}/registry.reg: cannot be read (Too many levels of symbolic links); "
         "starting from defaults, settings will not be saved\n",
         {}},
        {"a settings file no one may read",
         Rights::OrdinaryUser,
         false,
         [](const fs::path& folder) {
             // Nothing can be known about the content, so the file is neither refused nor set
             // aside, and no defaults are written over it.
             const fs::path path = settingsIn(folder, kSettings);
             fs::permissions(path, fs::perms::none);
             return path;
         },
         0,
         "",
         false,
         false,
         "ondivar: {dir}/registry.reg: cannot be read (Permission denied); starting from "
         "defaults, settings will not be saved\n",
         {}},
        {"a read-only folder, no file yet",
         Rights::OrdinaryUser,
         false,
         [](const fs::path& folder) { return readOnlyFolderIn(folder, nullptr); },
         0,
         "",
         false,
         false,
         cannotWriteRo,
         {}},
        {"a read-only folder holding a settings file",
         Rights::OrdinaryUser,
         false,
         [](const fs::path& folder) { return readOnlyFolderIn(folder, &kSettings); },
         0,
         "",
         true,
         false,
         cannotWriteRo,
         {}},
        {"a regular file where its folder should be",
         Rights::Any,
         false,
         [](const fs::path& folder) {
             // Making a folder below a regular file fails for root as well, so the row needs no
             // special rights.
             writeFile(folder / "blocker", "a file");
             return folder / "blocker" / "ondivar" / "registry.reg";
         },
         0,
         "",
         false,
         false,
         "ondivar: {dir}/blocker/ondivar/registry.reg: cannot be written (Not a directory); "
         "changed settings will not be kept\n",
         {}},
        {"a copy of /etc/passwd, only read",
         Rights::Any,
         true,
         [](const fs::path& folder) {
             // Opening only for reading does not relax the check: the refusal is the same as in
             // the writable row.
             writeFile(folder / "passwd", kPasswd);
             return folder / "passwd";
         },
         2,
         refusedPasswd,
         false,
         false,
         "ondivar: " + refusedPasswd + "\n",
         {}},
        {"a FIFO, only read",
         Rights::Any,
         true,
         [](const fs::path& folder) {
             // The read-only way in has to notice the FIFO before opening it as well.
             EXPECT_EQ(mkfifo((folder / "registry.reg").c_str(), 0600), 0);
             return folder / "registry.reg";
         },
         2,
         "{dir}/registry.reg: not a settings file (a FIFO); left untouched",
         false,
         false,
         "ondivar: {dir}/registry.reg: not a settings file (a FIFO); left untouched\n",
         {}},
    };
    const bool root = geteuid() == 0;
    int number = 0;
    for (const PathCase& row : cases) {
        SCOPED_TRACE(row.legend);
        // Counted for skipped rows too, so the folder's number is the row's place in the table,
        // starting at 1.
        const fs::path folder = dir_ / ("row" + std::to_string(++number));
        if (row.rights == Rights::RootToMake && !root) {
            // Printed by hand, since GTEST_SKIP would end the test and drop the rows that follow.
            std::cout << "[  SKIPPED ] " << row.legend << ": only root can make a device\n";
            continue;
        }
        fs::create_directory(folder);
        const fs::path given = row.make(folder);
        if (row.rights == Rights::OrdinaryUser && root) {
            // Only root can give files away. It comes after the row's files are made, so all of
            // them change hands.
            giveToOrdinaryUser(folder);
        }
        const Snapshot before = snapshot(folder);

        Outcome outcome;
        // A broken attempt ends the whole test, as there would be nothing to compare.
        ASSERT_TRUE(runRow(row, given, outcome));
        EXPECT_EQ(outcome.checkStatus, row.checkStatus);
        EXPECT_EQ(outcome.refusal, replaced(row.refusal, "{dir}", folder.string()));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first round" : "second round");
            EXPECT_EQ(outcome.created[round], row.created);
            EXPECT_EQ(outcome.saved[round], row.saved);
        }
        EXPECT_EQ(outcome.said, replaced(row.said, "{dir}", folder.string()));
        EXPECT_EQ(outcome.saidLater, "") << "said again, or only at a save";

        // The old entries with the row's changes laid over them. Comparing whole snapshots also
        // catches what no row mentions, such as a stray lock, .bad or temporary file.
        Snapshot expected = before;
        for (const auto& [entry, description] : row.changed) {
            expected[entry] = description;
        }
        EXPECT_EQ(snapshot(folder), expected);
    }
}

}  // namespace
