#include "cameras/camera_cache.h"

#include "platform/file_time.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

std::optional<int32_t> loadCameraCache(const std::string& path) {
    uint64_t ticks = 0;
    if (!loadCameraCacheSettings() || !fileLastWriteTime(path, ticks)) {
        return std::nullopt;
    }
    const uint64_t remembered =
        (static_cast<uint64_t>(static_cast<uint32_t>(settings.CameraTime1.load())) << 32) |
        static_cast<uint32_t>(settings.CameraTime2.load());
    if (remembered != ticks) {
        return std::nullopt;
    }
    return settings.CameraCount.load();
}

void storeCameraCache(const std::string& path, int32_t cameraCount) {
    uint64_t ticks = 0;
    if (!fileLastWriteTime(path, ticks)) {
        return;
    }
    settings.CameraCount = cameraCount;
    settings.CameraTime1 = static_cast<int32_t>(static_cast<uint32_t>(ticks >> 32));
    settings.CameraTime2 = static_cast<int32_t>(static_cast<uint32_t>(ticks));
    saveCameraCacheSettings();
}
