#include "cameras_osm/camera_kinds.h"

CameraKind kindOfNode(std::string_view highway) {
    return highway == "speed_camera" ? CameraKind::Speed : CameraKind::NotACamera;
}

CameraKind kindOfEnforcement(std::string_view enforcement) {
    if (enforcement == "maxspeed") {
        return CameraKind::Speed;
    }
    if (enforcement == "traffic_signals") {
        return CameraKind::RedLight;
    }
    if (enforcement == "average_speed") {
        return CameraKind::AverageSpeed;
    }
    return CameraKind::NotACamera;
}

const char* cameraTypeText(CameraKind kind) {
    switch (kind) {
        case CameraKind::Speed:
            return "GATSO";
        case CameraKind::RedLight:
            return "REDLIGHT";
        case CameraKind::AverageSpeed:
            return "SPECS";
        case CameraKind::NotACamera:
            return "";
    }
    return "";
}
