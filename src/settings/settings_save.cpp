// The save operations: each writes the rows of the settings table that name it, in the
// order their positions give, skipping a conditional value whose condition fails.
#include <algorithm>
#include <vector>

#include "nav/trip.h"
#include "platform/registry.h"
#include "settings/registry_values.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "settings/settings_table.h"

namespace {

// Log columns live in their own subkey, so their save opens that path; the other saves open the
// main key. The load side makes the same split by group.
std::string_view keyPathOf(SaveOp op) {
    return op == SaveOp::LogColumns ? kLogColumnsKeyPath : kSettingsKeyPath;
}

// The pointers refer to rows of the static table, so they stay valid after the call.
std::vector<const SettingField*> rowsInSaveOrder(SaveOp op) {
    std::vector<const SettingField*> rows;
    for (const SettingField& row : settingsTable()) {
        if (row.saved.op == op) {
            rows.push_back(&row);
        }
    }
    // Save order is not table order: "Log" is loaded in the first group but has position 8 in the
    // run state save, after "Mute" at 7. This sort does not keep equal keys in order, so positions
    // must differ within one save.
    std::ranges::sort(rows, {}, [](const SettingField* row) { return row->saved.position; });
    return rows;
}

// True only for the run state save, whose two steps write counters. The other saves therefore
// never take the trip lock.
bool savesTripCounters(const std::vector<const SettingField*>& rows) {
    return std::ranges::any_of(rows, [](const SettingField* row) {
        return row->kind == SettingKind::Step && row->step.save != nullptr;
    });
}

void saveRow(RegistryKey key, const SettingField& row, const PersistedCounters& counters) {
    // A failed condition writes nothing and deletes nothing, so a name stored earlier stays in the
    // registry.
    if (row.savedWhen != nullptr && !row.savedWhen()) {
        return;
    }
    switch (row.kind) {
        case SettingKind::Integer:
            saveInteger(key, row.name, *row.integer);
            break;
        case SettingKind::Flag:
            saveFlag(key, row.name, *row.flag);
            break;
        case SettingKind::Float:
            saveFloat(key, row.name, *row.real);
            break;
        case SettingKind::String:
            saveText(key, row.name, settingText(row));
            break;
        case SettingKind::Step:
            if (row.step.save != nullptr) {
                row.step.save(key, counters);
            }
            break;
    }
}

void saveOp(SaveOp op) {
    const std::vector<const SettingField*> rows = rowsInSaveOrder(op);
    // The counters are taken before the key is opened: persistCounters takes the trip
    // lock, which is never held while the registry file is locked.
    const PersistedCounters counters =
        savesTripCounters(rows) ? persistCounters() : PersistedCounters{};
    withSettingsKey(keyPathOf(op), [&rows, &counters](RegistryKey key) {
        for (const SettingField* row : rows) {
            saveRow(key, *row, counters);
        }
    });
}

}  // namespace

void saveOptionSettings() {
    saveOp(SaveOp::Options);
}

void saveAutoScrollSettings() {
    saveOp(SaveOp::AutoScroll);
}

void saveSoundSettings() {
    saveOp(SaveOp::Sounds);
}

void saveGpsSettings() {
    saveOp(SaveOp::Gps);
}

void saveButtonSettings() {
    saveOp(SaveOp::Button);
}

void saveLogColumnSettings() {
    saveOp(SaveOp::LogColumns);
}

void saveUnitSettings() {
    saveOp(SaveOp::Units);
}

void saveCameraSettings() {
    saveOp(SaveOp::Camera);
}

// Also writes "Log", "SaveTopSpeed" and the log and KML names, which the general group loads.
void saveRunState() {
    saveOp(SaveOp::RunState);
}

void saveCameraCacheSettings() {
    saveOp(SaveOp::CameraCache);
}
