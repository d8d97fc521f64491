#include "shell/dialog_table.h"

#include "display/layout.h"

namespace {

constexpr int kPortrait = static_cast<int>(Orientation::Portrait);
constexpr int kLandscape = static_cast<int>(Orientation::Landscape);

// About has a layout for tall and wide displays; the square one serves any other. Its
// box leaves the modal flag alone while it shows.
constexpr DialogRow kDialogRows[] = {
    {.dialog = kDialogGps,
     .command = kCommandGpsSetup,
     .menuText = "GPS",
     .place = MenuPlace::Setup},
    {.dialog = kDialogOptions,
     .command = kCommandOptions,
     .menuText = "Options",
     .place = MenuPlace::Setup},
    {.dialog = kDialogUnits,
     .command = kCommandUnits,
     .menuText = "Units",
     .place = MenuPlace::Setup},
    {.dialog = kDialogLogging,
     .command = kCommandLogging,
     .menuText = "Logging",
     .place = MenuPlace::Setup},
    {.dialog = kDialogActionButton,
     .command = kCommandSoftKeySetup,
     .menuText = "Soft Keys",
     .place = MenuPlace::Setup,
     .relabelsSoftKey = true},
    {.dialog = kDialogDatabase,
     .command = kCommandDatabaseSetup,
     .menuText = "Database",
     .place = MenuPlace::Setup},
    {.dialog = kDialogSounds,
     .command = kCommandSoundsSetup,
     .menuText = "Sounds",
     .place = MenuPlace::Setup},
    {.dialog = kDialogAutoScroll,
     .command = kCommandAutoScrollSetup,
     .menuText = "Auto Scroll",
     .place = MenuPlace::Setup},
    {.dialog = kDialogSaveKml,
     .command = kCommandSavePosition,
     .menuText = "Save Position (KML)",
     .place = MenuPlace::Tools,
     .needsFix = true},
    {.dialog = kDialogAboutPortrait,
     .command = kCommandAbout,
     .menuText = "About",
     .place = MenuPlace::Popup,
     .orientation = kPortrait,
     .modal = false},
    {.dialog = kDialogAboutLandscape,
     .command = kCommandAbout,
     .menuText = "About",
     .place = MenuPlace::Popup,
     .orientation = kLandscape,
     .modal = false},
    {.dialog = kDialogAboutSquare,
     .command = kCommandAbout,
     .menuText = "About",
     .place = MenuPlace::Popup,
     .modal = false},
};

}  // namespace

std::span<const DialogRow> dialogTable() {
    return kDialogRows;
}

const DialogRow* dialogRowFor(int command, int orientation) {
    for (const DialogRow& row : kDialogRows) {
        if (row.command == command &&
            (row.orientation == kAnyOrientation || row.orientation == orientation)) {
            return &row;
        }
    }
    return nullptr;
}
