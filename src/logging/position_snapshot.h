#pragma once
// The position snapshot: the current position saved as one KML placemark with the name
// and description of the settings, into a file of its own or beside the last one.
#include <string>
#include <string_view>

#include "logging/log_session.h"
#include "nav/fix_state.h"
#include "platform/date_time.h"

// "KML 20081231 235959" of the device's local date and time; no extension.
std::string defaultSnapshotName(const DateTime& localNow);

// Silent: "KMLFileName" becomes the default name in the folder of the last snapshot
// file, or in the documents folder before any. Otherwise the save dialog asks, starting
// in that folder; Cancel returns false and changes nothing. True when a path is set.
bool chooseSnapshotFile(bool silent, const DateTime& localNow, const SaveFileDialog& dialog);

// One complete KML document: the placemark of `fix` with `name` and `description`,
// escaped for XML and never cut, whatever their length.
std::string snapshotDocument(std::string_view name, std::string_view description,
                             const FixState& fix);

// Appends the snapshot of the live fix to "KMLFileName"; an existing file gets a further
// document after what it holds. True when written; a file that cannot take it is said.
bool writeSnapshot();

// Forgets the last problem said about the snapshot file, for a new run.
void resetSnapshotProblems();
