#include "logging/write_problem.h"

#include <cstring>

#include "platform/message_box.h"

std::string writeProblemReason(const RecordFileResult& result) {
    switch (result.status) {
        case RecordFileStatus::Written:
            return {};
        case RecordFileStatus::NotAFile:
            return "It is a folder or a device, not a file.";
        case RecordFileStatus::UnknownTail:
            return "It does not end the way Ondivar ends its own logs (it may be another "
                   "program's file, a saved position or a log cut short), so nothing in it was "
                   "changed. Choose a new log file with \"New Log\".";
        case RecordFileStatus::CannotOpen:
        case RecordFileStatus::WriteFailed:
            break;
    }
    return std::string(std::strerror(result.systemError)) + ".";
}

void noteWriteResult(WriteProblemMemory& memory, std::string_view what, const std::string& path,
                     const RecordFileResult& result, std::string_view nextStep) {
    if (result.status == RecordFileStatus::Written) {
        memory.lastSaid.clear();
        return;
    }
    std::string message = "Nothing was written to the " + std::string(what) + "\n\n" + path +
                          "\n\n" + writeProblemReason(result);
    if (!nextStep.empty()) {
        message += "\n\n";
        message += nextStep;
    }
    if (message == memory.lastSaid) {
        return;
    }
    // Remembered before the box is shown: ticks that come while it waits say nothing.
    memory.lastSaid = message;
    showMessageBox(message, MessageIcon::Error, MessageButtons::Ok);
}
