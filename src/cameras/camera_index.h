#pragma once
// The camera table ordered by latitude, so that the watch's box test looks only at the
// band of cameras within 0.1 degree of latitude instead of the whole table every second.
// Built once by the loader after the table is complete and only read afterwards.
#include <cstdint>
#include <vector>

struct CameraIndexEntry {
    double latitude;   // signed decimal degrees
    double longitude;  // signed decimal degrees
    int32_t tableIndex;
};

extern std::vector<CameraIndexEntry> cameraIndex;

// Rebuilds cameraIndex from the first cameraCount entries of cameraTable; a camera with a
// coordinate that is not a number is left out, as it is in no box.
void buildCameraIndex();
