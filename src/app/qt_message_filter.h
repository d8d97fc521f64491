#pragma once
// Qt writes a few warnings at start-up that say nothing a user can act on; this keeps
// them off the terminal and passes every other message on as Qt would print it.
#include <QString>
#include <QtGlobal>

// True for a message that only reports what Qt chose by itself: the runtime folder it
// made because XDG_RUNTIME_DIR was unset, or the raise() that the offscreen platform
// cannot carry out.
bool isMeaninglessQtMessage(QtMsgType type, const QString& message);

// Installs the filter in front of Qt's own handler.
void installQtMessageFilter();
