#pragma once
// The one QApplication of a test program, made on first use on Qt's offscreen platform,
// so window tests run without a display. It lives until the process ends: Qt keeps
// pointers to argc and argv, and widgets of earlier tests may still be queued for deletion.
#include <QApplication>
#include <cstdlib>

inline QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "ondivar_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *application;
}
