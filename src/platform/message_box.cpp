#include "platform/message_box.h"

#include <cstdio>

namespace {

bool writeToStandardError(std::string_view text, MessageIcon, MessageButtons) {
    std::fprintf(stderr, "Ondivar: %.*s\n", static_cast<int>(text.size()), text.data());
    return false;
}

}  // namespace

bool showMessageBox(std::string_view text, MessageIcon icon, MessageButtons buttons) {
    const MessageBoxHandler handler = installedMessageBox();
    return (handler != nullptr ? handler : writeToStandardError)(text, icon, buttons);
}
