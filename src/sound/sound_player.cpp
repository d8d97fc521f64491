#include "sound/sound_player.h"

#include "nav/fix_state.h"
#include "platform/sound_output.h"
#include "settings/settings.h"
#include "sound/sound_slot.h"
#include "sound/sound_slot_table.h"

WorkerSignal soundPlayerRunning;

namespace {

void dropOwedPlays() {
    for (SoundSlot& slot : soundSlots) {
        slot.pendingCount = 0;
    }
}

// One play less, unless the count was cleared or cancelled while the sound played.
void countOnePlay(SoundSlot& slot) {
    int32_t owed = slot.pendingCount.load();
    while (owed > 0 && !slot.pendingCount.compare_exchange_weak(owed, owed - 1)) {
    }
}

}  // namespace

void playOwedSounds(SoundOutput* output, WorkerSignal& running) {
    if (isSet(settings.Mute)) {
        dropOwedPlays();
        return;
    }
    bool fixLookedAt = false;
    bool fixValid = false;
    for (const SoundSlotRow& row : kSoundSlotRows) {
        if (row.needsValidFix && !fixLookedAt) {
            fixLookedAt = true;
            fixValid = fixState.fixValid.load();
        }
        if (row.needsValidFix && !fixValid) {
            return;
        }
        SoundSlot& slot = soundSlots[row.slot];
        if (slot.pendingCount.load() <= 0 || replayCount(row.slot) <= 0 || output == nullptr) {
            continue;
        }
        const PlayResult result = output->playSoundFile(soundFile(row.slot), running);
        if (result == PlayResult::Played) {
            countOnePlay(slot);
        } else if (result == PlayResult::NoDevice || !running) {
            return;
        }
    }
}

int soundPlayerLoop() {
    do {
        playOwedSounds(soundOutput(), soundPlayerRunning);
    } while (soundPlayerRunning.pause(kSoundPlayerCycleMs) && soundPlayerRunning);
    return 0;
}
