#pragma once
// The camera file's load cache: how many cameras it held when it was last read, valid
// while its last-write time is unchanged. Kept in three settings of their own load group
// ("CameraCount", "CameraTime1", "CameraTime2"), read afresh before every load.
#include <cstdint>
#include <optional>
#include <string>

// The remembered count, or none when a value is missing, the file cannot be read or its
// last-write time differs from the remembered one.
std::optional<int32_t> loadCameraCache(const std::string& path);

// Remembers `cameraCount` with the file's last-write time ("CameraCount", and the high
// and low 32 bits of the time in "CameraTime1" and "CameraTime2").
void storeCameraCache(const std::string& path, int32_t cameraCount);
