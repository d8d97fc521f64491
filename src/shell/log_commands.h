#pragma once
// The log commands as the menu, the soft key and a connect run them: the log file is
// asked for with the save dialog of the device hooks, and new files are named after the
// machine's local time.

// Asks for the log file ("New Log"); true when one was chosen.
bool askForLogFile();
// "Log (KML)": a new file named after the local time, beside the last snapshot, no dialog.
void saveSnapshotNow();
// "Log Camera": the pass of the camera being warned of, into the verified cameras' file.
void logCameraPassNow();
