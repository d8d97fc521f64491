#include "cameras/camera_records.h"

#include "cameras/camera_index.h"
#include "cameras/camera_watch.h"

std::vector<PoiEntry> cameraTable;
int32_t cameraCount = 0;
std::atomic<bool> cameraDatabaseLoaded{false};

std::mutex nearbyCamerasMutex;
NearbyCameras nearbyCameras;

const char* cameraTypeDisplayName(int type) {
    switch (type) {
        case Mobile:
            return "MOBILE";
        case Gatso:
            return "GATSO";
        case Truvelo:
            return "TRUVELO";
        case RedLight:
            return "RED LIGHT";
        case Specs:
            return "SPECS";
        case Temp:
            return "TEMP";
        case PMobile:
            return "PMOBILE";
        default:
            return "UNKNOWN";
    }
}

NearbyCameras copyNearbyCameras() {
    std::lock_guard lock(nearbyCamerasMutex);
    return nearbyCameras;
}

void resetCameraRecords() {
    cameraDatabaseLoaded = false;
    cameraTable.clear();
    cameraIndex.clear();
    cameraBandStarts.clear();
    resetCameraWatchState();
    cameraCount = 0;
    std::lock_guard lock(nearbyCamerasMutex);
    nearbyCameras.nearbyCount = 0;
    nearbyCameras.currentCamera = -1;
}
