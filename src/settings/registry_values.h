#pragma once
// One setting read from or written to an open registry key, by its kind.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "settings/settings.h"

constexpr std::string_view kSettingsKeyPath = "Software\\Brenholt\\Ondivar";
constexpr std::string_view kLogColumnsKeyPath = "Software\\Brenholt\\Ondivar\\Log";

// Runs `body` on the key at `path`, opened or created, and closes it. A key that can be
// neither opened nor created is skipped: a load keeps the fields as they are, a save
// writes nothing, and nothing is reported.
template <typename Body>
void withSettingsKey(std::string_view path, Body body) {
    RegistryKey key = nullptr;
    if (!registryCreateKey(path, key)) {
        return;
    }
    body(key);
    registryCloseKey(key);
}

// Whether a missing value's default is written to the registry at once while loading.
enum class AtLoad { KeepInMemory, Write };

// A number read with room for 4 bytes: the field takes the data bytes over its own
// (the field was the buffer). A missing value, or one whose data is longer than the
// room, gives the default, written as a 4-byte DWORD when `atLoad` says so. Each returns
// whether the value was stored (and fitted).
bool loadInteger(RegistryKey key, std::string_view name, Integer& field, int32_t fallback,
                 AtLoad atLoad);
bool loadFloat(RegistryKey key, std::string_view name, Float& field, float fallback, AtLoad atLoad);
// A flag takes the first data byte, so one saved as one byte and a default written as
// four both load. `room` is 4, or 1 for the flags that were always read with one byte.
bool loadFlag(RegistryKey key, std::string_view name, Flag& field, uint8_t fallback, AtLoad atLoad,
              uint32_t room = 4);
// A stored text up to its terminator, cut to `capacity` characters; none when the value
// is missing (or empty).
std::optional<std::string> readStoredText(RegistryKey key, std::string_view name,
                                          std::size_t capacity);

// A stored whole number read with room for 4 bytes, without default: none when missing
// or longer.
std::optional<int32_t> readStoredInteger(RegistryKey key, std::string_view name);

// Writes as the save operations do: integers and floats 4 bytes, flags 1 byte, texts as
// the text and its terminator. Results are not checked, as on the handheld.
void saveInteger(RegistryKey key, std::string_view name, int32_t value);
void saveFloat(RegistryKey key, std::string_view name, float value);
void saveFlag(RegistryKey key, std::string_view name, uint8_t value);
void saveText(RegistryKey key, std::string_view name, std::string_view text);
