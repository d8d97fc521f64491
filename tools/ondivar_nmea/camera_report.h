#pragma once
// The camera watch in ondivar-nmea: one watch cycle after every RMC sentence, as the
// program runs one every second, the watch's results as the "camera" member of the report
// line, and the warnings raised, in order, for the summary.
#include <string>
#include <vector>

#include "cameras/camera_records.h"

struct RaisedCameraWarning {
    int warning;          // 1 or 2
    std::string utcTime;  // of the RMC sentence, "hh:mm:ss"
    NearbyCamera camera;  // the camera ahead when it was raised
};

struct CameraWatchLog {
    // This cycle's warnings, 1 and 2.
    bool raised[2] = {false, false};
    std::vector<RaisedCameraWarning> warnings;  // the whole run
};

// Runs one watch cycle on the live fix and notes the warnings it requested; the sound
// slots are emptied again, as if the warnings had been played.
void runReportedCameraCycle(CameraWatchLog& log);

// Appends ,"camera":{...} to a report object under construction (without its closing
// brace): the camera ahead or null, nearbyCount, the warning flags, the warnings raised
// by this cycle and "SelectedLimit".
void appendCameraMember(std::string& out, const CameraWatchLog& log);

// The warnings raised, one line each, for --summary.
std::string cameraWarningsSummary(const CameraWatchLog& log);
