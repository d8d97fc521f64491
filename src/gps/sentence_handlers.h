#pragma once
// The four sentence handlers. Each takes the whole line (prefix, fields, checksum and
// line end), walks its fields and fills fixState under fixStateMutex.
#include <cstdint>
#include <string_view>

void handleRmc(std::string_view line);
void handleGga(std::string_view line);
void handleGsa(std::string_view line);
void handleGsv(std::string_view line);

// True when `prn` is not 0 and is one of the satellites of the last GSA sentence.
// Caller holds fixStateMutex.
bool isUsedPrn(int32_t prn);
