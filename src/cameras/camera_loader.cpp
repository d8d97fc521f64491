#include "cameras/camera_loader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "cameras/camera_cache.h"
#include "cameras/camera_index.h"
#include "cameras/camera_line_reader.h"
#include "cameras/camera_records.h"
#include "cameras/camera_scan.h"
#include "platform/input_file.h"

namespace {

constexpr uint64_t kBytesPerMiB = 1024 * 1024;

bool openCameraFile(const std::string& path, InputFile& file, std::string& problem) {
    if (!file.open(path, problem)) {
        return false;
    }
    if (file.size() > kLargestCameraFileBytes) {
        problem = "is " + std::to_string(file.size() / kBytesPerMiB) +
                  " MiB, larger than a camera database can be (" +
                  std::to_string(kLargestCameraFileBytes / kBytesPerMiB) + " MiB)";
        return false;
    }
    return true;
}

// The number of lines, header included; none when the file cannot be read.
std::optional<int64_t> countCameraLines(const std::string& path, std::string& problem) {
    InputFile file;
    if (!openCameraFile(path, file, problem)) {
        return std::nullopt;
    }
    CameraLineReader reader(file);
    int64_t lines = 0;
    std::string_view line;
    while (reader.readCameraLine(line)) {
        ++lines;
    }
    if (reader.failed()) {
        problem = reader.problem();
        return std::nullopt;
    }
    return lines;
}

// Every non-empty line after the header while the table has room.
bool readCameras(const std::string& path, std::size_t room, std::vector<PoiEntry>& table,
                 std::string& problem) {
    InputFile file;
    if (!openCameraFile(path, file, problem)) {
        return false;
    }
    CameraLineReader reader(file);
    std::string_view line;
    if (!reader.readCameraLine(line)) {
        if (reader.failed()) {
            problem = reader.problem();
        } else {
            problem = "is empty";
        }
        return false;
    }
    while (reader.readCameraLine(line)) {
        if (!line.empty() && table.size() < room) {
            table.push_back(cameraFromLine(line));
        }
    }
    if (reader.failed()) {
        problem = reader.problem();
        return false;
    }
    return true;
}

}  // namespace

bool readCameraDatabase(const std::string& path, std::optional<int32_t> knownCount,
                        std::string& problem) {
    problem.clear();
    int64_t count = 0;
    if (knownCount && *knownCount >= 0) {
        count = *knownCount;
    } else {
        const std::optional<int64_t> lines = countCameraLines(path, problem);
        if (!lines) {
            return false;
        }
        if (*lines == 0) {
            problem = "is empty";
            return false;
        }
        count = *lines - 1;
    }
    if (count > kMostCameras) {
        // Said, but the first cameras are still worth having.
        problem = "holds more than " + std::to_string(kMostCameras) +
                  " cameras: only the first ones are used";
        count = kMostCameras;
    }
    // Room for one more than counted, as the table has always had, within the bound.
    const std::size_t room =
        static_cast<std::size_t>(std::min<int64_t>(count + 1, kMostCameras));
    std::vector<PoiEntry> table;
    table.reserve(room);
    std::string readProblem;
    if (!readCameras(path, room, table, readProblem)) {
        problem = readProblem;
        return false;
    }
    cameraTable = std::move(table);
    cameraCount = static_cast<int32_t>(cameraTable.size());
    buildCameraIndex();
    return true;
}

bool loadCameraDatabase(const std::string& path, std::string& problem) {
    if (!readCameraDatabase(path, loadCameraCache(path), problem)) {
        return false;
    }
    storeCameraCache(path, cameraCount);
    return true;
}
