// A sound path replaced by the user-interface thread while the sound player reads it:
// the reader only ever sees a whole text, the old one or the new one.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/shared_text.h"
#include "settings/settings.h"
#include "support/globals.h"

namespace {

TEST(SharedTextThreads, AReaderSeesOnlyWholeTexts) {
    resetGlobals();
    // Of different lengths, so a half-replaced text shows as neither.
    const std::string longPath = "/home/u/sounds/" + std::string(240, 'a') + ".wav";
    const std::string shortPath = "/b.wav";
    settings.SoundOver = longPath;
    constexpr int kReplacements = 20000;

    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    std::thread player([&] {
        // Reads on until the writer has finished, and at least as often as it writes.
        while (writing.load() || reads.load() < kReplacements) {
            const std::string seen = settings.SoundOver.load();
            if (seen != longPath && seen != shortPath) {
                torn.fetch_add(1);
            }
            reads.fetch_add(1);
        }
    });
    const SharedText shortText(shortPath);
    for (int i = 0; i < kReplacements; ++i) {
        // A new text, and a copy of another shared text, as a reset of the record does.
        if (i % 2 == 0) {
            settings.SoundOver = shortText;
        } else {
            settings.SoundOver = longPath;
        }
    }
    writing = false;
    player.join();

    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(settings.SoundOver.load(), longPath) << "the last text stored";
}

}  // namespace
