#pragma once
// The camera database: read once at start-up into cameraTable (camera_records.h), every
// non-empty line after the header one camera.
//
// The load stays bounded whatever the path names: a file larger than
// kLargestCameraFileBytes is refused, and no more than kMostCameras cameras are kept, so
// that a wrong file (a video, a disk image, noise) never holds the start-up up for long.
#include <cstdint>
#include <optional>
#include <string>

constexpr uint64_t kLargestCameraFileBytes = 64ULL * 1024 * 1024;
constexpr int32_t kMostCameras = 1000000;

// Reads the file at `path` with the count remembered by the load cache (the table has
// room for one camera more), fills cameraTable, cameraCount and the latitude index, and
// remembers the count. False when the file cannot be read, is empty or too large, with
// the reason in `problem`; `problem` also says when cameras were left out.
bool loadCameraDatabase(const std::string& path, std::string& problem);

// The same without the load cache: `knownCount` (the number of cameras, from the cache)
// sizes the table; with none every line has room, as a count of the lines would give, and
// the file is read once.
bool readCameraDatabase(const std::string& path, std::optional<int32_t> knownCount,
                        std::string& problem);
