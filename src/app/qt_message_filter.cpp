#include "app/qt_message_filter.h"

namespace {

QtMessageHandler qtOwnHandler = nullptr;

void filterQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isMeaninglessQtMessage(type, message)) {
        return;
    }
    if (qtOwnHandler != nullptr) {
        qtOwnHandler(type, context, message);
    }
}

}  // namespace

bool isMeaninglessQtMessage(QtMsgType type, const QString& message) {
    // Errors and fatal messages always mean something.
    if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg) {
        return false;
    }
    // "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'"
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return true;
    }
    // The offscreen platform has no window stack to bring the window to the front of.
    return message == QStringLiteral("This plugin does not support raise()");
}

void installQtMessageFilter() {
    qtOwnHandler = qInstallMessageHandler(filterQtMessage);
}
