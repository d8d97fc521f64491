#pragma once
// The platform version that decides some defaults. The Linux layer reports major
// version 6, the generation whose default alert sounds the program uses.
constexpr int kPlatformMajorVersion = 6;

inline bool osMajorVersionAtLeast(int major) {
    return kPlatformMajorVersion >= major;
}
