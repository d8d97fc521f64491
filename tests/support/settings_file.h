#pragma once
// Settings files written by tests, in the registry-export text the program reads.
#include <fstream>
#include <string>
#include <vector>

#include "support/run_program.h"

// A settings file holding `values` (lines such as "\"LogSession\"=dword:00000029") and,
// when `com1` is given, a port map that names it COM1.
inline void writeSettingsFile(const std::string& path, const std::vector<std::string>& values,
                              const std::string& com1 = "") {
    std::ofstream out(path, std::ios::binary);
    out << "Windows Registry Editor Version 5.00\r\n\r\n"
        << "[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar]\r\n";
    for (const std::string& value : values) {
        out << value << "\r\n";
    }
    if (!com1.empty()) {
        out << "\r\n[HKEY_CURRENT_USER\\Software\\Brenholt\\Ondivar\\Ports]\r\n"
            << "\"COM1\"=\"" << com1 << "\"\r\n";
    }
}

// The line of the settings file that holds `name`, or empty.
inline std::string storedLine(const std::string& path, const std::string& name) {
    for (std::string line : splitLines(readWholeFile(path))) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("\"" + name + "\"=")) {
            return line;
        }
    }
    return {};
}
