#pragma once
// The registry as its file holds it, and the text of that file: the syntax of registry
// export files (REGEDIT 5 style), limited to HKEY_CURRENT_USER.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Brenholt\Ondivar]
//   @="the key's default value"
//   "Units"=dword:00000001
//   "Log"=hex(4):01
//   "Path"="\\My Documents\\x.csv"
//   "Tail"=hex(1):61,00,62,00
//
// Every value keeps its type and its exact data bytes: a value whose data the short
// forms cannot say exactly (a DWORD that is not 4 bytes, a string with no terminator or
// with bytes after it, with control characters or with bytes that are not UTF-8) is
// written as hex(type):bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

struct RegistryValue {
    std::string name;  // first spelling; "" is the key's default value, written "@"
    RegistryType type = RegistryType::None;
    std::vector<uint8_t> data;

    bool operator==(const RegistryValue&) const = default;
};

struct RegistryKeyRecord {
    std::string path;                   // under HKEY_CURRENT_USER, "\" between the parts
    std::vector<RegistryValue> values;  // in the order they were first set

    bool operator==(const RegistryKeyRecord&) const = default;
};

struct RegistryImage {
    // Sorted part by part without regard to letter case, so the file keeps a stable
    // order whatever order the keys were made in.
    std::vector<RegistryKeyRecord> keys;

    bool operator==(const RegistryImage&) const = default;
};

// The first line of every registry file.
constexpr std::string_view kRegistryHeader = "Windows Registry Editor Version 5.00";

// A larger file is refused rather than loaded: the real one is a few kilobytes.
constexpr std::size_t kRegistryFileLimit = 4u << 20;  // bytes

// ASCII letters compare without regard to case, as key and value names do.
bool registryNamesEqual(std::string_view a, std::string_view b);

// Names the file can hold: UTF-8 without control characters; a key path is one or more
// such parts without "\" (or "" for HKEY_CURRENT_USER itself), separated by "\".
bool validRegistryValueName(std::string_view name);
bool validRegistryKeyPath(std::string_view path);

// The key with exactly this path, or null.
RegistryKeyRecord* findRegistryKey(RegistryImage& image, std::string_view path);
// A key exists when it has a section of its own or a subkey has one (regedit lists the
// parents of a key, but a file written by hand need not).
bool registryKeyExists(const RegistryImage& image, std::string_view path);
// The key, added when missing; parts that name an existing key keep that key's spelling.
RegistryKeyRecord& addRegistryKey(RegistryImage& image, std::string_view path);

const RegistryValue* findRegistryValue(const std::vector<RegistryValue>& values,
                                       std::string_view name);
// Replaces the type and data of a value of the same name (keeping its spelling and
// place), or appends the value.
void setRegistryValue(std::vector<RegistryValue>& values, const RegistryValue& value);

struct RegistryParseError {
    int line = 0;  // 1-based; 0 when the fault is the whole file's
    std::string what;
};

// The text opens with the header line (after a UTF-8 byte order mark, if any): the mark
// of a file this program wrote or regedit exported, whatever damage follows it.
bool beginsWithRegistryHeader(std::string_view text);

// Reads a file's text; false with the first fault when it is not a registry file in
// this syntax. Sections of the same key are merged, and a value given twice keeps the
// place of its first line and the data of its last, as an import would leave them.
bool parseRegistryText(std::string_view text, RegistryImage& image, RegistryParseError& error);

// The file's text: the header, then each key with its values, LF line ends; long hex
// lists are continued on the next line with a trailing backslash.
std::string formatRegistryText(const RegistryImage& image);
