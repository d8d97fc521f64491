#include "settings/logging_dialog_values.h"

#include "settings/settings.h"
#include "settings/settings_store.h"

namespace {

std::array<Flag*, kLogColumnCount> logColumnFlags() {
    return {&settings.Position_DEC, &settings.Position_DMM,  &settings.Position_OSGB,
            &settings.Elevation,    &settings.SpeedCurrent,  &settings.SpeedAverage,
            &settings.DistanceTrip, &settings.DistanceTotal, &settings.Satellites,
            &settings.HDOP,         &settings.LOC,           &settings.GridLocator};
}

}  // namespace

LogColumnBoxes logColumnBoxes() {
    LogColumnBoxes boxes{};
    const auto flags = logColumnFlags();
    for (int i = 0; i < kLogColumnCount; ++i) {
        boxes[i] = isSet(*flags[i]);
    }
    return boxes;
}

void storeLogColumnBoxes(const LogColumnBoxes& boxes) {
    const auto flags = logColumnFlags();
    for (int i = 0; i < kLogColumnCount; ++i) {
        *flags[i] = boxes[i] ? 1 : 0;
    }
    saveLogColumnSettings();
}
