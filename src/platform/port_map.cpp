/*
 * Keeps a persistent table from COM numbers to device paths or network source names in the
 * registry, and answers name lookups from it. updatePortMap reads the table, compares it with the
 * devices now present and writes back the numbers it gave out; resolvePortName and listComPorts
 * run it first and then read the table afresh. rememberPortPath adds a path directly, without
 * looking at which devices are present. No copy is held between calls, so an edit to the stored
 * map counts at the next call.
 */
#include "platform/port_map.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/network_port.h"
#include "platform/registry.h"
#include "platform/serial_ports.h"

namespace {

// The order in which free numbers are handed out.
constexpr std::array<int, kComPortCount> kNumberOrder = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

std::string valueName(int number) {
    return "COM" + std::to_string(number);
}

std::string readText(RegistryKey key, const std::string& name) {
    uint32_t size = 0;
    // A missing value, an empty one and one of another type all read as no mapping.
    if (!registryQueryValueSize(key, name, size) || size == 0) {
        return {};
    }
    std::string text(size, '\0');
    RegistryType type = RegistryType::None;
    uint32_t length = 0;
    if (!registryQueryValue(key, name, type, reinterpret_cast<uint8_t*>(text.data()), size,
                            length) ||
        (type != RegistryType::String && type != RegistryType::ExpandString)) {
        return {};
    }
    text.resize(length);
    // The stored text ends at its terminator.
    if (const std::size_t end = text.find('\0'); end != std::string::npos) {
        text.resize(end);
    }
    return text;
}

// "COM4:", "COM4" (any letter case) -> 4; anything else -> -1.
int portNumber(std::string_view portName) {
    if (portName.size() < 4 || portName.size() > 5) {
        return -1;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // Setting bit 0x20 folds ASCII capitals to small letters: 'C' is 0x43 and becomes 0x63.
        if ((portName[i] | 0x20) != "com"[i]) {
            return -1;
        }
    }
    if (portName[3] < '0' || portName[3] > '9' || (portName.size() == 5 && portName[4] != ':')) {
        return -1;
    }
    return portName[3] - '0';
}

}  // namespace

std::vector<std::string> readPortMap() {
    std::vector<std::string> map(kComPortCount);
    RegistryKey key = nullptr;
    if (!registryOpenKey(kPortMapKeyPath, key)) {
        return map;
    }
    for (int number = 0; number < kComPortCount; ++number) {
        map[number] = readText(key, valueName(number));
    }
    registryCloseKey(key);
    return map;
}

void updatePortMap() {
    std::vector<std::string> map = readPortMap();
    // What each mapped path leads to now; empty for a device that is not there.
    std::vector<std::string> present(kComPortCount);
    for (int number = 0; number < kComPortCount; ++number) {
        if (isNetworkSourceName(map[number])) {
            present[number] = map[number];  // always there: never handed to a device
        } else if (!map[number].empty()) {
            present[number] = serialKernelName(map[number]);
        }
    }
    std::vector<int> added;
    for (const SerialDevice& device : listSerialDevices()) {
        // A device counts as known by its path or by its kernel name, so an entry that reaches it
        // through another path does not earn it a second number.
        const bool known = std::any_of(kNumberOrder.begin(), kNumberOrder.end(), [&](int n) {
            return map[n] == device.path || present[n] == device.kernelName;
        });
        if (known) {
            continue;
        }
        auto chosen = std::find_if(kNumberOrder.begin(), kNumberOrder.end(),
                                   [&](int n) { return map[n].empty(); });
        if (chosen == kNumberOrder.end()) {
            // Every number is mapped at this point, so an empty `present` entry means a device
            // that has gone, and its number is taken over.
            chosen = std::find_if(kNumberOrder.begin(), kNumberOrder.end(),
                                  [&](int n) { return present[n].empty(); });
        }
        if (chosen == kNumberOrder.end()) {
            break;
        }
        // Both tables are updated at once, so the next device in this loop cannot be given the
        // same number.
        map[*chosen] = device.path;
        present[*chosen] = device.kernelName;
        added.push_back(*chosen);
    }
    if (added.empty()) {
        return;
    }
    RegistryKey key = nullptr;
    if (!registryCreateKey(kPortMapKeyPath, key)) {
        return;
    }
    // Only the new numbers are written, which leaves the other entries untouched. The size counts
    // the terminator: "/dev/rfcomm0" is stored as 13 bytes.
    for (const int number : added) {
        const std::string& path = map[number];
        registrySetValue(key, valueName(number), RegistryType::String,
                         reinterpret_cast<const uint8_t*>(path.c_str()),
                         static_cast<uint32_t>(path.size() + 1));
    }
    registryCloseKey(key);
}

bool resolvePortName(std::string_view portName, std::string& devicePath) {
    if (portName.starts_with('/') || isNetworkSourceName(portName)) {
        devicePath = portName;
        return true;
    }
    const int number = portNumber(portName);
    if (number < 0) {
        return false;
    }
    updatePortMap();
    // Read again because updatePortMap may just have filled this number. The path of an unplugged
    // device still resolves while its entry stands.
    const std::string mapped = readPortMap()[number];
    if (mapped.empty()) {
        return false;
    }
    devicePath = mapped;
    return true;
}

bool isTypedPortName(std::string_view name) {
    if (name.size() > 1 && name.starts_with('/')) {
        return true;
    }
    NetworkSourceName source;
    std::string error;
    // Only the verdict matters here; the parsed parts and the reason are dropped.
    return parseNetworkSourceName(name, source, error);
}

int rememberPortPath(std::string_view path, int fallback) {
    const std::vector<std::string> map = readPortMap();
    for (const int number : kNumberOrder) {
        if (map[number] == path) {
            return number;
        }
    }
    const auto isFree = [&map](int number) { return map[number].empty(); };
    const auto chosen = std::find_if(kNumberOrder.begin(), kNumberOrder.end(), isFree);
    // With all ten numbers mapped, a fallback of 3 replaces COM3, while 12 gives -1 before
    // anything is written.
    const int number = chosen != kNumberOrder.end() ? *chosen : fallback;
    if (number < 0 || number >= kComPortCount) {
        return -1;
    }
    RegistryKey key = nullptr;
    if (!registryCreateKey(kPortMapKeyPath, key)) {
        return -1;
    }
    const std::string text(path);
    registrySetValue(key, valueName(number), RegistryType::String,
                     reinterpret_cast<const uint8_t*>(text.c_str()),
                     static_cast<uint32_t>(text.size() + 1));
    registryCloseKey(key);
    return number;
}

void listComPorts(std::vector<std::string>& list) {
    updatePortMap();
    const std::vector<std::string> map = readPortMap();
    for (int number = 0; number < kComPortCount; ++number) {
        // A number the list has no room for is skipped, and an unmapped one keeps the caller's
        // text.
        if (static_cast<std::size_t>(number) >= list.size() || map[number].empty()) {
            continue;
        }
        if (isNetworkSourceName(map[number])) {
            list[number] = valueName(number) + ": " + map[number].substr(0, 255);
            continue;
        }
        const std::string node = serialDeviceNode(map[number]);
        if (node.empty()) {
            continue;
        }
        const std::string friendly = serialFriendlyName(serialKernelName(map[number]));
        std::string entry = valueName(number) + ": ";
        entry += friendly.empty() ? node : friendly + " (" + node + ")";
        list[number] = entry;
    }
}
