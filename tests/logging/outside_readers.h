#pragma once
// Readers that no one here wrote: GDAL's ogrinfo, xmllint, gpsbabel and Python's csv
// module. A test that needs one skips, saying which package brings it, when it is missing.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/run_program.h"

struct OutsideReader {
    const char* program;  // "/usr/bin/ogrinfo"
    const char* package;  // "gdal-bin"
};

constexpr OutsideReader kOgrinfo{"/usr/bin/ogrinfo", "gdal-bin"};
constexpr OutsideReader kXmllint{"/usr/bin/xmllint", "libxml2-utils"};
constexpr OutsideReader kGpsbabel{"/usr/bin/gpsbabel", "gpsbabel"};
constexpr OutsideReader kPython{"/usr/bin/python3", "python3"};

inline bool readerPresent(const OutsideReader& reader) {
    return std::filesystem::exists(reader.program);
}

#define SKIP_WITHOUT(reader)                                                                   \
    if (!readerPresent(reader)) {                                                              \
        GTEST_SKIP() << (reader).program << " is missing (Debian package " << (reader).package \
                     << ")";                                                                   \
    }

struct CommandResult {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// Runs a shell command line.
inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.out.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// ogrinfo's listing of every feature of `path`, all layers.
inline CommandResult ogrinfoFeatures(const std::string& path) {
    return runCommand(std::string(kOgrinfo.program) + " -ro -al " + shellQuote(path));
}

inline CommandResult xmllintCheck(const std::string& path) {
    return runCommand(std::string(kXmllint.program) + " --noout " + shellQuote(path));
}
