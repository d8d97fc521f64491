#include "app/setup_dialogs.h"

// PLACEHOLDER: built by its own change.
void runGpsOptionsDialog(MainWindow*) {}
