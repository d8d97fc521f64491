#include "display/global_records.h"

#include <mutex>

#include "cameras/camera_records.h"
#include "display/graphs.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "settings/settings.h"
#include "sound/sound_slot.h"

void resetGlobalRecords() {
    initSettings();
    initFixState(dateOrder());
    {
        std::lock_guard lock(tripCountersMutex);
        tripCounters = TripCounters{};
    }
    for (SoundSlot& slot : soundSlots) {
        slot.pendingCount = 0;
    }
    resetGraphHistory();
    resetCameraRecords();
}
