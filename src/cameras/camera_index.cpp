#include "cameras/camera_index.h"

#include <algorithm>
#include <cmath>

#include "cameras/camera_records.h"

std::vector<CameraIndexEntry> cameraIndex;
std::vector<uint32_t> cameraBandStarts;

int32_t cameraBandOf(double latitude) {
    const double band = std::floor((latitude - kCameraBandLowest) / kCameraBandDegrees);
    if (!(band >= 0.0 && band < kCameraBandCount)) {
        return -1;
    }
    return static_cast<int32_t>(band);
}

// A counting sort by band: two passes, no comparisons, and table order kept in a band.
void buildCameraIndex() {
    const int32_t count = std::min<int32_t>(cameraCount, static_cast<int32_t>(cameraTable.size()));
    std::vector<uint32_t> starts(kCameraBandCount + 1, 0);
    for (int32_t i = 0; i < count; ++i) {
        const PoiEntry& entry = cameraTable[static_cast<std::size_t>(i)];
        const int32_t band = cameraBandOf(entry.latitude);
        if (band >= 0 && !std::isnan(entry.longitude)) {
            ++starts[static_cast<std::size_t>(band) + 1];
        }
    }
    for (int32_t band = 0; band < kCameraBandCount; ++band) {
        starts[band + 1] += starts[band];
    }
    std::vector<CameraIndexEntry> index(starts[kCameraBandCount]);
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (int32_t i = 0; i < count; ++i) {
        const PoiEntry& entry = cameraTable[static_cast<std::size_t>(i)];
        const int32_t band = cameraBandOf(entry.latitude);
        if (band >= 0 && !std::isnan(entry.longitude)) {
            index[next[band]++] = {entry.latitude, entry.longitude, i};
        }
    }
    cameraIndex = std::move(index);
    cameraBandStarts = std::move(starts);
}
