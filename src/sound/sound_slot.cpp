#include "sound/sound_slot.h"

SoundSlot soundSlots[kSoundSlotCount];
