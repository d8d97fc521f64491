#pragma once
// Which OpenStreetMap objects are cameras, and the camera file's type for each.
#include <string_view>

enum class CameraKind { NotACamera, Speed, RedLight, AverageSpeed };

// A node's own tags: highway=speed_camera is a fixed speed camera.
CameraKind kindOfNode(std::string_view highway);

// An enforcement relation's `enforcement` value: maxspeed, traffic_signals or
// average_speed; anything else (tolls, parking, distance checks) is no camera here.
CameraKind kindOfEnforcement(std::string_view enforcement);

// The camera file's type text: "GATSO" (fixed), "REDLIGHT" or "SPECS".
const char* cameraTypeText(CameraKind kind);
