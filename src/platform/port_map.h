#pragma once
// COM port names for the serial devices of this machine, in the way Wine maps them: a
// per-user map in the registry store, subkey Ports, value "COMn" = device path.
//
//   [HKEY_CURRENT_USER\Software\Brenholt\Ondivar\Ports]
//   "COM1"="/dev/serial/by-id/usb-u-blox_AG_-_www.u-blox.com_u-blox_7-if00"
//   "COM2"="/dev/rfcomm0"
//   "COM3"="gpsd://localhost:2947"
//
// Present devices without a number are given a free one and remembered, so a receiver
// keeps its number when it is plugged in again. A person may edit the map by hand.
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view kPortMapKeyPath = "Software\\Brenholt\\Ondivar\\Ports";
constexpr int kComPortCount = 10;  // COM0 to COM9

// The device path mapped to each port number, COM0 first; empty where there is none.
std::vector<std::string> readPortMap();

// Numbers the present serial devices that have none yet, in the order of
// listSerialDevices. Free numbers go first, from COM1 up to COM9 and COM0 last (the
// program's default port is COM1, so the first receiver works without a setting); when
// none is free, a new device takes the number of a device that is no longer there.
// Devices beyond ten get no number.
void updatePortMap();

// The device that `portName` stands for: "COMn:" (or "COMn") through the port map, after
// the present devices have been numbered; a path beginning with "/" and a network source
// ("gpsd://", "tcp://", "udp://") are used as they are. A map entry may name a network
// source too, and keeps its number whatever devices come and go.
// False when no device is known for the name.
bool resolvePortName(std::string_view portName, std::string& devicePath);

// A name typed into the GPS Options dialog's port field that the program opens as it
// stands: a device path ("/dev/ttyUSB3") or a network source with what it needs
// ("gpsd://host[:port]", "tcp://host:port", "udp://[address]:port").
bool isTypedPortName(std::string_view name);

// Gives `path` a number in the port map, so the setting can keep a number as on the
// handheld: the number it has already, else the first free one (COM1 up to COM9, COM0
// last), else `fallback`, whose entry it replaces. -1, with nothing remembered, when no
// number is free and `fallback` is not 0 to 9.
int rememberPortPath(std::string_view path, int fallback);

// The GPS Options dialog fills `list` with "COM0:" to "COM9:" and lets this improve the
// entries of the mapped ports whose device is present: entry n becomes
// "COMn: <friendly name> (<device node>)", or "COMn: <device node>" without a name, or
// "COMn: gpsd://localhost:2947" for a network source.
void listComPorts(std::vector<std::string>& list);
