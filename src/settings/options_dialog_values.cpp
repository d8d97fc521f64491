#include "settings/options_dialog_values.h"

#include "settings/dialog_numbers.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "settings/settings_table.h"

namespace {

uint8_t flagOf(bool ticked) {
    return ticked ? 1 : 0;
}

// The list "Low", "Normal", "High" shows the range of "GraphUpdateSpeed", from 1. A speed
// outside it (the file may hold anything) shows nothing selected.
int32_t graphIndexOf(int32_t graphSpeed) {
    return inSettingRange(settings.GraphUpdateSpeed, graphSpeed) ? graphSpeed - 1 : -1;
}

}  // namespace

OptionsDialogValues optionsDialogValues() {
    OptionsDialogValues values;
    values.dateIndex = settings.DateFormat;
    values.graphIndex = graphIndexOf(settings.GraphUpdateSpeed);
    values.intervalText = dialogNumberText(settings.UpdateInterval);
    values.showSpeedDecimal = isSet(settings.ShowSpeedDecimal);
    values.cycleView = isSet(settings.CycleView);
    values.alwaysMoveGraph = isSet(settings.AlwaysMoveGraph);
    values.invertScreen = isSet(settings.InvertScreen);
    values.saveTopSpeed = isSet(settings.SaveTopSpeed);
    return values;
}

void storeOptionsDialogValues(const OptionsDialogValues& confirmed,
                              const OptionsDialogValues& opened) {
    settings.DateFormat = confirmed.dateIndex;
    settings.GraphUpdateSpeed = confirmed.graphIndex + 1;
    settings.ShowSpeedDecimal = flagOf(confirmed.showSpeedDecimal);
    settings.CycleView = flagOf(confirmed.cycleView);
    settings.AlwaysMoveGraph = flagOf(confirmed.alwaysMoveGraph);
    settings.InvertScreen = flagOf(confirmed.invertScreen);
    settings.SaveTopSpeed = flagOf(confirmed.saveTopSpeed);
    settings.UpdateInterval =
        confirmedDialogNumber(confirmed.intervalText, opened.intervalText, settings.UpdateInterval);
    saveOptionSettings();
}
