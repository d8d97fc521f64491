/*
 * Subscribes to logind's sleep signal and passes on only the half that comes before sleeping.
 */
#include "app/sleep_watch.h"

#include <QDBusConnection>

SleepWatch::SleepWatch() {
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(QStringLiteral("org.freedesktop.login1"),
                       QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    }
}

void SleepWatch::onPrepareForSleep(bool starting) {
    // logind sends true before the system sleeps and false after it wakes; the second is ignored.
    if (starting) {
        emit aboutToSleep();
    }
}
