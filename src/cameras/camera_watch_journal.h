#pragma once
// What the camera watch has done, in the order it did it: each warning as it was raised
// and each speed limit a cycle left selected. The flags of the watch state say only where an
// approach stands now; a drive is checked against this journal afterwards, so no reader
// has to catch a flag between two cycles.
#include <cstdint>
#include <vector>

enum class CameraWatchEventKind { Warning1, Warning2, LimitSelected };

struct CameraWatchEvent {
    CameraWatchEventKind kind;
    int32_t limit = 0;  // the "SelectedLimit" chosen, for LimitSelected

    bool operator==(const CameraWatchEvent&) const = default;
};

// The journal keeps the latest events only, so a long drive never grows it without end.
constexpr std::size_t kCameraWatchJournalCapacity = 256;

// Called by the watch's thread.
void recordCameraWatchEvent(CameraWatchEvent event);

// A copy of the journal, oldest first, taken under its lock.
std::vector<CameraWatchEvent> cameraWatchJournal();

void clearCameraWatchJournal();
