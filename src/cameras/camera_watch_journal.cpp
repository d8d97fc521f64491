#include "cameras/camera_watch_journal.h"

#include <mutex>

namespace {

std::mutex journalMutex;
std::vector<CameraWatchEvent> journal;

}  // namespace

void recordCameraWatchEvent(CameraWatchEvent event) {
    std::lock_guard lock(journalMutex);
    if (journal.size() == kCameraWatchJournalCapacity) {
        journal.erase(journal.begin());
    }
    journal.push_back(event);
}

std::vector<CameraWatchEvent> cameraWatchJournal() {
    std::lock_guard lock(journalMutex);
    return journal;
}

void clearCameraWatchJournal() {
    std::lock_guard lock(journalMutex);
    journal.clear();
}
