#include "platform/bluetooth_radio.h"

#include <fcntl.h>
#include <linux/rfkill.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;

namespace {

std::mutex radioRootMutex;
std::string radioRoot;

std::string currentRadioRoot() {
    std::lock_guard lock(radioRootMutex);
    return radioRoot;
}

// The first word of a sysfs attribute; empty when it is missing.
std::string readSysfsWord(const fs::path& path) {
    std::ifstream in(path);
    std::string word;
    in >> word;
    return word;
}

struct Radios {
    bool any = false;
    bool allHardBlocked = true;
};

Radios bluetoothRadios() {
    Radios radios;
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator(currentRadioRoot() + "/sys/class/rfkill", error)) {
        if (readSysfsWord(entry.path() / "type") != "bluetooth") {
            continue;
        }
        radios.any = true;
        if (readSysfsWord(entry.path() / "hard") != "1") {
            radios.allHardBlocked = false;
        }
    }
    return radios;
}

// One request for every radio of the Bluetooth type, in the event layout that every
// kernel since rfkill began accepts.
bool setSoftBlock(bool blocked) {
    const int device = open((currentRadioRoot() + "/dev/rfkill").c_str(), O_WRONLY | O_CLOEXEC);
    if (device < 0) {
        return false;
    }
    rfkill_event event{};
    event.type = RFKILL_TYPE_BLUETOOTH;
    event.op = RFKILL_OP_CHANGE_ALL;
    event.soft = blocked ? 1 : 0;
    const bool written = write(device, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
    close(device);
    return written;
}

}  // namespace

void setBluetoothRadioRoot(const std::string& newRoot) {
    std::lock_guard lock(radioRootMutex);
    radioRoot = newRoot;
    while (!radioRoot.empty() && radioRoot.back() == '/') {
        radioRoot.pop_back();
    }
}

bool bluetoothRadioOn() {
    // A radio held off by its switch stays off; lifting the soft block behind it would
    // leave it to come on later without anyone switching it off again.
    const Radios radios = bluetoothRadios();
    if (!radios.any || radios.allHardBlocked) {
        return false;
    }
    return setSoftBlock(false);
}

bool bluetoothRadioOff() {
    if (!bluetoothRadios().any) {
        return false;
    }
    return setSoftBlock(true);
}
