#include "app/local_now.h"

#include <QDateTime>

DateTime localNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const auto part = [](int value) { return static_cast<uint16_t>(value); };
    return {.year = part(now.date().year()),
            .month = part(now.date().month()),
            .dayOfWeek = part(now.date().dayOfWeek() % 7),
            .day = part(now.date().day()),
            .hour = part(now.time().hour()),
            .minute = part(now.time().minute()),
            .second = part(now.time().second()),
            .milliseconds = part(now.time().msec())};
}
