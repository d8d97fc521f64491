/*
 * Maps a dialog's number to the function that shows it, through one constant table. Both public
 * functions use the same lookup, so a number canOpenDialog accepts is one runSetupDialog will
 * open.
 */
#include "app/setup_dialogs.h"

#include <algorithm>

#include "shell/dialog_table.h"

namespace {

struct DialogOpener {
    int dialog;
    // The number is passed along because the three About rows share one function, which needs it
    // to tell its layouts apart.
    void (*open)(MainWindow* window, int dialog);
};

// A dialog with a single layout does not need its number.
template <void (*run)(MainWindow*)>
void openByItself(MainWindow* window, int) {
    run(window);
}

// The window's half of the dialog table: how each numbered dialog is shown.
constexpr DialogOpener kOpeners[] = {
    {kDialogGps, openByItself<runGpsOptionsDialog>},
    {kDialogOptions, openByItself<runOptionsDialog>},
    {kDialogUnits, openByItself<runUnitsDialog>},
    {kDialogLogging, openByItself<runLoggingDialog>},
    {kDialogActionButton, openByItself<runActionButtonDialog>},
    {kDialogDatabase, openByItself<runDatabaseSetupDialog>},
    {kDialogSounds, openByItself<runSoundsSetupDialog>},
    {kDialogAutoScroll, openByItself<runAutoScrollDialog>},
    {kDialogSaveKml, openByItself<runSaveKmlDialog>},
    {kDialogAboutPortrait, runAboutDialog},
    {kDialogAboutLandscape, runAboutDialog},
    {kDialogAboutSquare, runAboutDialog},
};

const DialogOpener* openerOf(int dialog) {
    // Compares the number with each row's dialog field; if a number stood in two rows, the first
    // would win.
    const auto* found = std::ranges::find(kOpeners, dialog, &DialogOpener::dialog);
    return found != std::end(kOpeners) ? found : nullptr;
}

}  // namespace

bool canOpenDialog(int dialog) {
    return openerOf(dialog) != nullptr;
}

bool runSetupDialog(MainWindow* window, int dialog) {
    const DialogOpener* opener = openerOf(dialog);
    if (opener == nullptr) {
        return false;
    }
    opener->open(window, dialog);
    // True says only that a dialog was opened and has closed; confirming and cancelling give the
    // same result.
    return true;
}
