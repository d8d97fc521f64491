#include "settings/gps_dialog_values.h"

#include "platform/port_map.h"
#include "settings/dialog_numbers.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

GpsDialogValues gpsDialogValues() {
    GpsDialogValues values;
    values.portIndex = settings.ComPort;
    values.baudText = dialogNumberText(settings.Baud);
    values.autoConnect = settings.AutoConnect == 1;
    values.enableDtr = isSet(settings.EnableDTR);
    values.enableBluetooth = isSet(settings.EnableBluetooth);
    return values;
}

int32_t confirmedPortIndex(std::string_view fieldText, const std::vector<std::string>& entries,
                           int32_t selectedIndex) {
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (!fieldText.empty() && entries[index] == fieldText) {
            return static_cast<int32_t>(index);
        }
    }
    if (isTypedPortName(fieldText)) {
        return rememberPortPath(fieldText, selectedIndex);
    }
    return -1;
}

void storeGpsDialogValues(const GpsDialogValues& confirmed, const GpsDialogValues& opened) {
    settings.ComPort = confirmed.portIndex;
    buildPortName();
    settings.Baud = confirmedDialogNumber(confirmed.baudText, opened.baudText, settings.Baud);
    settings.AutoConnect = confirmed.autoConnect ? 1 : 0;
    settings.EnableDTR = confirmed.enableDtr ? 1 : 0;
    settings.EnableBluetooth = confirmed.enableBluetooth ? 1 : 0;
    saveGpsSettings();
}
