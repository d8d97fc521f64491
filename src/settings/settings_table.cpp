#include "settings/settings_table.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "nav/text_format.h"

namespace {

SettingField integerField(std::string_view name, Integer& field) {
    return {name, SettingKind::Integer, &field};
}
SettingField flagField(std::string_view name, Flag& field) {
    return {name, SettingKind::Flag, nullptr, &field};
}
SettingField floatField(std::string_view name, Float& field) {
    return {name, SettingKind::Float, nullptr, nullptr, &field};
}
SettingField textField(std::string_view name, std::string& field,
                       std::size_t capacity = kPathCapacity) {
    return {name, SettingKind::String, nullptr, nullptr, nullptr, &field, capacity};
}

const auto& table() {
    Settings& s = settings;
    static const std::array fields{
        integerField("UpdateInterval", s.UpdateInterval),
        integerField("GraphUpdateSpeed", s.GraphUpdateSpeed),
        integerField("DateFormat", s.DateFormat),
        flagField("Log", s.Log),
        flagField("ShowSpeedDecimal", s.ShowSpeedDecimal),
        flagField("CycleView", s.CycleView),
        flagField("InvertScreen", s.InvertScreen),
        flagField("AlwaysMoveGraph", s.AlwaysMoveGraph),
        flagField("SaveTopSpeed", s.SaveTopSpeed),
        textField("LogName", s.LogName),
        textField("KMLFileName", s.KMLFileName),
        textField("KMLName", s.KMLName),
        textField("KMLDescription", s.KMLDescription),
        integerField("SelectedLimit", s.SelectedLimit),
        integerField("SelectedDisplay", s.SelectedDisplay),
        integerField("LogSession", s.LogSession),
        integerField("NightMode", s.NightMode),
        flagField("Mute", s.Mute),
        integerField("SpeedLimit0", s.SpeedLimit0),
        integerField("SpeedLimit1", s.SpeedLimit1),
        integerField("SpeedLimit2", s.SpeedLimit2),
        integerField("SpeedLimit3", s.SpeedLimit3),
        integerField("SpeedLimit4", s.SpeedLimit4),
        integerField("SpeedLimit5", s.SpeedLimit5),
        integerField("Units", s.Units),
        integerField("ElevUnits", s.ElevUnits),
        integerField("LocDisplay", s.LocDisplay),
        integerField("MaxSpeed", s.MaxSpeed),
        integerField("MaxElev", s.MaxElev),
        integerField("ElevOffset", s.ElevOffset),
        integerField("MovementTolerance", s.MovementTolerance),
        integerField("ComPort", s.ComPort),
        integerField("Baud", s.Baud),
        integerField("AutoConnect", s.AutoConnect),
        flagField("EnableDTR", s.EnableDTR),
        flagField("EnableBluetooth", s.EnableBluetooth),
        integerField("OverSoundReplay", s.OverSoundReplay),
        integerField("WarnSoundReplay", s.WarnSoundReplay),
        integerField("FixSoundReplay", s.FixSoundReplay),
        integerField("LostFixSoundReplay", s.LostFixSoundReplay),
        integerField("Warning1SoundReplay", s.Warning1SoundReplay),
        integerField("Warning2SoundReplay", s.Warning2SoundReplay),
        textField("SoundOver", s.SoundOver),
        textField("SoundWarn", s.SoundWarn),
        textField("SoundFix", s.SoundFix),
        textField("SoundLostFix", s.SoundLostFix),
        textField("WarningSound1", s.WarningSound1),
        textField("WarningSound2", s.WarningSound2),
        flagField("Position_DEC", s.Position_DEC),
        flagField("Position_DMM", s.Position_DMM),
        flagField("Position_OSGB", s.Position_OSGB),
        flagField("Elevation", s.Elevation),
        flagField("SpeedCurrent", s.SpeedCurrent),
        flagField("SpeedAverage", s.SpeedAverage),
        flagField("DistanceTrip", s.DistanceTrip),
        flagField("DistanceTotal", s.DistanceTotal),
        flagField("Satellites", s.Satellites),
        flagField("HDOP", s.HDOP),
        flagField("LOC", s.LOC),
        flagField("GridLocator", s.GridLocator),
        integerField("Button", s.Button),
        flagField("RemapButton1", s.RemapButton1),
        flagField("AutoHideMenubar", s.AutoHideMenubar),
        flagField("UsePOISpeed", s.UsePOISpeed),
        flagField("UsePOISpeedTemp", s.UsePOISpeedTemp),
        floatField("DetectDistance1", s.DetectDistance1),
        floatField("DetectDistance2", s.DetectDistance2),
        integerField("DetectAngle", s.DetectAngle),
        textField("POIDatabase", s.POIDatabase),
        integerField("AutoScrollInterval", s.AutoScrollInterval),
        textField("AutoScrollArray", s.AutoScrollArray, kAutoScrollArrayCapacity),
    };
    return fields;
}

template <typename Number>
bool parseWhole(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == end;
}

bool parseReal(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == end && std::isfinite(value);
}

}  // namespace

std::span<const SettingField> settingFields() {
    return table();
}

const SettingField* findSetting(std::string_view name) {
    for (const SettingField& field : table()) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

bool assignSetting(std::string_view name, std::string_view text, std::string& error) {
    const SettingField* field = findSetting(name);
    if (field == nullptr) {
        error = "unknown setting \"" + std::string(name) + "\"";
        return false;
    }
    const std::string quoted = "\"" + std::string(text) + "\"";
    switch (field->kind) {
        case SettingKind::Integer: {
            int32_t value = 0;
            if (!parseWhole(text, value)) {
                error = std::string(name) + " takes a whole number, not " + quoted;
                return false;
            }
            *field->integer = value;
            return true;
        }
        case SettingKind::Flag: {
            uint8_t value = 0;
            if (!parseWhole(text, value)) {
                error = std::string(name) + " takes 0 or 1, not " + quoted;
                return false;
            }
            *field->flag = value;
            return true;
        }
        case SettingKind::Float: {
            float value = 0.0F;
            if (!parseReal(text, value)) {
                error = std::string(name) + " takes a number, not " + quoted;
                return false;
            }
            *field->real = value;
            return true;
        }
        case SettingKind::String:
            assignCut(*field->text, text, field->capacity);
            return true;
    }
    return false;
}
