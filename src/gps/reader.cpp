#include "gps/reader.h"

#include <cstring>

#include "gps/nmea_fields.h"
#include "gps/sentence_handlers.h"
#include "nav/fix_state.h"
#include "nav/satellite_system.h"
#include "sound/sound_slot.h"

std::atomic<SerialPort*> gpsPort{nullptr};
WorkerSignal nmeaReaderRunning;

namespace {

constexpr std::size_t kPrefixLength = 6;
constexpr int32_t kWaitForConnectionMs = 10;

// "$", a talker of two letters, the sentence type of three.
struct SentenceType {
    std::string_view type;
    SentenceKind kind;
    SharedValue<bool> FixState::*seen;
    SharedValue<int32_t> FixState::*freshness;
    void (*handler)(std::string_view line, FixState& fix);
};

constexpr SentenceType kSentenceTypes[] = {
    {"RMC", SentenceKind::Rmc, &FixState::rmcSeen, &FixState::rmcFreshness, handleRmc},
    {"GGA", SentenceKind::Gga, &FixState::ggaSeen, &FixState::ggaFreshness, handleGga},
    {"GSA", SentenceKind::Gsa, &FixState::gsaSeen, &FixState::gsaFreshness, handleGsa},
    {"GSV", SentenceKind::Gsv, &FixState::gsvSeen, &FixState::gsvFreshness, handleGsv},
};

}  // namespace

SentenceKind dispatchLine(std::string_view line, FixState& fix) {
    if (line.empty()) {
        return SentenceKind::None;
    }
    if (line[0] == '$') {
        fix.noDataCount = 0;
    }
    // Receivers of several systems speak as "GN" or as the system itself; any other
    // talker ("$GX", a proprietary "$P") is not ours to read.
    if (line.size() < kPrefixLength || line[0] != '$' || !isKnownTalker(line[1], line[2])) {
        return SentenceKind::None;
    }
    const std::string_view sentenceType = line.substr(3, kPrefixLength - 3);
    for (const SentenceType& type : kSentenceTypes) {
        if (sentenceType != type.type) {
            continue;
        }
        // The bytes become a terminated text, which ends at a zero byte.
        if (const void* zero = std::memchr(line.data(), 0, line.size())) {
            line = line.substr(
                0, static_cast<std::size_t>(static_cast<const char*>(zero) - line.data()));
        }
        // One corrupted byte must not become a wrong position or a false alert.
        if (!checksumAcceptable(line)) {
            return SentenceKind::None;
        }
        (fix.*type.seen) = true;
        // Fresh before the handler runs: the RMC validity rule counts on it.
        (fix.*type.freshness) = kFreshOnReceipt;
        type.handler(line, fix);
        return type.kind;
    }
    return SentenceKind::None;
}

bool countLineWithoutFreshData(FixState& fix) {
    if (fix.rmcFreshness > 0 || fix.ggaFreshness > 0 || fix.gsaFreshness > 0 ||
        fix.gsvFreshness > 0) {
        return false;
    }
    fix.noDataCount.fetch_add(1);
    return true;
}

void handleEmptyRead(FixState& fix) {
    for (const SentenceType& type : kSentenceTypes) {
        (fix.*type.seen) = false;
        (fix.*type.freshness).fetch_sub(1);
    }
    if (fix.noDataCount >= kReaderNoDataLimit) {
        if (fix.fixValid.exchange(false)) {
            requestSound(LostFixSound, 1);
        }
    }
}

SentenceKind nmeaReaderPass(SerialPort& port) {
    if (!fixState.connected) {
        // Only between the start of the thread and the end of the connect, or after a
        // disconnect until the thread sees its running flag cleared.
        nmeaReaderRunning.pause(kWaitForConnectionMs);
        return SentenceKind::None;
    }
    NmeaLine line;
    if (!readNmeaLine(port, line)) {
        handleEmptyRead(fixState);
        nmeaReaderRunning.pause(kReaderPauseMs);
        return SentenceKind::None;
    }
    const SentenceKind kind = dispatchLine(line.text(), fixState);
    if (countLineWithoutFreshData(fixState)) {
        nmeaReaderRunning.pause(kReaderPauseMs);
    }
    return kind;
}

int nmeaReader() {
    while (nmeaReaderRunning) {
        SerialPort* port = gpsPort.load();
        if (port == nullptr) {
            nmeaReaderRunning.pause(kWaitForConnectionMs);
            continue;
        }
        nmeaReaderPass(*port);
    }
    return 0;
}
