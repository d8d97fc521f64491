#include "cameras/camera_cache.h"

#include <cstring>

#include "platform/file_time.h"
#include "platform/registry.h"
#include "settings/registry_values.h"

namespace {

std::optional<int32_t> readInteger(RegistryKey key, std::string_view name) {
    uint8_t bytes[4] = {};
    RegistryType type = RegistryType::None;
    uint32_t length = 0;
    if (!registryQueryValue(key, name, type, bytes, sizeof bytes, length)) {
        return std::nullopt;
    }
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

std::optional<int32_t> loadCameraCache(const std::string& path) {
    std::optional<int32_t> count;
    withSettingsKey(kSettingsKeyPath, [&](RegistryKey key) {
        const std::optional<int32_t> high = readInteger(key, "CameraTime1");
        const std::optional<int32_t> low = readInteger(key, "CameraTime2");
        const std::optional<int32_t> stored = readInteger(key, "CameraCount");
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
