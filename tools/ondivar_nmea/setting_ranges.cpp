#include "ondivar_nmea/setting_ranges.h"

#include <cstdint>
#include <limits>

#include "settings/settings_table.h"

namespace {

constexpr int64_t kNoUpperLimit = std::numeric_limits<int64_t>::max();

struct SettingRange {
    std::string_view name;
    int64_t lowest;
    int64_t highest;
};

// Lists take an index (or, for the graph speed, index + 1); number fields take digits
// only, so nothing below 0. Flags take 0 or 1 and are not listed here.
constexpr SettingRange kRanges[] = {
    {"UpdateInterval", 0, kNoUpperLimit},
    {"GraphUpdateSpeed", 1, 3},
    {"DateFormat", 0, 2},
    {"SelectedLimit", 0, 5},
    {"SelectedDisplay", 0, 5},
    {"SpeedLimit0", 0, kNoUpperLimit},
    {"SpeedLimit1", 0, kNoUpperLimit},
    {"SpeedLimit2", 0, kNoUpperLimit},
    {"SpeedLimit3", 0, kNoUpperLimit},
    {"SpeedLimit4", 0, kNoUpperLimit},
    {"SpeedLimit5", 0, kNoUpperLimit},
    {"Units", 0, 2},
    {"ElevUnits", 0, 1},
    {"LocDisplay", 0, 4},
    {"MaxSpeed", 0, kNoUpperLimit},
    {"MaxElev", 0, kNoUpperLimit},
    {"ElevOffset", 0, kNoUpperLimit},
    {"MovementTolerance", 0, kNoUpperLimit},
    {"ComPort", 0, 9},
    {"Baud", 0, kNoUpperLimit},
    {"AutoConnect", 0, 1},
    {"OverSoundReplay", 0, kNoUpperLimit},
    {"WarnSoundReplay", 0, kNoUpperLimit},
    {"FixSoundReplay", 0, kNoUpperLimit},
    {"LostFixSoundReplay", 0, kNoUpperLimit},
    {"Warning1SoundReplay", 0, kNoUpperLimit},
    {"Warning2SoundReplay", 0, kNoUpperLimit},
    {"Button", 0, 6},
    {"DetectDistance1", 0, kNoUpperLimit},
    {"DetectDistance2", 0, kNoUpperLimit},
    {"DetectAngle", 0, 95},
    {"AutoScrollInterval", 0, 30},
};

constexpr SettingRange kFlagRange{"", 0, 1};

const SettingRange* rangeOf(const SettingField& field) {
    if (field.kind == SettingKind::Flag) {
        return &kFlagRange;
    }
    for (const SettingRange& range : kRanges) {
        if (range.name == field.name) {
            return &range;
        }
    }
    return nullptr;
}

std::string describe(const SettingRange& range) {
    if (range.highest == kNoUpperLimit) {
        return std::to_string(range.lowest) + " or more";
    }
    if (range.highest == range.lowest + 1) {
        return std::to_string(range.lowest) + " or " + std::to_string(range.highest);
    }
    return std::to_string(range.lowest) + " to " + std::to_string(range.highest);
}

bool inRange(const SettingField& field, const SettingRange& range) {
    switch (field.kind) {
        case SettingKind::Integer:
            return field.integer->load() >= range.lowest && field.integer->load() <= range.highest;
        case SettingKind::Flag:
            return field.flag->load() >= range.lowest && field.flag->load() <= range.highest;
        case SettingKind::Float:
            return field.real->load() >= static_cast<float>(range.lowest);
        case SettingKind::String:
        case SettingKind::Step:
            return true;
    }
    return true;
}

}  // namespace

bool settingInRange(std::string_view name, std::string_view text, std::string& error) {
    const SettingField* field = findSetting(name);
    const SettingRange* range = field == nullptr ? nullptr : rangeOf(*field);
    if (range == nullptr || inRange(*field, *range)) {
        return true;
    }
    error =
        std::string(name) + " takes " + describe(*range) + ", not \"" + std::string(text) + "\"";
    return false;
}
