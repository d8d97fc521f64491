#include "shell/set_clock.h"

#include <mutex>

#include "nav/fix_state.h"
#include "platform/message_box.h"
#include "platform/system_clock.h"

void setClockFromGps() {
    if (!fixState.fixValid) {
        showMessageBox(
            "Time not set.\n\nGPS data is not yet valid, this would result in the incorrect "
            "time being set. Please try again once the GPS has a valid fix.",
            MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    if (!showMessageBox(
            "Are you sure you set the device date and time to the GPS derived local time?",
            MessageIcon::Question, MessageButtons::YesNo)) {
        return;
    }
    // The reader may have written a newer time meanwhile; the newest is the one to set.
    DateTime local;
    {
        std::lock_guard lock(fixStateMutex);
        local = fixState.localDateTime;
    }
    if (!setSystemClockFromLocal(local)) {
        showMessageBox("Failed to set local time!", MessageIcon::Information, MessageButtons::Ok);
    }
}
