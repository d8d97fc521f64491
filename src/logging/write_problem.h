#pragma once
// Why a log or snapshot file did not take a record, said to the user once: the same
// reason for the same file is not said again until a write to it has succeeded.
#include <string>
#include <string_view>

#include "platform/record_file.h"

struct WriteProblemMemory {
    std::string lastSaid;  // the message last shown; empty after a success
};

// The reason in the system's words, or why the file was left untouched.
std::string writeProblemReason(const RecordFileResult& result);

// After each write: a failure is shown with the error icon unless it was the last one
// shown; a success forgets it. `what` names the file ("log file"); `nextStep` says what
// happens now, or is empty.
void noteWriteResult(WriteProblemMemory& memory, std::string_view what, const std::string& path,
                     const RecordFileResult& result, std::string_view nextStep);
