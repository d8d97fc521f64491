#pragma once
// Lets Qt work while a test waits for something the program does in its own time.
#include <QElapsedTimer>
#include <QTest>
#include <functional>

#include "support/patience.h"

// Runs Qt's events until `condition` holds; false when it never did within the bound.
inline bool waitFor(const std::function<bool()>& condition,
                    int boundMs = static_cast<int>(kPatienceMs.count())) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > boundMs) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}
