#pragma once
// The live fix and the trip counters as one JSON object: every field of fixState under
// its own name, and under "trip" every counter of tripCounters (not `stepStart`, the
// trip computer's own note of where the next distance step may start).
#include <string>

// Appends the object (without a line end). Takes fixStateMutex and tripCountersMutex.
void appendFixReport(std::string& out);
