#pragma once
// The four sentence handlers. Each takes the whole line (prefix, fields, checksum and
// line end), walks its fields and fills the fix it is handed, under fixStateMutex.
#include <cstdint>
#include <string_view>

struct FixState;

void handleRmc(std::string_view line, FixState& fix);
void handleGga(std::string_view line, FixState& fix);
void handleGsa(std::string_view line, FixState& fix);
void handleGsv(std::string_view line, FixState& fix);

// True when `prn` is not 0 and is one of the satellites of the last GSA sentence that
// `fix` took. Caller holds fixStateMutex when `fix` is the live fixState.
bool isUsedPrn(const FixState& fix, int32_t prn);
