#include "cameras/camera_cache.h"

#include "platform/file_time.h"
#include "platform/registry.h"
#include "settings/registry_values.h"

std::optional<int32_t> loadCameraCache(const std::string& path) {
    std::optional<int32_t> count;
    withSettingsKey(kSettingsKeyPath, [&](RegistryKey key) {
        const std::optional<int32_t> high = readStoredInteger(key, "CameraTime1");
        const std::optional<int32_t> low = readStoredInteger(key, "CameraTime2");
        const std::optional<int32_t> stored = readStoredInteger(key, "CameraCount");
        uint64_t ticks = 0;
        if (!high || !low || !stored || !fileLastWriteTime(path, ticks)) {
            return;
        }
        const uint64_t remembered = (static_cast<uint64_t>(static_cast<uint32_t>(*high)) << 32) |
                                    static_cast<uint32_t>(*low);
        if (remembered == ticks) {
            count = stored;
        }
    });
    return count;
}

void storeCameraCache(const std::string& path, int32_t cameraCount) {
    withSettingsKey(kSettingsKeyPath, [&](RegistryKey key) {
        uint64_t ticks = 0;
        if (!fileLastWriteTime(path, ticks)) {
            return;
        }
        saveInteger(key, "CameraCount", cameraCount);
        saveInteger(key, "CameraTime1", static_cast<int32_t>(static_cast<uint32_t>(ticks >> 32)));
        saveInteger(key, "CameraTime2", static_cast<int32_t>(static_cast<uint32_t>(ticks)));
    });
}
