#include "platform/message_box.h"

#include <atomic>
#include <cstdio>

namespace {

bool writeToStandardError(std::string_view text, MessageIcon, MessageButtons) {
    std::fprintf(stderr, "Ondivar: %.*s\n", static_cast<int>(text.size()), text.data());
    return false;
}

std::atomic<MessageBoxHandler> currentHandler{writeToStandardError};

}  // namespace

void setMessageBoxHandler(MessageBoxHandler handler) {
    currentHandler = handler != nullptr ? handler : writeToStandardError;
}

bool showMessageBox(std::string_view text, MessageIcon icon, MessageButtons buttons) {
    return currentHandler.load()(text, icon, buttons);
}
