#include "app/device_services.h"

#include <mutex>

#include "platform/idle_inhibition.h"

namespace {

// The program holds the inhibition and still owes its release.
bool idleInhibitionHeld = false;

}  // namespace

void keepBacklightOn() {
    idleInhibitionHeld = inhibitIdle();
}

void restoreBacklight() {
    if (idleInhibitionHeld) {
        releaseIdleInhibition();
        idleInhibitionHeld = false;
    }
}
