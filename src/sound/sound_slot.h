#pragma once
// The six alert sounds. Whoever detects a condition only stores a play count into the
// slot's pendingCount; the sound player plays what is owed.
#include <cstdint>

#include "platform/shared_value.h"

enum SoundSlotId : int {
    FixSound = 0,
    LostFixSound = 1,
    CameraWarning1Sound = 2,
    CameraWarning2Sound = 3,
    WarnSound = 4,
    OverSound = 5,
};
constexpr int kSoundSlotCount = 6;

struct SoundSlot {
    SharedValue<int32_t> pendingCount{0};  // plays still owed
};

extern SoundSlot soundSlots[kSoundSlotCount];

inline void requestSound(SoundSlotId slot, int32_t plays) {
    soundSlots[slot].pendingCount = plays;
}
