#include "settings/registry_values.h"

#include <cstring>

#include "nav/text_format.h"

namespace {

constexpr uint32_t kNumberRoom = 4;

void writeDword(RegistryKey key, std::string_view name, const void* fourBytes) {
    uint8_t data[4];
    std::memcpy(data, fourBytes, sizeof data);
    registrySetValue(key, name, RegistryType::Dword, data, sizeof data);
}

// Reads a value into `bytes` (which hold the field's current bytes); false when the
// value is missing or longer than the room.
bool queryInto(RegistryKey key, std::string_view name, uint8_t* bytes, uint32_t room,
               uint32_t& length) {
    RegistryType type = RegistryType::None;
    return registryQueryValue(key, name, type, bytes, room, length);
}

// Little-endian bytes of a 4-byte value, as the registry keeps DWORD data.
template <typename Number>
bool loadFourBytes(RegistryKey key, std::string_view name, SharedValue<Number>& field,
                   Number fallback, AtLoad atLoad) {
    static_assert(sizeof(Number) == 4);
    uint8_t bytes[4];
    const Number current = field;
    std::memcpy(bytes, &current, sizeof bytes);
    uint32_t length = 0;
    if (queryInto(key, name, bytes, kNumberRoom, length)) {
        Number value{};
        std::memcpy(&value, bytes, sizeof value);
        field = value;
        return true;
    }
    field = fallback;
    if (atLoad == AtLoad::Write) {
        writeDword(key, name, &fallback);
    }
    return false;
}

}  // namespace

bool loadInteger(RegistryKey key, std::string_view name, Integer& field, int32_t fallback,
                 AtLoad atLoad) {
    return loadFourBytes(key, name, field, fallback, atLoad);
}

bool loadFloat(RegistryKey key, std::string_view name, Float& field, float fallback,
               AtLoad atLoad) {
    return loadFourBytes(key, name, field, fallback, atLoad);
}

bool loadFlag(RegistryKey key, std::string_view name, Flag& field, uint8_t fallback, AtLoad atLoad,
              uint32_t room) {
    uint8_t bytes[kNumberRoom] = {field};
    uint32_t length = 0;
    if (queryInto(key, name, bytes, room, length)) {
        field = bytes[0];
        return true;
    }
    field = fallback;
    if (atLoad == AtLoad::Write) {
        const uint32_t fourBytes = fallback;
        writeDword(key, name, &fourBytes);
    }
    return false;
}

std::optional<std::string> readStoredText(RegistryKey key, std::string_view name,
                                          std::size_t capacity) {
    uint32_t size = 0;
    if (!registryQueryValueSize(key, name, size) || size == 0) {
        return std::nullopt;
    }
    // Read whole, whatever its length: a text longer than the field is cut, never
    // written past the field's end.
    std::string data(size, '\0');
    RegistryType type = RegistryType::None;
    uint32_t length = 0;
    if (!registryQueryValue(key, name, type, reinterpret_cast<uint8_t*>(data.data()), size,
                            length)) {
        return std::nullopt;
    }
    data.resize(length);
    const std::size_t terminator = data.find('\0');
    std::string text;
    assignCut(text, std::string_view(data).substr(0, terminator), capacity);
    return text;
}

std::optional<int32_t> readStoredInteger(RegistryKey key, std::string_view name) {
    uint8_t bytes[kNumberRoom] = {};
    uint32_t length = 0;
    if (!queryInto(key, name, bytes, kNumberRoom, length)) {
        return std::nullopt;
    }
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void saveInteger(RegistryKey key, std::string_view name, int32_t value) {
    writeDword(key, name, &value);
}

void saveFloat(RegistryKey key, std::string_view name, float value) {
    writeDword(key, name, &value);
}

void saveFlag(RegistryKey key, std::string_view name, uint8_t value) {
    registrySetValue(key, name, RegistryType::Dword, &value, 1);
}

void saveText(RegistryKey key, std::string_view name, std::string_view text) {
    std::string data(text);
    data.push_back('\0');
    registrySetValue(key, name, RegistryType::String, reinterpret_cast<const uint8_t*>(data.data()),
                     static_cast<uint32_t>(data.size()));
}
