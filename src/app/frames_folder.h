#pragma once
// The folder that --frames fills with the painted pictures.
#include <string>

// Makes `folder` and its parents when they are missing. False with `error` set when it
// cannot be made or is not a folder: a missing folder would silently keep no pictures.
bool makeFramesFolder(const std::string& folder, std::string& error);
