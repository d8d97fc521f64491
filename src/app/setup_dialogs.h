#pragma once
// The setup dialogs, each opened modal over the main window by its menu command. Each
// returns when the dialog has closed; what a confirmed dialog changed is stored in the
// settings and saved with its group at once.
class MainWindow;

void runGpsOptionsDialog(MainWindow* window);
void runOptionsDialog(MainWindow* window);
void runUnitsDialog(MainWindow* window);
void runLoggingDialog(MainWindow* window);
void runActionButtonDialog(MainWindow* window);
void runDatabaseSetupDialog(MainWindow* window);
void runSoundsSetupDialog(MainWindow* window);
void runAutoScrollDialog(MainWindow* window);
void runSaveKmlDialog(MainWindow* window);
// `dialog` is one of the three About layouts (kDialogAboutPortrait, ...).
void runAboutDialog(MainWindow* window, int dialog);

// Opens the dialog numbered `dialog` (a row of shell/dialog_table.h); false for a number
// that names no dialog.
bool runSetupDialog(MainWindow* window, int dialog);
// Whether `dialog` has an opener here.
bool canOpenDialog(int dialog);
