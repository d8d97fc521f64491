#include "nav/trip.h"
#include "platform/registry.h"
#include "settings/registry_values.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

namespace {}  // namespace

void saveOptionSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        saveFlag(key, "ShowSpeedDecimal", settings.ShowSpeedDecimal);
        saveFlag(key, "CycleView", settings.CycleView);
        saveFlag(key, "AlwaysMoveGraph", settings.AlwaysMoveGraph);
        saveFlag(key, "InvertScreen", settings.InvertScreen);
        saveInteger(key, "GraphUpdateSpeed", settings.GraphUpdateSpeed);
        saveInteger(key, "UpdateInterval", settings.UpdateInterval);
        saveInteger(key, "DateFormat", settings.DateFormat);
    });
}

void saveAutoScrollSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        saveInteger(key, "AutoScrollInterval", settings.AutoScrollInterval);
        saveText(key, "AutoScrollArray", settings.AutoScrollArray);
    });
}

void saveSoundSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        saveInteger(key, "OverSoundReplay", settings.OverSoundReplay);
        saveInteger(key, "WarnSoundReplay", settings.WarnSoundReplay);
        saveInteger(key, "FixSoundReplay", settings.FixSoundReplay);
        saveInteger(key, "LostFixSoundReplay", settings.LostFixSoundReplay);
        saveInteger(key, "Warning1SoundReplay", settings.Warning1SoundReplay);
        saveInteger(key, "Warning2SoundReplay", settings.Warning2SoundReplay);
        saveText(key, "SoundOver", settings.SoundOver);
        saveText(key, "SoundWarn", settings.SoundWarn);
        saveText(key, "SoundFix", settings.SoundFix);
        saveText(key, "SoundLostFix", settings.SoundLostFix);
        saveText(key, "WarningSound1", settings.WarningSound1);
        saveText(key, "WarningSound2", settings.WarningSound2);
    });
}

void saveGpsSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        saveInteger(key, "ComPort", settings.ComPort);
        saveInteger(key, "Baud", settings.Baud);
        saveInteger(key, "AutoConnect", settings.AutoConnect);
        saveFlag(key, "EnableDTR", settings.EnableDTR);
        saveFlag(key, "EnableBluetooth", settings.EnableBluetooth);
    });
}

void saveButtonSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        saveInteger(key, "Button", settings.Button);
        saveFlag(key, "RemapButton1", settings.RemapButton1);
        saveFlag(key, "AutoHideMenubar", settings.AutoHideMenubar);
    });
}

void saveLogColumnSettings() {
    withSettingsKey(kLogColumnsKeyPath, [](RegistryKey key) {
        saveFlag(key, "Position_DEC", settings.Position_DEC);
        saveFlag(key, "Position_DMM", settings.Position_DMM);
        saveFlag(key, "Position_OSGB", settings.Position_OSGB);
        saveFlag(key, "Elevation", settings.Elevation);
        saveFlag(key, "SpeedCurrent", settings.SpeedCurrent);
        saveFlag(key, "SpeedAverage", settings.SpeedAverage);
        saveFlag(key, "DistanceTrip", settings.DistanceTrip);
        saveFlag(key, "DistanceTotal", settings.DistanceTotal);
        saveFlag(key, "Satellites", settings.Satellites);
        saveFlag(key, "HDOP", settings.HDOP);
        saveFlag(key, "LOC", settings.LOC);
        saveFlag(key, "GridLocator", settings.GridLocator);
    });
}

void saveUnitSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        saveInteger(key, "SpeedLimit0", settings.SpeedLimit0);
        saveInteger(key, "SpeedLimit1", settings.SpeedLimit1);
        saveInteger(key, "SpeedLimit2", settings.SpeedLimit2);
        saveInteger(key, "SpeedLimit3", settings.SpeedLimit3);
        saveInteger(key, "SpeedLimit4", settings.SpeedLimit4);
        saveInteger(key, "SpeedLimit5", settings.SpeedLimit5);
        saveInteger(key, "Units", settings.Units);
        saveInteger(key, "ElevUnits", settings.ElevUnits);
        saveInteger(key, "LocDisplay", settings.LocDisplay);
        saveInteger(key, "MaxSpeed", settings.MaxSpeed);
        saveInteger(key, "MaxElev", settings.MaxElev);
        saveInteger(key, "ElevOffset", settings.ElevOffset);
        saveInteger(key, "MovementTolerance", settings.MovementTolerance);
    });
}

void saveCameraSettings() {
    withSettingsKey(kSettingsKeyPath, [](RegistryKey key) {
        saveFlag(key, "UsePOISpeed", settings.UsePOISpeed);
        saveFlag(key, "UsePOISpeedTemp", settings.UsePOISpeedTemp);
        saveFloat(key, "DetectDistance1", settings.DetectDistance1);
        saveFloat(key, "DetectDistance2", settings.DetectDistance2);
        saveInteger(key, "DetectAngle", settings.DetectAngle);
        saveText(key, "POIDatabase", settings.POIDatabase);
    });
}

void saveRunState() {
    const PersistedCounters counters = persistCounters();
    withSettingsKey(kSettingsKeyPath, [&counters](RegistryKey key) {
        saveInteger(key, "SelectedLimit", settings.SelectedLimit);
        saveInteger(key, "SelectedDisplay", settings.SelectedDisplay);
        saveInteger(key, "DistTotal", counters.distTotal.value_or(0));
        saveInteger(key, "DistTrip", counters.distTrip.value_or(0));
        saveInteger(key, "TimeTrip", counters.timeTrip.value_or(0));
        saveInteger(key, "LogSession", settings.LogSession);
        // Written whether or not "SaveTopSpeed" is set.
        saveInteger(key, "SpeedTop", counters.speedTop.value_or(0));
        saveInteger(key, "NightMode", settings.NightMode);
        saveFlag(key, "Mute", settings.Mute);
        saveFlag(key, "Log", settings.Log);
        saveFlag(key, "SaveTopSpeed", settings.SaveTopSpeed);
        if (isSet(settings.logFileChosen) && !settings.LogName.empty()) {
            saveText(key, "LogName", settings.LogName);
        }
        if (!settings.KMLFileName.empty()) {
            saveText(key, "KMLFileName", settings.KMLFileName);
        }
        saveText(key, "KMLName", settings.KMLName);
        saveText(key, "KMLDescription", settings.KMLDescription);
    });
}
