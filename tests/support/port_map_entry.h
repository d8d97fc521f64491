#pragma once
// A port map entry written by tests: "COMn" names the device at `path`.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/port_map.h"
#include "platform/registry.h"

inline void mapPort(int number, const std::string& path) {
    RegistryKey key = nullptr;
    ASSERT_TRUE(registryCreateKey(kPortMapKeyPath, key));
    registrySetValue(key, "COM" + std::to_string(number), RegistryType::String,
                     reinterpret_cast<const uint8_t*>(path.c_str()),
                     static_cast<uint32_t>(path.size() + 1));
    ASSERT_TRUE(registryCloseKey(key));
}
