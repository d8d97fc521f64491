#pragma once
// Command numbers of the menu bar, the "Menu" popup and the keyboard shortcut.
enum Command : int {
    kCommandQuit = 1,  // Ctrl+Q
    kCommandMenu = 40001,
    kCommandGpsActive = 40007,
    kCommandExit = 40009,
    kCommandOptions = 40010,
    kCommandAbout = 40011,
    kCommandResetTrip = 40016,
    kCommandResetTotal = 40017,
    kCommandResetTopSpeed = 40020,
    kCommandLogging = 40025,
    kCommandLogActive = 40026,
    kCommandNewLog = 40027,
    kCommandGpsSetup = 40028,
    kCommandResetAll = 40029,
    kCommandUnits = 40030,
    kCommandSetLocalTime = 40032,
    kCommandSavePosition = 40033,
    kCommandSoftKey = 40042,
    kCommandSoftKeySetup = 40045,
    kCommandDatabaseSetup = 40046,
    kCommandSoundsSetup = 40047,
    kCommandAutoScrollSetup = 40048,
};
