/*
 * Checks the reading and writing of registry text at three levels. Accepted text is parsed into an
 * image and judged by the text formatted from it, so each row shows how one way of writing ends in
 * the common form. Refused text is judged by the line number and the exact message. The last test
 * covers the quicker question whether a text starts as a registry file at all, which is answered
 * without an image.
 */
#include "platform/registry_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/registry_files.h"

namespace {

struct ReadCase {
    const char* legend;
    std::string text;
    std::string canonical;  // the text written back, exact
};

// The formatter picks the shortest form that says the same bytes: hex(1):61,00 is the text a with
// its closing zero, and hex(0004):01,00,00,00 is a little-endian 1, so dword:00000001. hex(B)
// without data has no short form and keeps its type.
TEST(RegistryFileTest, ReadsWhatPeopleAndRegeditWriteAndWritesItBackInOneForm) {
    // In the merging row, "X"=hex:02 under [a] replaces "x" under [A]: the new data lands in the
    // first place, under the first spelling. In the sorting row, comparing whole paths as text
    // would put a-x before A\c, since the hyphen sorts before the backslash; part by part, A and
    // what is below it come first.
    const std::vector<ReadCase> cases = {
        {"byte-order mark, CR LF, comments, blank lines, upper-case hex",
         "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n; by hand\r\n"
         "[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\r\n\"Units\"=dword:0000000A\r\n",
         kHeader + "\n[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\n"
                   "\"Units\"=dword:0000000a\n\n"},
        {"a hex list continued over lines, blanks around the bytes",
         kHeader + "[HKEY_CURRENT_USER\\A]\n\"Blob\"=hex:01, 02,\\\n  03,\\\n\t04\n",
         kHeader + "\n[HKEY_CURRENT_USER\\A]\n\"Blob\"=hex:01,02,03,04\n\n"},
        {"the short forms where they say the data exactly",
         kHeader + "[HKEY_CURRENT_USER\\A]\n\"B\"=hex(3):ff\n\"S\"=hex(1):61,00\n"
                   "\"D\"=hex(0004):01,00,00,00\n\"Q\"=hex(B):\n",
         kHeader + "\n[HKEY_CURRENT_USER\\A]\n\"B\"=hex:ff\n\"S\"=\"a\"\n\"D\"=dword:00000001\n"
                   "\"Q\"=hex(b):\n\n"},
        {"sections of one key merge; a repeated value keeps its first place and last data",
         kHeader + "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:00000001\n\"y\"=\"\"\n"
                   "[HKEY_CURRENT_USER\\B]\n[hkey_current_user\\a]\n\"X\"=hex:02\n",
         kHeader + "\n[HKEY_CURRENT_USER\\A]\n\"x\"=hex:02\n\"y\"=\"\"\n\n"
                   "[HKEY_CURRENT_USER\\B]\n\n"},
        {"keys sorted part by part without regard to case, first spelling of a part kept",
         kHeader + "[HKEY_CURRENT_USER\\b]\n[HKEY_CURRENT_USER\\A\\c]\n"
                   "[HKEY_CURRENT_USER\\a-x]\n[HKEY_CURRENT_USER\\a]\n",
         kHeader + "\n[HKEY_CURRENT_USER\\A]\n\n[HKEY_CURRENT_USER\\A\\c]\n\n"
                   "[HKEY_CURRENT_USER\\a-x]\n\n[HKEY_CURRENT_USER\\b]\n\n"},
        {"HKEY_CURRENT_USER itself, and the default value",
         kHeader + "[HKEY_CURRENT_USER]\n@=\"top\"\n\"@\"=\"named @\"\n",
         kHeader + "\n[HKEY_CURRENT_USER]\n@=\"top\"\n\"@\"=\"named @\"\n\n"},
        {"an empty file: nothing saved yet", "", kHeader + "\n"},
    };
    for (const ReadCase& row : cases) {
        SCOPED_TRACE(row.legend);
        RegistryImage image;
        RegistryParseError error;
        ASSERT_TRUE(parseRegistryText(row.text, image, error)) << error.line << ": " << error.what;
        EXPECT_EQ(formatRegistryText(image), row.canonical);
    }
}

struct FaultCase {
    const char* legend;
    std::string text;
    // Counted from 1; 0 means that the fault lies in the file as a whole.
    int line;
    std::string what;  // exact
};

TEST(RegistryFileTest, RefusesDamagedTextNamingTheLineAndTheFault) {
    const std::string key = "[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\n";
    const std::string notRegistry =
        "not a registry file: the first line is not \"Windows Registry Editor Version 5.00\"";
    const std::vector<FaultCase> cases = {
        {"another program's file", "REGEDIT4\n\n" + key, 1, notRegistry},
        {"binary garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01\x00\x00\n",
                     10),
         1, notRegistry},
        {"a DWORD of two digits (a truncated line)", kHeader + "\n" + key + "\"Units\"=dword:12", 4,
         "bad value \"Units\"=dword:12"},
        {"a byte of one digit", kHeader + key + "\"B\"=hex:1,02\n", 3, "bad value \"B\"=hex:1,02"},
        {"a list ending in a comma", kHeader + key + "\"B\"=hex:01,\n", 3,
         "bad value \"B\"=hex:01,"},
        {"the file ends in a continued list", kHeader + key + "\"B\"=hex:01,\\\n", 3,
         "the file ends inside the value \"B\"=hex:01,"},
        {"an escape other than \\\\ and \\\"", kHeader + key + "\"S\"=\"a\\n\"\n", 3,
         "bad value \"S\"=\"a\\n\""},
        {"a control character in a text", kHeader + key + "\"S\"=\"a\tb\"\n", 3,
         "bad value \"S\"=\"a\\x09b\""},
        {"a name that is not UTF-8", kHeader + key + "\"\xff\"=hex:\n", 3,
         "bad value \"\\xff\"=hex:"},
        {"a deletion, which only imports know", kHeader + key + "\"S\"=-\n", 3,
         "bad value \"S\"=-"},
        {"text after the value", kHeader + key + "\"S\"=\"a\" ; note\n", 3,
         "bad value \"S\"=\"a\" ; note"},
        {"a key of another root", kHeader + "[HKEY_LOCAL_MACHINE\\Software]\n", 2,
         "a key outside HKEY_CURRENT_USER: [HKEY_LOCAL_MACHINE\\Software]"},
        {"an empty part in a key", kHeader + "[HKEY_CURRENT_USER\\Software\\\\X]\n", 2,
         "bad key [HKEY_CURRENT_USER\\Software\\\\X]"},
        {"an unclosed key", kHeader + "[HKEY_CURRENT_USER\\Software\n", 2,
         "bad key [HKEY_CURRENT_USER\\Software"},
        {"a value before the first key", kHeader + "\"A\"=dword:00000000\n", 2,
         "a value before the first key: \"A\"=dword:00000000"},
        {"a line of something else", kHeader + key + "Units=1\n", 3, "unexpected line Units=1"},
        {"a file beyond the size limit",
         kHeader + key + "\"B\"=hex:" + std::string(kRegistryFileLimit, '0'), 0,
         "larger than 4 MiB"},
    };
    for (const FaultCase& row : cases) {
        SCOPED_TRACE(row.legend);
        RegistryImage image;
        RegistryParseError error;
        // Pinned here are the return value and the error; what image holds after a refusal is left
        // open.
        EXPECT_FALSE(parseRegistryText(row.text, image, error));
        EXPECT_EQ(error.line, row.line);
        EXPECT_EQ(error.what, row.what);
    }
}

struct HeaderCase {
    const char* legend;
    std::string text;
    bool ours;  // a registry file, perhaps damaged after its header
};

// Only a file that is a registry file from its first line may be set aside as damaged;
// anything else is someone else's file.
TEST(RegistryFileTest, KnowsARegistryFileByItsFirstLine) {
    // An empty text counts as not ours here, although parseRegistryText accepts it as an empty
    // registry. The header must match in letter case too, but may lack its line end. The UTF-16
    // row gives its length of six bytes, since the literal would otherwise stop at the first zero.
    const std::vector<HeaderCase> cases = {
        {"the header alone", "Windows Registry Editor Version 5.00", true},
        {"the header and damage", kHeader + "\x7f" + "ELF", true},
        {"a byte-order mark first", "\xEF\xBB\xBF" + kHeader, true},
        {"CR LF", "Windows Registry Editor Version 5.00\r\n", true},
        {"nothing at all", "", false},
        {"a blank line first", "\n" + kHeader, false},
        {"a cut header", "Windows Registry Editor", false},
        {"another letter case", "windows registry editor version 5.00\n", false},
        {"an export of regedit 4", "REGEDIT4\n", false},
        {"a password file", "root:x:0:0:root:/root:/bin/bash\n", false},
        {"UTF-16, as regedit exports by default", std::string("\xFF\xFEW\0i\0", 6), false},
    };
    for (const HeaderCase& row : cases) {
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(beginsWithRegistryHeader(row.text), row.ours);
    }
}

}  // namespace
