#pragma once
// Message boxes as Qt dialogs over the program's window, captioned "Ondivar".
#include <string_view>

#include "platform/message_box.h"

// The program's message-box handler: modal, the menu bar's auto-hide waits meanwhile.
bool showQtMessageBox(std::string_view text, MessageIcon icon, MessageButtons buttons);
