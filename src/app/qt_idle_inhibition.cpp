#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <atomic>

#include "platform/idle_inhibition.h"

namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
constexpr int kCallTimeoutMs = 2000;

std::atomic<uint32_t> inhibitionCookie{0};

bool sessionBusAvailable() {
    return QDBusConnection::sessionBus().isConnected();
}

}  // namespace

bool inhibitIdle() {
    if (inhibitionCookie != 0 || !sessionBusAvailable()) {
        return inhibitionCookie != 0;
    }
    QDBusInterface screenSaver(kService, kPath, kService, QDBusConnection::sessionBus());
    screenSaver.setTimeout(kCallTimeoutMs);
    if (!screenSaver.isValid()) {
        return false;
    }
    const QDBusReply<uint32_t> reply =
        screenSaver.call(QStringLiteral("Inhibit"), QStringLiteral("Ondivar"),
                         QStringLiteral("A speedometer is watched, not touched"));
    if (!reply.isValid()) {
        return false;
    }
    inhibitionCookie = reply.value();
    return true;
}

bool releaseIdleInhibition() {
    const uint32_t cookie = inhibitionCookie.exchange(0);
    if (cookie == 0 || !sessionBusAvailable()) {
        return cookie != 0;
    }
    QDBusInterface screenSaver(kService, kPath, kService, QDBusConnection::sessionBus());
    screenSaver.setTimeout(kCallTimeoutMs);
    screenSaver.call(QStringLiteral("UnInhibit"), cookie);
    return true;
}

void simulateUserActivity() {
    if (!sessionBusAvailable()) {
        return;
    }
    QDBusInterface screenSaver(kService, kPath, kService, QDBusConnection::sessionBus());
    screenSaver.setTimeout(kCallTimeoutMs);
    if (screenSaver.isValid()) {
        screenSaver.call(QDBus::NoBlock, QStringLiteral("SimulateUserActivity"));
    }
}
