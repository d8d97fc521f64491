#pragma once
// The journey in a few lines for people: what was read, the last fix and the trip.
#include <cstdint>
#include <string>

#include "gps/reader.h"

struct SentenceCounts {
    int64_t lines = 0;
    int64_t rmc = 0;
    int64_t gga = 0;
    int64_t gsa = 0;
    int64_t gsv = 0;
    NoiseCount noise;  // dropped before the sentences of the lines

    void count(SentenceKind kind) {
        ++lines;
        switch (kind) {
            case SentenceKind::Rmc:
                ++rmc;
                break;
            case SentenceKind::Gga:
                ++gga;
                break;
            case SentenceKind::Gsa:
                ++gsa;
                break;
            case SentenceKind::Gsv:
                ++gsv;
                break;
            case SentenceKind::None:
                break;
        }
    }
};

// Takes fixStateMutex and tripCountersMutex.
std::string journeySummary(const SentenceCounts& counts);
