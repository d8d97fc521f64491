#include "gps/link.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "gps/fix_state.h"
#include "gps/reader.h"
#include "platform/bluetooth_radio.h"
#include "platform/message_box.h"
#include "platform/pause.h"
#include "platform/port_map.h"
#include "platform/posix_serial_port.h"
#include "platform/shell.h"
#include "settings/settings.h"

bool bluetoothSwitchedOn = false;

namespace {

// A Bluetooth serial port appears only some time after the radio came on.
constexpr int kBluetoothOpenRetries = 5;
constexpr int32_t kBluetoothOpenRetryPauseMs = 500;

constexpr const char* kOpenFailedText = "Could not open port!\n\nPort may already be open";
constexpr const char* kConfigureFailedText = "Could not configure port!";
constexpr const char* kTimeoutsFailedText = "Could not set port timeouts!";

std::unique_ptr<PosixSerialPort> linkPort;

struct Worker {
    std::atomic<bool>& running;
    int (*body)();
    std::thread thread;
};

// The threads that run while connected, started in this order. The sound player and,
// when the camera database was loaded at start-up, the camera watch join this table after
// the reader.
Worker workers[] = {
    {nmeaReaderRunning, nmeaReader, {}},
};

void startWorkers() {
    gpsPort = linkPort.get();
    for (Worker& worker : workers) {
        worker.running = true;
        worker.thread = std::thread(worker.body);
    }
}

// All flags first, so the workers wind down side by side rather than one after another.
void stopWorkers() {
    for (Worker& worker : workers) {
        worker.running = false;
    }
    for (Worker& worker : workers) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
    gpsPort = nullptr;
}

std::unique_ptr<PosixSerialPort> openNamedPort() {
    std::string path;
    std::string error;
    if (!resolvePortName(settings.portName, path)) {
        return nullptr;
    }
    return openSerialLine(path, error);
}

}  // namespace

bool openPort() {
    if (linkPort) {
        stopWorkers();
        linkPort.reset();
        return false;
    }
    linkPort = openNamedPort();
    for (int retry = 0; !linkPort && bluetoothSwitchedOn && retry < kBluetoothOpenRetries;
         ++retry) {
        pauseMilliseconds(kBluetoothOpenRetryPauseMs);
        linkPort = openNamedPort();
    }
    return linkPort != nullptr;
}

bool configurePort(int32_t bitsPerSecond) {
    std::string error;
    return linkPort &&
           configureSerialLine(*linkPort, bitsPerSecond, isSet(settings.EnableDTR), error);
}

bool setPortTimeouts() {
    std::string error;
    return linkPort && setSerialLineTimeouts(*linkPort, error);
}

bool openLink() {
    if (isSet(settings.EnableBluetooth)) {
        bluetoothSwitchedOn = bluetoothRadioOn();
    }
    const char* failure = nullptr;
    if (!openPort()) {
        failure = kOpenFailedText;
    } else if (!configurePort(settings.Baud)) {
        failure = kConfigureFailedText;
    } else if (!setPortTimeouts()) {
        failure = kTimeoutsFailedText;
    }
    if (failure != nullptr) {
        linkPort.reset();
        showMessageBox(failure, MessageIcon::Error, MessageButtons::Ok);
        if (bluetoothSwitchedOn) {
            bluetoothRadioOff();
        }
        return false;
    }
    startWorkers();
    fixState.connected = true;
    return true;
}

bool closeLink() {
    if (!fixState.connected) {
        return false;
    }
    // The workers are gone before the port closes, so none ever reads a closed port.
    stopWorkers();
    fixState.connected = false;
    resetFixStateOnDisconnect();
    // Closing discards what is still pending in either direction.
    linkPort.reset();
    if (bluetoothSwitchedOn) {
        bluetoothRadioOff();
    }
    return true;
}

void toggleLink(Shell& shell) {
    if (fixState.connected) {
        shell.stopTimer();
        if (closeLink()) {
            shell.repaint();
            shell.showMenuBar();
        }
        return;
    }
    shell.ensureLogFile();
    fixState.noDataCount = 0;
    if (!openLink()) {
        fixState.connected = false;
        return;
    }
    fixState.connected = true;
    shell.bringToFront();
    shell.startTimer();
}
