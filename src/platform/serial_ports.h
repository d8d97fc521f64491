#pragma once
// The serial devices that exist on this machine, and what sysfs says they are.
//
// Device paths are given as the system names them ("/dev/ttyUSB0",
// "/dev/serial/by-id/usb-u-blox_AG_u-blox_7-if00"); the file system is looked at under a
// root that tests point at a tree of their own.
#include <string>
#include <vector>

// The folder that holds "dev" and "sys". Empty: the system's own "/".
void setDeviceRoot(const std::string& root);

// Where `devicePath` is on disk: below the device root when it names something under
// /dev or /sys, otherwise the path itself.
std::string hostPath(const std::string& devicePath);

struct SerialDevice {
    std::string path;        // the name to remember: the /dev/serial/by-id link when there is one
    std::string kernelName;  // "ttyUSB0"
};

// The serial devices present, in a stable order: the /dev/serial/by-id links by name,
// then ttyUSB, ttyACM, rfcomm and the ttyS ports that have a real UART, each by number.
// A device reached by a by-id link is listed once, under its link.
std::vector<SerialDevice> listSerialDevices();

// The device node that `devicePath` leads to, as the system names it ("/dev/ttyACM0" for
// a by-id link); empty when the path does not exist.
std::string serialDeviceNode(const std::string& devicePath);

// The kernel's name of the tty that `devicePath` leads to ("ttyACM0"); empty when the
// path does not exist.
std::string serialKernelName(const std::string& devicePath);

// What to call the device for a person: the USB product name (or, without one, the
// maker's name), "Bluetooth serial port" for an RFCOMM link, "Serial port" for a UART;
// empty when nothing is known.
std::string serialFriendlyName(const std::string& kernelName);
