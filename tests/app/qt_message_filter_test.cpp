// Qt's start-up warnings that mean nothing to a user are dropped; everything else passes.
#include <gtest/gtest.h>

#include "app/qt_message_filter.h"

namespace {

// Severity and text decide together: the raise() text is dropped as a warning but passes as
// critical, and it passes again with a longer tail, so a match on the beginning alone would fail
// here.
TEST(QtMessageFilter, DropsOnlyTheStartUpChatter) {
    struct Row {
        const char* legend;
        QtMsgType type;
        QString message;
        // Expected return value of the filter: true hides the message, false lets it through.
        bool dropped;
    };
    const Row rows[] = {
        {"runtime folder chosen by Qt", QtWarningMsg,
         QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "
                        "'/tmp/runtime-root'"),
         true},
        {"raise() offscreen", QtWarningMsg, QStringLiteral("This plugin does not support raise()"),
         true},
        {"a runtime folder with wrong permissions is a real problem", QtWarningMsg,
         QStringLiteral("QStandardPaths: wrong permissions on runtime directory /run/user/0, "
                        "0755 instead of 0700"),
         false},
        {"another plugin limitation", QtWarningMsg,
         QStringLiteral("This plugin does not support setParent!"), false},
        {"a critical message never", QtCriticalMsg,
         QStringLiteral("This plugin does not support raise()"), false},
        {"an ordinary warning", QtWarningMsg, QStringLiteral("QPainter::begin: Paint device"),
         false},
        {"the text only begins like it", QtWarningMsg,
         QStringLiteral("This plugin does not support raise() and more"), false},
    };
    for (const Row& row : rows) {
        // One expectation serves all the rows, so the legend is what identifies the failing one;
        // EXPECT_EQ lets the later rows run after a failure.
        SCOPED_TRACE(row.legend);
        EXPECT_EQ(isMeaninglessQtMessage(row.type, row.message), row.dropped);
    }
}

}  // namespace
