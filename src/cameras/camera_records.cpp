#include "cameras/camera_records.h"

#include "cameras/camera_index.h"
#include "cameras/camera_watch.h"

std::vector<PoiEntry> cameraTable;
int32_t cameraCount = 0;
std::atomic<bool> cameraDatabaseLoaded{false};

std::mutex nearbyCamerasMutex;
NearbyCameras nearbyCameras;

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
