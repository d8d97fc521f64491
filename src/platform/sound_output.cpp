/*
 * Keeps one process-wide sound output in an atomic pointer, without owning it.
 */
#include "platform/sound_output.h"

#include <atomic>

namespace {

std::atomic<SoundOutput*> currentOutput{nullptr};

}  // namespace

void setSoundOutput(SoundOutput* output) {
    currentOutput = output;
}

SoundOutput* soundOutput() {
    return currentOutput.load();
}
