#pragma once
// What the GPS Options dialog shows and stores: the port number, the bit rate and the
// three switches of the link.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GpsDialogValues {
    int32_t portIndex = -1;  // the chosen entry of the port list, -1 for none
    std::string baudText;    // the rate field, any rate and not only those of the list
    bool autoConnect = false;
    bool enableDtr = false;
    bool enableBluetooth = false;
};

// The values the dialog opens with.
GpsDialogValues gpsDialogValues();

// The port number that the port field gives: the entry whose text it shows; a device path
// or a network source typed in its place, remembered in the port map (see
// rememberPortPath, with the entry selected before the typing as the fallback); -1 for
// anything else, as for a list with nothing selected.
int32_t confirmedPortIndex(std::string_view fieldText, const std::vector<std::string>& entries,
                           int32_t selectedIndex);

// Stores what the confirmed dialog shows ("ComPort", the port name, "Baud",
// "AutoConnect", "EnableDTR", "EnableBluetooth", in that order) and saves the group;
// `opened` is what it showed on opening, so a rate left as shown keeps its setting.
void storeGpsDialogValues(const GpsDialogValues& confirmed, const GpsDialogValues& opened);
