#pragma once
// The values that --set may give each setting: the choices and limits of the setup
// dialogs, so that the tool never computes with a setting the program could not hold
// ("Units" 3 would count in knots under a label of kilometres). Stored files are read
// as they are; only the command line is checked.
#include <string>
#include <string_view>

// After --set NAME=VALUE has been taken: true when the setting's value lies in its
// range; otherwise false with one line in `error` naming the setting and its range.
// Settings without a range (texts, run-state counters) always pass.
bool settingInRange(std::string_view name, std::string_view text, std::string& error);
