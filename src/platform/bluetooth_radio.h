#pragma once
// The Bluetooth radio switched on and off through rfkill: a soft block of every radio of
// the Bluetooth type, written to /dev/rfkill (open to root and, through the usual uaccess
// rule, to the user at the seat). Without /dev/rfkill or a Bluetooth radio both
// operations return false at once.
#include <string>

// The folder that holds "dev/rfkill" and "sys/class/rfkill". Empty: the system's own "/".
void setBluetoothRadioRoot(const std::string& root);

// Lifts the soft block of the Bluetooth radios. True when the change was accepted; false
// without a change when every Bluetooth radio is held off by its hardware switch. The serial link
// of a receiver appears some time later; the caller retries its opening.
bool bluetoothRadioOn();

// Soft-blocks the Bluetooth radios. True when the change was accepted.
bool bluetoothRadioOff();
