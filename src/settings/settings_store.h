#pragma once
// Loading the settings from the registry at start-up, group by group, and saving each
// group when its dialog is confirmed, and the run state at exit. Each operation runs down
// the settings table (settings_table.h), which says what it reads or writes and in which
// order.

// The load groups, in the order start-up calls them.
void loadGeneralSettings();
void loadRunState();  // needs "SaveTopSpeed" from loadGeneralSettings
void loadUnitSettings();
void loadGpsSettings();
void loadSoundSettings();
void loadLogColumnSettings();
void loadButtonSettings();
void loadCameraSettings();
void loadAutoScrollSettings();
// The camera file's load cache, read by the camera loader before it reads the file: true
// when every one of its values was stored. Nothing is written for a missing one.
bool loadCameraCacheSettings();

// All of them in order, for programs without a window (the shell interleaves them with
// its own start-up steps and leaves the cache to the camera loader).
void loadAllSettings();

void saveOptionSettings();
void saveAutoScrollSettings();
void saveSoundSettings();
void saveGpsSettings();
void saveButtonSettings();
void saveLogColumnSettings();
void saveUnitSettings();
void saveCameraSettings();
void saveRunState();
void saveCameraCacheSettings();

// portName = "COM" + "ComPort" + ":".
void buildPortName();
// autoScrollScreens from "AutoScrollArray": "1" takes part, anything else does not;
// screens beyond the end of the text keep their flags.
void applyAutoScrollArray();
