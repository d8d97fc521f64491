/*
 * Drives the registry calls against a real file in a scratch folder and checks both what a handle
 * reads back and the exact text on disk. A key is created or opened, values are set through its
 * handle, and the close merges those sets into the file, so the text is compared after a close.
 * The path and the read-only mode are state of the whole process, set before each test and put
 * back after it. Other tests let two handles or two processes save to one file, or plant a damaged
 * file and capture what is said about it.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/registry_files.h"

namespace {

namespace fs = std::filesystem;

// Takes the size from the string, so zero bytes inside the data are stored too and an empty string
// stores a value of no bytes.
bool setBytes(RegistryKey key, std::string_view name, RegistryType type, const std::string& data) {
    return registrySetValue(key, name, type, reinterpret_cast<const uint8_t*>(data.data()),
                            static_cast<uint32_t>(data.size()));
}

// The result of one lookup. A value of no bytes has found set and data empty, so only found tells
// it from a missing one.
struct Stored {
    bool found = false;
    RegistryType type = RegistryType::None;
    std::string data;
};

// Asks for the size first and then copies into a buffer of exactly that size. A missing value
// returns early with the defaults: not found, type None, no data.
Stored query(RegistryKey key, std::string_view name) {
    Stored stored;
    uint32_t size = 0;
    if (!registryQueryValueSize(key, name, size)) {
        return stored;
    }
    stored.data.assign(size, '\0');
    uint32_t length = 0;
    stored.found = registryQueryValue(key, name, stored.type,
                                      reinterpret_cast<uint8_t*>(stored.data.data()), size, length);
    // Cut to the length the copy reported, so a disagreement between the two calls would show in
    // the data.
    stored.data.resize(length);
    return stored;
}

// Lowest byte first, the order in which the value is stored: dword(4800) is C0 12 00 00. The
// braces build the string from four characters, so zero bytes do not end it.
std::string dword(uint32_t value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
}

// Each test has a registry file of its own, in a folder that does not exist yet.
class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ondivar-registry-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "ondivar" / "registry.reg";
        setRegistryPath(file_.string());
        setRegistryReadOnly(false);
    }
    // Path and mode outlive the fixture, so both are put back before the folder goes.
    void TearDown() override {
        setRegistryPath("");
        setRegistryReadOnly(false);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
    fs::path file_;
};

// A value and the one line, or continued line, that it must become in the file.
struct KindCase {
    const char* legend;
    std::string name;
    RegistryType type;
    std::string data;
    std::string line;  // exact, in the file
};

// The rows fix when the short forms are used. A Dword of exactly four bytes becomes dword:, and
// text in valid UTF-8 with one zero at its end and no line feed becomes a quoted string. The same
// types with other bytes fall back to hex(4) and hex(1), which lose nothing.
TEST_F(RegistryTest, EveryKindOfValueSurvivesTheFileByteForByte) {
    using namespace std::string_literals;
    std::string forty;
    for (int i = 0; i < 40; ++i) {
        // Bytes 0 to 39, enough to break the line: 22 of them, 00 to 15 in hex, fit on the first
        // line and the other 18 follow after two spaces.
        forty += static_cast<char>(i);
    }
    // The dword form prints the number and the hex forms print the bytes as stored: 0x43FA0000 is
    // stored as 00 00 FA 43 but reads 43fa0000, while the Qword row keeps its order 08 to 01.
    // Literals that contain a zero byte carry the s suffix, without which they would be cut there.
    const std::vector<KindCase> cases = {
        {"integer", "Units", RegistryType::Dword, dword(1), "\"Units\"=dword:00000001"},
        {"float 500.0", "DetectDistance1", RegistryType::Dword, dword(0x43FA0000),
         "\"DetectDistance1\"=dword:43fa0000"},
        {"flag of one byte", "Log", RegistryType::Dword, "\x01", "\"Log\"=hex(4):01"},
        {"DWORD of no bytes", "None", RegistryType::Dword, "", "\"None\"=hex(4):"},
        {"DWORD of eight bytes", "Wide", RegistryType::Dword, "\x01\x02\x03\x04\x05\x06\x07\x08",
         "\"Wide\"=hex(4):01,02,03,04,05,06,07,08"},
        {"plain text", "ComName", RegistryType::String, "COM1:\0"s, "\"ComName\"=\"COM1:\""},
        {"quotes and backslashes", "POIDatabase", RegistryType::String,
         "\\My Documents\\\"x\".csv\0"s, "\"POIDatabase\"=\"\\\\My Documents\\\\\\\"x\\\".csv\""},
        {"UTF-8 beyond ASCII", "Label", RegistryType::String, "12\xC2\xB0 C\0"s,
         "\"Label\"=\"12\xC2\xB0 C\""},
        {"empty text", "LogName", RegistryType::String, "\0"s, "\"LogName\"=\"\""},
        {"bytes after the terminator", "Padded", RegistryType::String, "ab\0cd\0"s,
         "\"Padded\"=hex(1):61,62,00,63,64,00"},
        {"a line feed inside", "Two", RegistryType::String, "a\nb\0"s,
         "\"Two\"=hex(1):61,0a,62,00"},
        {"no terminator", "Bare", RegistryType::String, "ab", "\"Bare\"=hex(1):61,62"},
        {"no bytes at all", "Void", RegistryType::String, "", "\"Void\"=hex(1):"},
        {"not UTF-8", "Latin", RegistryType::String, "\xB0\0"s, "\"Latin\"=hex(1):b0,00"},
        {"binary", "Blob", RegistryType::Binary, "\x00\xff\x10"s, "\"Blob\"=hex:00,ff,10"},
        {"a long binary, continued on the next line", "Long", RegistryType::Binary, forty,
         "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
         "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27"},
        {"a 64-bit number", "Big", RegistryType::Qword, "\x08\x07\x06\x05\x04\x03\x02\x01",
         "\"Big\"=hex(b):08,07,06,05,04,03,02,01"},
        {"expandable text", "Where", RegistryType::ExpandString, "$HOME\0"s,
         "\"Where\"=hex(2):24,48,4f,4d,45,00"},
        {"a type of no name", "Odd", static_cast<RegistryType>(0x1234), "\x7f",
         "\"Odd\"=hex(1234):7f"},
        {"a name needing escapes", "Say \"hi\" \\ now", RegistryType::Dword, dword(2),
         "\"Say \\\"hi\\\" \\\\ now\"=dword:00000002"},
        {"the key's default value", "", RegistryType::String, "main\0"s, "@=\"main\""},
        {"a value named @", "@", RegistryType::Dword, dword(3), "\"@\"=dword:00000003"},
    };
    RegistryKey key = nullptr;
    ASSERT_TRUE(registryCreateKey(kKey, key));
    for (const KindCase& row : cases) {
        SCOPED_TRACE(row.legend);
        // EXPECT, so that one refused value does not hide the results of the other rows.
        EXPECT_TRUE(setBytes(key, row.name, row.type, row.data));
    }
    ASSERT_TRUE(registryCloseKey(key));

    std::string expected =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\n";
    // Values stand in the file in the order they were first set, so the rows can simply be joined.
    for (const KindCase& row : cases) {
        expected += row.line + "\n";
    }
    // The whole file is compared, including the blank line that ends the section.
    EXPECT_EQ(readFile(file_), expected + "\n");

    // Opened anew, so the answers come from what was saved and not from the sets of the first
    // handle.
    ASSERT_TRUE(registryOpenKey(kKey, key));
    for (const KindCase& row : cases) {
        SCOPED_TRACE(row.legend);
        const Stored stored = query(key, row.name);
        EXPECT_TRUE(stored.found);
        EXPECT_EQ(stored.type, row.type);
        EXPECT_EQ(stored.data, row.data);
    }
    EXPECT_TRUE(registryCloseKey(key));
}

// The first spelling is the one that stays in the file, while a later set under another spelling
// still replaces the data.
TEST_F(RegistryTest, NamesIgnoreLetterCaseAndKeepTheirFirstSpelling) {
    RegistryKey key = nullptr;
    ASSERT_TRUE(registryCreateKey(kKey, key));
    ASSERT_TRUE(setBytes(key, "Units", RegistryType::Dword, dword(1)));
    ASSERT_TRUE(setBytes(key, "UNITS", RegistryType::Dword, dword(2)));
    EXPECT_EQ(query(key, "units").data, dword(2));  // the handle sees its own sets
    ASSERT_TRUE(registryCloseKey(key));

    // Key paths are matched without regard to case at every level. They are given below
    // HKEY_CURRENT_USER, which only the file spells out.
    ASSERT_TRUE(registryOpenKey("SOFTWARE\\brenholt\\ONDIVAR", key));
    EXPECT_EQ(query(key, "uNiTs").data, dword(2));
    EXPECT_TRUE(registryCloseKey(key));
    // A new subkey under a parent spelled differently: the file must show the parent's part as
    // first written, and only "Log" comes from this call.
    ASSERT_TRUE(registryCreateKey("software\\BRENHOLT\\ondivar\\Log", key));
    ASSERT_TRUE(setBytes(key, "HDOP", RegistryType::Dword, "\x01"));
    ASSERT_TRUE(registryCloseKey(key));

    // One "Units" line, not two: first spelling, second value. The subkey gets a section of its
    // own with its full path.
    EXPECT_EQ(readFile(file_),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\n\"Units\"=dword:00000002\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar\\Log]\n\"HDOP\"=hex(4):01\n\n");
}

// The room is what the caller claims to have; the buffer in the test is 8 bytes, so no row may ask
// for more.
struct QueryCase {
    const char* legend;
    const char* name;
    uint32_t room;  // bytes
    bool found;
};

// A failed query must leave the caller's buffer alone, so a default placed there beforehand
// survives.
TEST_F(RegistryTest, QueryCopiesNothingWhenMissingOrTooLong) {
    RegistryKey key = nullptr;
    ASSERT_TRUE(registryCreateKey(kKey, key));
    ASSERT_TRUE(setBytes(key, "Units", RegistryType::Dword, dword(0x04030201)));
    const std::vector<QueryCase> cases = {
        {"exact room", "Units", 4, true},
        {"more room", "Units", 8, true},
        {"room for one byte", "Units", 1, false},
        {"missing value", "Baud", 8, false},
    };
    for (const QueryCase& row : cases) {
        SCOPED_TRACE(row.legend);
        // The filler byte does not occur in the value, so any byte written shows.
        uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        RegistryType type = RegistryType::None;
        uint32_t length = 99;
        EXPECT_EQ(registryQueryValue(key, row.name, type, buffer, row.room, length), row.found);
        if (row.found) {
            EXPECT_EQ(type, RegistryType::Dword);
            EXPECT_EQ(length, 4u);
            // Five bytes are compared: the four of the value, and one after them that must be
            // untouched even when the room was 8.
            EXPECT_EQ(std::string(buffer, buffer + 5), "\x01\x02\x03\x04\xEE");
        } else {
            // With room for one byte, not even the first byte of the value may be copied.
            EXPECT_EQ(std::string(buffer, buffer + 8), std::string(8, '\xEE'));
        }
    }
    // Starts at 99 to show that a missing value sets the size to 0 rather than leaving it.
    uint32_t size = 99;
    EXPECT_FALSE(registryQueryValueSize(key, "Baud", size));
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(registryCloseKey(key));
}

TEST_F(RegistryTest, CreateWritesAPrivateFileAtOnceAndOpenNeedsAKey) {
    RegistryKey key = nullptr;
    // Opening must not create anything: with no file there, it fails and leaves none behind.
    EXPECT_FALSE(registryOpenKey(kKey, key));
    EXPECT_FALSE(fs::exists(file_));

    // The file is checked while the handle is still open and before any value is set, so it is the
    // create that writes it, with an empty section.
    ASSERT_TRUE(registryCreateKey(kKey, key));
    EXPECT_EQ(readFile(file_),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\n\n");
    struct stat status {};
    ASSERT_EQ(stat(file_.c_str(), &status), 0);
    // The mask drops the file type and keeps the permission and special bits: only the owner may
    // read and write the file, and only the owner may enter its folder.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(stat(file_.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_TRUE(registryCloseKey(key));

    // A parent exists through its subkey; a sibling does not.
    ASSERT_TRUE(registryOpenKey("Software\\Brenholt", key));
    EXPECT_TRUE(registryCloseKey(key));
    EXPECT_FALSE(registryOpenKey("Software\\Brenholt\\Other", key));
}

// Neither folder can be made even by root, so the test does not depend on who runs it.
TEST_F(RegistryTest, CreateFailsWhereTheFolderCannotBeMade) {
    writeFile(dir_ / "blocker", "a file where a folder should be");
    const std::vector<std::pair<const char*, fs::path>> cases = {
        {"parent is a regular file", dir_ / "blocker" / "ondivar" / "registry.reg"},
        {"folder in /proc", "/proc/ondivar-registry-test/registry.reg"},
    };
    for (const auto& [legend, path] : cases) {
        SCOPED_TRACE(legend);
        // One process goes through both paths, and a message is expected for each: being told
        // about the first does not silence the second.
        setRegistryPath(path.string());
        testing::internal::CaptureStderr();
        RegistryKey key = nullptr;
        EXPECT_FALSE(registryCreateKey(kKey, key));
        EXPECT_EQ(key, nullptr);
        EXPECT_FALSE(registryOpenKey(kKey, key));
        // The third call to meet the same trouble; the count of one line below covers all three.
        EXPECT_FALSE(registryCreateKey(kKey, key));
        EXPECT_FALSE(fs::exists(path.parent_path()));
        // Said once, with the file and the system's reason.
        const std::string said = testing::internal::GetCapturedStderr();
        // Only the text around the system's reason is compared, since the reason differs between
        // the two cases.
        EXPECT_TRUE(said.starts_with("ondivar: " + path.string() + ": cannot be written ("))
            << said;
        EXPECT_TRUE(said.ends_with("); changed settings will not be kept\n")) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// Both handles are open before either is closed. The first close writes Units 1 and Baud 4800; the
// second then writes Baud 9600 and Mute. Had it written back all it saw when it was opened, the
// first handle's Units would be lost.
TEST_F(RegistryTest, HandlesMergeOnlyWhatTheySet) {
    RegistryKey first = nullptr;
    RegistryKey second = nullptr;
    ASSERT_TRUE(registryCreateKey(kKey, first));
    ASSERT_TRUE(registryOpenKey(kKey, second));
    ASSERT_TRUE(setBytes(first, "Units", RegistryType::Dword, dword(1)));
    ASSERT_TRUE(setBytes(first, "Baud", RegistryType::Dword, dword(4800)));
    ASSERT_TRUE(setBytes(second, "Baud", RegistryType::Dword, dword(9600)));
    ASSERT_TRUE(setBytes(second, "Mute", RegistryType::Dword, "\x01"));
    ASSERT_TRUE(registryCloseKey(first));
    ASSERT_TRUE(registryCloseKey(second));

    RegistryKey reader = nullptr;
    ASSERT_TRUE(registryOpenKey(kKey, reader));
    EXPECT_EQ(query(reader, "Units").data, dword(1));    // only the first set it
    EXPECT_EQ(query(reader, "Baud").data, dword(9600));  // the later close wins
    EXPECT_EQ(query(reader, "Mute").data, "\x01");
    EXPECT_TRUE(registryCloseKey(reader));
}

// Each process adds a value of its own per save; a save that overlapped another's
// re-read and rename would lose the other's newest value for good.
TEST_F(RegistryTest, ProcessesSavingAtOnceLoseNothing) {
    // Per process, so 200 values with 200 different names must be in the file at the end.
    constexpr int kSaves = 100;
    const std::vector<std::string> prefixes = {"A", "B"};
    std::vector<pid_t> children;
    for (const std::string& prefix : prefixes) {
        // The child inherits the path set in SetUp, so all writers share one file.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < kSaves; ++i) {
                RegistryKey key = nullptr;
                if (!registryCreateKey(kKey, key) ||
                    !setBytes(key, prefix + std::to_string(i), RegistryType::Dword, dword(i)) ||
                    !registryCloseKey(key)) {
                    _exit(1);
                }
            }
            // Returning instead would run the fixture's cleanup in the child and delete the folder
            // while the other process is still saving.
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        // Both writers must be done before the file is judged.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    RegistryKey key = nullptr;
    ASSERT_TRUE(registryOpenKey(kKey, key));
    std::vector<std::string> lost;
    for (const std::string& prefix : prefixes) {
        for (int i = 0; i < kSaves; ++i) {
            // A missing value comes back as empty data, which differs from any four bytes, so
            // missing and wrong values are both caught.
            if (query(key, prefix + std::to_string(i)).data != dword(i)) {
                lost.push_back(prefix + std::to_string(i));
            }
        }
    }
    // Comparing lists rather than counting makes a failure print the names that were lost.
    EXPECT_EQ(lost, std::vector<std::string>{});
    EXPECT_TRUE(registryCloseKey(key));
}

// In this mode sets, closes and even the create of a new key report success, but they change only
// what the handle sees.
TEST_F(RegistryTest, ReadOnlyChangesOnlyTheView) {
    RegistryKey key = nullptr;
    ASSERT_TRUE(registryCreateKey(kKey, key));
    ASSERT_TRUE(setBytes(key, "Units", RegistryType::Dword, dword(1)));
    ASSERT_TRUE(registryCloseKey(key));
    // Taken after a normal save, so the later comparison is with a file that has content to lose.
    const std::string before = readFile(file_);

    setRegistryReadOnly(true);
    ASSERT_TRUE(registryOpenKey(kKey, key));
    ASSERT_TRUE(setBytes(key, "Units", RegistryType::Dword, dword(2)));
    EXPECT_EQ(query(key, "Units").data, dword(2));
    EXPECT_TRUE(registryCloseKey(key));
    // This key is not in the file; its creation succeeds without adding a section.
    ASSERT_TRUE(registryCreateKey("Software\\Other", key));
    EXPECT_TRUE(registryCloseKey(key));
    EXPECT_EQ(readFile(file_), before);
}

// The planted bytes and the fault expected for them. Control bytes and bytes that are not text
// appear in the message as \x and two digits.
struct DamageCase {
    const char* legend;
    std::string bytes;
    std::string fault;  // exact, between the file's name and what was done with it
};

TEST_F(RegistryTest, DamagedFileIsKeptAsideReportedOnceAndReplacedByAFreshOne) {
    const std::string header = "Windows Registry Editor Version 5.00\n";
    // Files that do not begin with the header are not ours: they are refused, never set
    // aside (registry_path_test.cpp).
    const std::vector<DamageCase> cases = {
        {"a truncated line",
         header + "\n[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\n\"Baud\"=dword:000012c0\n"
                  "\"Units\"=dword:12",
         "line 5: bad value \"Units\"=dword:12"},
        {"binary garbage after the header",
         header + std::string("\x7f"
                              "ELF\x02\x01\x01\x00\x00\x00\xff\xfe",
                              12),
         "line 2: unexpected line \\x7fELF\\x02\\x01\\x01\\x00\\x00\\x00\\xff\\xfe"},
        {"the header with more on its line", "Windows Registry Editor Version 5.001\n",
         "line 1: not a registry file: the first line is not \"Windows Registry Editor "
         "Version 5.00\""},
    };
    // The fixture leaves this folder unmade, and here the file is planted before any create could
    // make it.
    fs::create_directories(file_.parent_path());
    const std::string bad = file_.string() + ".bad";
    for (const DamageCase& row : cases) {
        SCOPED_TRACE(row.legend);
        writeFile(file_, row.bytes);
        testing::internal::CaptureStderr();
        RegistryKey key = nullptr;
        // Two opens and a create follow the damage, yet only one message may come of them.
        EXPECT_FALSE(registryOpenKey(kKey, key));
        EXPECT_FALSE(registryOpenKey(kKey, key));
        ASSERT_TRUE(registryCreateKey(kKey, key));
        EXPECT_FALSE(query(key, "Baud").found);
        ASSERT_TRUE(setBytes(key, "Units", RegistryType::Dword, dword(2)));
        EXPECT_TRUE(registryCloseKey(key));
        // Compared as a whole, so a second report or any other line on standard error fails the
        // row.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ondivar: " + file_.string() + ": " +
                                                              row.fault + "; kept as " + bad +
                                                              ", starting from defaults\n");
        // Checked for each row: from the second on, the .bad file of the row before must give way
        // to the new one.
        EXPECT_EQ(readFile(bad), row.bytes);
        // Only what was set after the damage, with nothing carried over from the old file.
        EXPECT_EQ(readFile(file_), header +
                                       "\n[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\n"
                                       "\"Units\"=dword:00000002\n\n");
    }
}

// Nothing may be moved or written in this mode, so the create starts from defaults while the
// damaged file stays in place, and the message says so.
TEST_F(RegistryTest, DamagedFileInReadOnlyModeStaysAndIsReportedOnce) {
    fs::create_directories(file_.parent_path());
    const std::string damaged = "Windows Registry Editor Version 5.00\nREGEDIT4\n";
    writeFile(file_, damaged);
    setRegistryReadOnly(true);
    testing::internal::CaptureStderr();
    RegistryKey key = nullptr;
    EXPECT_FALSE(registryOpenKey(kKey, key));
    // Succeeds although the open just failed: a create does not need the key to be in the file.
    ASSERT_TRUE(registryCreateKey(kKey, key));
    EXPECT_TRUE(registryCloseKey(key));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ondivar: " + file_.string() +
                  ": line 2: unexpected line REGEDIT4; left as it is (read-only), starting from "
                  "defaults\n");
    // Neither the create nor the close may have replaced the file by a fresh one.
    EXPECT_EQ(readFile(file_), damaged);
    EXPECT_FALSE(fs::exists(file_.string() + ".bad"));
}

}  // namespace
