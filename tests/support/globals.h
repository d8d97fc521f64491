#pragma once
// Puts every global record back to its start values, for tests that run one after
// another in one process.
#include "gps/fix_state.h"
#include "nav/trip.h"
#include "settings/settings.h"
#include "sound/sound_slot.h"

inline void resetGlobals() {
    initSettings();
    initFixState();
    {
        std::lock_guard lock(tripCountersMutex);
        tripCounters = TripCounters{};
    }
    for (auto& slot : soundSlots) {
        slot.pendingCount = 0;
    }
}
