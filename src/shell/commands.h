#pragma once
// What the user can order: the menu's commands, the left soft key's actions and the
// confirmations that guard the resets. Everything here runs on the user-interface thread
// and reaches the window only through its Shell.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/coded_values.h"
#include "shell/command_ids.h"
#include "shell/shell.h"

// The left soft key's label for its action; none (a "Button" number without an action)
// gives an empty text, and the label stays as it is.
std::string softKeyLabel(std::optional<SoftKeyAction> action);

// The Action Button dialog's list, in the order of the "Button" values: "Log Camera" is
// offered only while a camera database is loaded.
std::vector<std::string> actionButtonItems();

// The action that "Button" chooses.
void runSoftKeyAction(Shell& shell);

// Carries out `command` (only its low 16 bits count); false for a command it does not know.
bool handleCommand(uint32_t command, Shell& shell);

// The question asked before a reset command, or null for other commands.
const char* resetQuestion(int command);

// A popup of the menu is about to open: the bar shows if it was hidden, and the menu
// counts as modal from platform version 5.
void handleMenuPopup(int popupId, Shell& shell);
// The menu has closed.
void handleMenuLoopEnd();
