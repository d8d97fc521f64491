#include "settings/units_dialog_values.h"

#include "nav/units.h"
#include "settings/dialog_numbers.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

namespace {

std::array<Integer*, kSpeedLimitCount> speedLimits() {
    return {&settings.SpeedLimit0, &settings.SpeedLimit1, &settings.SpeedLimit2,
            &settings.SpeedLimit3, &settings.SpeedLimit4, &settings.SpeedLimit5};
}

void storeNumber(Integer& setting, const std::string& text, const std::string& shown) {
    setting = confirmedDialogNumber(text, shown, setting);
}

}  // namespace

UnitsDialogValues unitsDialogValues() {
    UnitsDialogValues values;
    const auto limits = speedLimits();
    for (int i = 0; i < kSpeedLimitCount; ++i) {
        values.limitTexts[i] = dialogNumberText(*limits[i]);
    }
    values.unitsIndex = settings.Units;
    values.elevUnitsIndex = settings.ElevUnits;
    values.locDisplayIndex = settings.LocDisplay;
    values.maxElevText = dialogNumberText(settings.MaxElev);
    values.elevOffsetText = dialogNumberText(settings.ElevOffset);
    values.maxSpeedText = dialogNumberText(settings.MaxSpeed);
    values.movementToleranceText = dialogNumberText(settings.MovementTolerance);
    return values;
}

void storeUnitsDialogValues(const UnitsDialogValues& confirmed, const UnitsDialogValues& opened) {
    const auto limits = speedLimits();
    for (int i = 0; i < kSpeedLimitCount; ++i) {
        storeNumber(*limits[i], confirmed.limitTexts[i], opened.limitTexts[i]);
    }
    settings.Units = confirmed.unitsIndex;
    settings.ElevUnits = confirmed.elevUnitsIndex;
    // The speed, distance and elevation labels follow the new units at the next paint.
    refreshUnitLabels(unitSystem(), elevationUnit());
    settings.LocDisplay = confirmed.locDisplayIndex;
    storeNumber(settings.MaxSpeed, confirmed.maxSpeedText, opened.maxSpeedText);
    storeNumber(settings.MaxElev, confirmed.maxElevText, opened.maxElevText);
    storeNumber(settings.ElevOffset, confirmed.elevOffsetText, opened.elevOffsetText);
    storeNumber(settings.MovementTolerance, confirmed.movementToleranceText,
                opened.movementToleranceText);
    saveUnitSettings();
}
