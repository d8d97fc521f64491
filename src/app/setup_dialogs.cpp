#include "app/setup_dialogs.h"

#include "shell/shell.h"

bool runSetupDialog(MainWindow* window, int dialog) {
    switch (dialog) {
        case kDialogGps:
            runGpsOptionsDialog(window);
            return true;
        case kDialogOptions:
            runOptionsDialog(window);
            return true;
        case kDialogUnits:
            runUnitsDialog(window);
            return true;
        case kDialogLogging:
            runLoggingDialog(window);
            return true;
        case kDialogActionButton:
            runActionButtonDialog(window);
            return true;
        case kDialogDatabase:
            runDatabaseSetupDialog(window);
            return true;
        case kDialogSounds:
            runSoundsSetupDialog(window);
            return true;
        case kDialogAutoScroll:
            runAutoScrollDialog(window);
            return true;
        case kDialogSaveKml:
            runSaveKmlDialog(window);
            return true;
        case kDialogAboutPortrait:
        case kDialogAboutLandscape:
        case kDialogAboutSquare:
            runAboutDialog(window, dialog);
            return true;
        default:
            return false;
    }
}
