#pragma once
// Which OpenStreetMap objects are cameras, and the camera file's type for each.
#include <string_view>

#include "cameras/camera_types.h"

enum class CameraKind { NotACamera, Speed, RedLight, AverageSpeed };

// A node's own tags: highway=speed_camera is a fixed speed camera.
CameraKind kindOfNode(std::string_view highway);

// An enforcement relation's `enforcement` value: maxspeed, traffic_signals or
// average_speed; anything else (tolls, parking, distance checks) is no camera here.
CameraKind kindOfEnforcement(std::string_view enforcement);

// The camera type each kind is written as: a fixed speed camera as Gatso, an average
// speed check as Specs; UnknownCamera for no camera.
CameraType cameraTypeOf(CameraKind kind);

// The camera file's word for the kind's type ("GATSO", "REDLIGHT", "SPECS"), from the
// camera-type table; empty for no camera.
const char* cameraTypeText(CameraKind kind);
