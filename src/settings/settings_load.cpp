#include <optional>
#include <string>

#include "logging/log_format.h"
#include "nav/text_format.h"
#include "nav/trip.h"
#include "nav/units.h"
#include "platform/platform_version.h"
#include "platform/registry.h"
#include "platform/user_paths.h"
#include "settings/registry_values.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

namespace {

constexpr AtLoad kWrite = AtLoad::Write;
constexpr AtLoad kKeep = AtLoad::KeepInMemory;

std::string bundledSound(std::string_view handheldPath) {
    return resolveStoredPath(handheldPath);
}

// Three sounds changed their defaults with platform version 6.
std::string versionedSound(std::string_view fromVersion6, std::string_view before) {
    return bundledSound(osMajorVersionAtLeast(6) ? fromVersion6 : before);
}

}  // namespace

void loadGeneralSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        loadInteger(key, "UpdateInterval", settings.UpdateInterval, 1, kWrite);
        loadInteger(key, "GraphUpdateSpeed", settings.GraphUpdateSpeed, 2, kWrite);
        loadInteger(key, "DateFormat", settings.DateFormat, 0, kWrite);
        loadFlag(key, "Log", settings.Log, 0, kWrite);
        loadFlag(key, "ShowSpeedDecimal", settings.ShowSpeedDecimal, 0, kWrite);
        loadFlag(key, "CycleView", settings.CycleView, 0, kWrite);
        loadFlag(key, "InvertScreen", settings.InvertScreen, 0, kWrite);
        loadFlag(key, "AlwaysMoveGraph", settings.AlwaysMoveGraph, 1, kWrite);
        loadFlag(key, "SaveTopSpeed", settings.SaveTopSpeed, 0, kWrite);
        const bool logNamePresent =
            loadText(key, "LogName", settings.LogName, std::nullopt, kPathCapacity);
        const bool kmlFilePresent =
            loadText(key, "KMLFileName", settings.KMLFileName, std::nullopt, kPathCapacity);
        loadText(key, "KMLName", settings.KMLName, "Ondivar", kPathCapacity);
        loadText(key, "KMLDescription", settings.KMLDescription, "KML saved from Ondivar",
                 kPathCapacity);
        if (logNamePresent) {
            settings.logFileChosen = 1;
            settings.LogFormat = classifyLogFormat(settings.LogName);
        }
        settings.kmlFileChosen = kmlFilePresent ? 1 : 0;
    });
}

void loadRunState() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        loadInteger(key, "SelectedLimit", settings.SelectedLimit, 0, kKeep);
        loadInteger(key, "SelectedDisplay", settings.SelectedDisplay, 5, kKeep);
        // Every start counts, whether or not it logs: this run's session number.
        loadInteger(key, "LogSession", settings.LogSession, 0, kKeep);
        settings.LogSession = settings.LogSession + 1;

        PersistedCounters stored;
        Integer distTotal{0};
        loadInteger(key, "DistTotal", distTotal, 0, kWrite);
        stored.distTotal = distTotal.load();
        if (isSet(settings.SaveTopSpeed)) {
            stored.speedTop = readStoredInteger(key, "SpeedTop");
        }
        stored.distTrip = readStoredInteger(key, "DistTrip");
        stored.timeTrip = readStoredInteger(key, "TimeTrip");
        restoreCounters(stored, isSet(settings.SaveTopSpeed));

        loadInteger(key, "NightMode", settings.NightMode, 0, kWrite);
        loadFlag(key, "Mute", settings.Mute, 0, kWrite);
    });
}

void loadUnitSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        loadInteger(key, "SpeedLimit0", settings.SpeedLimit0, 40, kWrite);
        loadInteger(key, "SpeedLimit1", settings.SpeedLimit1, 50, kWrite);
        loadInteger(key, "SpeedLimit2", settings.SpeedLimit2, 60, kWrite);
        loadInteger(key, "SpeedLimit3", settings.SpeedLimit3, 70, kWrite);
        loadInteger(key, "SpeedLimit4", settings.SpeedLimit4, 80, kWrite);
        loadInteger(key, "SpeedLimit5", settings.SpeedLimit5, 100, kWrite);
        loadInteger(key, "Units", settings.Units, 1, kWrite);
        loadInteger(key, "ElevUnits", settings.ElevUnits, 0, kWrite);
        refreshUnitLabels();
        loadInteger(key, "LocDisplay", settings.LocDisplay, 0, kWrite);
        loadInteger(key, "MaxSpeed", settings.MaxSpeed, 120, kWrite);
        loadInteger(key, "MaxElev", settings.MaxElev, 500, kWrite);
        loadInteger(key, "ElevOffset", settings.ElevOffset, 0, kWrite);
        loadInteger(key, "MovementTolerance", settings.MovementTolerance, 3, kWrite);
    });
}

void loadGpsSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        loadInteger(key, "ComPort", settings.ComPort, 1, kWrite);
        buildPortName();
        loadInteger(key, "Baud", settings.Baud, 4800, kWrite);
        loadInteger(key, "AutoConnect", settings.AutoConnect, 0, kWrite);
        loadFlag(key, "EnableDTR", settings.EnableDTR, 0, kWrite);
        loadFlag(key, "EnableBluetooth", settings.EnableBluetooth, 0, kWrite);
    });
}

void loadSoundSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        loadInteger(key, "OverSoundReplay", settings.OverSoundReplay, 5, kKeep);
        loadInteger(key, "WarnSoundReplay", settings.WarnSoundReplay, 1, kKeep);
        loadInteger(key, "FixSoundReplay", settings.FixSoundReplay, 1, kKeep);
        loadInteger(key, "LostFixSoundReplay", settings.LostFixSoundReplay, 1, kKeep);
        loadInteger(key, "Warning1SoundReplay", settings.Warning1SoundReplay, 1, kKeep);
        loadInteger(key, "Warning2SoundReplay", settings.Warning2SoundReplay, 1, kKeep);
        loadText(key, "SoundOver", settings.SoundOver,
                 versionedSound("\\Windows\\Alarm5.wav", "\\Windows\\Alarm1.wav"), kPathCapacity);
        loadText(key, "SoundWarn", settings.SoundWarn, bundledSound("\\Windows\\Alarm2.wav"),
                 kPathCapacity);
        loadText(key, "SoundFix", settings.SoundFix, bundledSound("\\Windows\\infbeg.wav"),
                 kPathCapacity);
        loadText(key, "SoundLostFix", settings.SoundLostFix, bundledSound("\\Windows\\infend.wav"),
                 kPathCapacity);
        loadText(key, "WarningSound1", settings.WarningSound1,
                 versionedSound("\\Windows\\Voicbeep.wav", "\\Windows\\Alarm3.wav"), kPathCapacity);
        loadText(key, "WarningSound2", settings.WarningSound2,
                 versionedSound("\\Windows\\Alarm5.wav", "\\Windows\\Alarm4.wav"), kPathCapacity);
    });
}

void loadLogColumnSettings() {
    withSettingsKey(kLogColumnsKeyPath, [](RegistryKey key) {
        loadFlag(key, "Position_DEC", settings.Position_DEC, 0, kWrite);
        loadFlag(key, "Position_DMM", settings.Position_DMM, 0, kWrite);
        loadFlag(key, "Position_OSGB", settings.Position_OSGB, 0, kWrite);
        loadFlag(key, "Elevation", settings.Elevation, 0, kWrite);
        loadFlag(key, "SpeedCurrent", settings.SpeedCurrent, 0, kWrite);
        loadFlag(key, "SpeedAverage", settings.SpeedAverage, 0, kWrite);
        loadFlag(key, "DistanceTrip", settings.DistanceTrip, 0, kWrite);
        loadFlag(key, "DistanceTotal", settings.DistanceTotal, 0, kWrite);
        loadFlag(key, "Satellites", settings.Satellites, 0, kWrite);
        loadFlag(key, "HDOP", settings.HDOP, 0, kWrite);
        loadFlag(key, "LOC", settings.LOC, 0, kWrite);
        loadFlag(key, "GridLocator", settings.GridLocator, 0, kWrite);
    });
}

void loadButtonSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        loadInteger(key, "Button", settings.Button, 0, kWrite);
        loadFlag(key, "RemapButton1", settings.RemapButton1, 0, kWrite);
        loadFlag(key, "AutoHideMenubar", settings.AutoHideMenubar, 1, kWrite);
    });
}

void loadCameraSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        // These two were always read with room for one byte: a four-byte DWORD counts
        // as missing.
        loadFlag(key, "UsePOISpeed", settings.UsePOISpeed, 1, kKeep, 1);
        loadFlag(key, "UsePOISpeedTemp", settings.UsePOISpeedTemp, 0, kKeep, 1);
        loadFloat(key, "DetectDistance1", settings.DetectDistance1, 500.0F, kKeep);
        loadFloat(key, "DetectDistance2", settings.DetectDistance2, 200.0F, kKeep);
        loadInteger(key, "DetectAngle", settings.DetectAngle, 60, kKeep);
        loadText(key, "POIDatabase", settings.POIDatabase,
                 documentsFolder() + "/pocketgps_uk_sc.csv", kPathCapacity);
    });
}

void loadAutoScrollSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        loadInteger(key, "AutoScrollInterval", settings.AutoScrollInterval, 0, kKeep);
        loadText(key, "AutoScrollArray", settings.AutoScrollArray, "111111",
                 kAutoScrollArrayCapacity);
        applyAutoScrollArray();
    });
}

void loadAllSettings() {
    loadGeneralSettings();
    loadRunState();
    loadUnitSettings();
    loadGpsSettings();
    loadSoundSettings();
    loadLogColumnSettings();
    loadButtonSettings();
    loadCameraSettings();
    loadAutoScrollSettings();
}

void buildPortName() {
    settings.portName = "COM";
    appendInt(settings.portName, settings.ComPort);
    settings.portName += ":";
}

void applyAutoScrollArray() {
    const std::string& array = settings.AutoScrollArray;
    for (std::size_t i = 0; i < array.size() && i < kScreenCount; ++i) {
        settings.autoScrollScreens[i] = array[i] == '1' ? 1 : 0;
    }
}
