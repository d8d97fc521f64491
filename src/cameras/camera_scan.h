#pragma once
// One line of the camera file taken apart: longitude, a comma, latitude, a comma, and a
// quoted text TYPE:ID@SPEED, as the scan pattern "%lf,%lf,\"%[^':']:%[^'@']@%[^'\"']"
// would take it. The scan stops at the first mismatch; every field after that point keeps
// its cleared value (0.0, an empty text).
#include <cstddef>
#include <string_view>

#include "cameras/camera_records.h"

constexpr std::size_t kCameraTextCapacity = 15;  // characters of each text field

struct CameraFields {
    double longitude = 0.0;
    double latitude = 0.0;
    // A longer text is cut here; the scan still takes all of it before the next field.
    char type[kCameraTextCapacity + 1] = {};
    char id[kCameraTextCapacity + 1] = {};
    char speed[kCameraTextCapacity + 1] = {};
    int fieldsMatched = 0;  // 0 to 5, in the pattern's order
};

// The line ends at its first NUL byte, as a C string would.
CameraFields scanCameraLine(std::string_view line);

// The type whose file word the text is (camera_types.h): exact, case-sensitive; anything
// else is UnknownCamera.
CameraType cameraTypeFromText(std::string_view text);

// The leading decimal integer of a text (white space and a sign allowed first, 0 when
// there is no digit), kept in its low 64 bits; a speed keeps the low 16 of them.
int64_t leadingInteger(std::string_view text);

// The record of one line. A non-finite longitude or latitude ("nan", "inf", a number
// beyond the double range) puts the camera nowhere: it never falls in any box.
PoiEntry cameraFromLine(std::string_view line);
