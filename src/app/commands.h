#pragma once
// What the user can order: the menu's commands, the left soft key's actions and the
// confirmations that guard the resets. Everything here runs on the user-interface thread
// and reaches the window only through WindowActions.
#include <cstdint>
#include <functional>
#include <string>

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

// Dialog numbers the commands open.
enum Dialog : int {
    kDialogAboutLandscape = 192,
    kDialogAboutPortrait = 193,
    kDialogAboutSquare = 103,
    kDialogOptions = 105,
    kDialogLogging = 106,
    kDialogGps = 146,
    kDialogUnits = 150,
    kDialogSaveKml = 194,
    kDialogActionButton = 200,
    kDialogDatabase = 202,
    kDialogSounds = 238,
    kDialogAutoScroll = 239,
};

// What the commands ask of the program and its window. A duty left empty does nothing:
// the parts of the program that fill it join later.
struct WindowActions {
    std::function<void()> toggleLink;
    std::function<void()> exitProgram;  // the Exit command's way out
    std::function<void()> quit;         // Ctrl+Q: let the hardware button go, then close
    std::function<void()> repaint;
    std::function<void()> showMenuBar;
    std::function<void()> hideMenuBar;
    std::function<void()> setSoftKeyLabel;
    std::function<void()> setClockFromGps;
    std::function<void(int dialog)> openDialog;  // modal, returns when it has closed
    std::function<void()> toggleLogging;
    std::function<void()> chooseLogFile;
    std::function<void()> logNow;
    std::function<void()> saveSnapshotNow;  // "Log (KML)": a new file, no dialog
    std::function<void()> logCameraPass;    // records the camera ahead; none: nothing
};

// The left soft key's label for a "Button" value, or empty when the label stays as it is.
std::string softKeyLabel(int32_t button);

// The action that "Button" chooses.
void runSoftKeyAction(const WindowActions& actions);

// Carries out `command` (only its low 16 bits count); false for a command it does not know.
bool handleCommand(uint32_t command, const WindowActions& actions);

// The question asked before a reset command, or null for other commands.
const char* resetQuestion(int command);

// A popup of the menu is about to open: the bar shows if it was hidden, and the menu
// counts as modal from platform version 5.
void handleMenuPopup(int popupId, const WindowActions& actions);
// The menu has closed.
void handleMenuLoopEnd();
