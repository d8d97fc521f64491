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

CameraType cameraTypeOf(CameraKind kind) {
    switch (kind) {
        case CameraKind::Speed:
            return Gatso;
        case CameraKind::RedLight:
            return RedLight;
        case CameraKind::AverageSpeed:
            return Specs;
        case CameraKind::NotACamera:
            return UnknownCamera;
    }
    return UnknownCamera;
}

const char* cameraTypeText(CameraKind kind) {
    return cameraTypeRow(cameraTypeOf(kind)).fileWord;
}
