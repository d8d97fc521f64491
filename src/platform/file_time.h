#pragma once
// A file's last-write time in the handheld's form: 100-ns ticks since 1601-01-01 UTC.
#include <cstdint>
#include <string>

bool fileLastWriteTime(const std::string& path, uint64_t& ticksSince1601);
