#include "cameras/camera_index.h"

#include <algorithm>
#include <cmath>

#include "cameras/camera_records.h"

std::vector<CameraIndexEntry> cameraIndex;

void buildCameraIndex() {
    std::vector<CameraIndexEntry> index;
    const int32_t count = std::min<int32_t>(cameraCount, static_cast<int32_t>(cameraTable.size()));
    index.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        const PoiEntry& entry = cameraTable[static_cast<std::size_t>(i)];
        if (!std::isnan(entry.latitude) && !std::isnan(entry.longitude)) {
            index.push_back({entry.latitude, entry.longitude, i});
        }
    }
    std::sort(index.begin(), index.end(), [](const CameraIndexEntry& a, const CameraIndexEntry& b) {
        return a.latitude < b.latitude;
    });
    cameraIndex = std::move(index);
}
