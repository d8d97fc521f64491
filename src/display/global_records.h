#pragma once
// The program's global records at their start values: the live fix, the trip counters,
// the settings, the sound slots' pending plays and the graph histories. Start-up, the
// fuzz targets and the tests all begin from here, so none of them forgets a record.

// Not while the workers run: they read and write the same records.
void resetGlobalRecords();
