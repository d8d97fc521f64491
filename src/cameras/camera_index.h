#pragma once
// The camera table grouped in bands of 0.1 degree of latitude, so that the watch's box
// test looks only at the few bands around the position instead of the whole table every
// second. Built once by the loader after the table is complete and only read afterwards.
#include <cstdint>
#include <vector>

struct CameraIndexEntry {
    double latitude;   // signed decimal degrees
    double longitude;  // signed decimal degrees
    int32_t tableIndex;
};

constexpr double kCameraBandDegrees = 0.1;
// Bands from 91 south to 91 north: a camera beyond them is in no box of a real position.
constexpr double kCameraBandLowest = -91.0;
constexpr int32_t kCameraBandCount = 1820;

// The cameras band after band; within a band in table order.
extern std::vector<CameraIndexEntry> cameraIndex;
// Band b holds cameraIndex[cameraBandStarts[b]] up to cameraIndex[cameraBandStarts[b + 1]].
extern std::vector<uint32_t> cameraBandStarts;

// The band of a latitude, -1 beyond the bands (or not a number).
int32_t cameraBandOf(double latitude);

// Rebuilds the index from the first cameraCount entries of cameraTable.
void buildCameraIndex();
