#pragma once
// The program's global records at their start values: the settings, the live fix, the
// trip counters, the sound slots' pending plays and the speed-limit latches, the graph
// histories, the camera records, the log session, the shell's own state and the device
// hooks (none installed). Start-up, the fuzz targets and the tests all begin from here, so
// none of them forgets a record.

// Not while the workers run: they read and write the same records.
void resetGlobalRecords();
