#pragma once
// What the registry's tests share: the program's key, the first line of an export file,
// and a file's bytes read and written whole.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline constexpr const char* kKey = "Software\\Brenholt\\Ondivar";
inline const std::string kHeader = "Windows Registry Editor Version 5.00\n";

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
