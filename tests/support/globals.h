#pragma once
// Puts every global record back to its start values, for tests that run one after
// another in one process.
#include "display/graphs.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "settings/settings.h"
#include "shell/global_records.h"
#include "sound/sound_slot.h"

inline void resetGlobals() {
    resetGlobalRecords();
}
