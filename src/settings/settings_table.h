#pragma once
// Every stored setting by its value name, with its kind and its field in `settings`.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings.h"

enum class SettingKind { Integer, Flag, Float, String };

struct SettingField {
    std::string_view name;
    SettingKind kind;
    Integer* integer = nullptr;
    Flag* flag = nullptr;
    Float* real = nullptr;
    std::string* text = nullptr;
    std::size_t capacity = 0;  // characters, for texts
};

std::span<const SettingField> settingFields();
const SettingField* findSetting(std::string_view name);

// Sets the setting named `name` from a text ("Units=2" gives name "Units", text "2").
// False, with the reason in `error`, for an unknown name or a text that does not fit the
// setting's kind (a flag takes 0 to 255, counted as set only at 1).
bool assignSetting(std::string_view name, std::string_view text, std::string& error);
