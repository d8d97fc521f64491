#include "settings/auto_scroll_choices.h"

#include "settings/settings_store.h"
#include "settings/settings_table.h"

int autoScrollIntervalCount() {
    const SettingField* row = settingOf(settings.AutoScrollInterval);
    return static_cast<int>(row->range->highest / kAutoScrollIntervalStep) + 1;
}

int autoScrollIntervalIndex(int32_t interval) {
    const int32_t index = interval / kAutoScrollIntervalStep;
    return index >= 0 && index < autoScrollIntervalCount() ? static_cast<int>(index) : -1;
}

int32_t autoScrollIntervalOf(int index) {
    return index * kAutoScrollIntervalStep;
}

AutoScrollTicks autoScrollTicks(const std::string& array) {
    AutoScrollTicks ticks{};
    for (std::size_t screen = 0; screen < ticks.size() && screen < array.size(); ++screen) {
        ticks[screen] = array[screen] == '1';
    }
    return ticks;
}

std::string autoScrollArrayOf(const AutoScrollTicks& ticks) {
    std::string array;
    for (const bool ticked : ticks) {
        array += ticked ? '1' : '0';
    }
    return array;
}

void confirmAutoScroll(int intervalIndex, const AutoScrollTicks& ticks) {
    settings.AutoScrollInterval = autoScrollIntervalOf(intervalIndex);
    settings.AutoScrollArray = autoScrollArrayOf(ticks);
    applyAutoScrollArray();
    saveAutoScrollSettings();
}
