#pragma once
// Message boxes captioned "Ondivar". The program shows them in its window; tests and
// programs without a window install their own handler.
#include <string_view>

enum class MessageIcon { Error, Information, Question };
enum class MessageButtons { Ok, YesNo };

// Shows `text`; true when the user answered OK or Yes.
using MessageBoxHandler = bool (*)(std::string_view text, MessageIcon icon, MessageButtons buttons);

// Null restores the default, which writes the text to standard error and answers No.
void setMessageBoxHandler(MessageBoxHandler handler);
bool showMessageBox(std::string_view text, MessageIcon icon, MessageButtons buttons);
