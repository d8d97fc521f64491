#pragma once
// Message boxes captioned "Ondivar". The program shows them in its window; tests and
// programs without a window install their own handler with the device hooks
// (platform/device_hooks.h).
#include <string_view>

enum class MessageIcon { Error, Information, Question };
enum class MessageButtons { Ok, YesNo };

// Shows `text`; true when the user answered OK or Yes.
using MessageBoxHandler = bool (*)(std::string_view text, MessageIcon icon, MessageButtons buttons);

// The handler of the device hooks; null for none, when the text goes to standard error
// and is answered No.
MessageBoxHandler installedMessageBox();
bool showMessageBox(std::string_view text, MessageIcon icon, MessageButtons buttons);
