#include "gps/reader.h"

#include <cstring>

#include "gps/fix_state.h"
#include "gps/nmea_fields.h"
#include "gps/sentence_handlers.h"
#include "sound/sound_slot.h"

std::atomic<SerialPort*> gpsPort{nullptr};
WorkerSignal nmeaReaderRunning;

namespace {

constexpr std::size_t kPrefixLength = 6;
constexpr int32_t kWaitForConnectionMs = 10;

struct SentenceType {
    std::string_view prefix;
    SentenceKind kind;
    SharedValue<bool> FixState::*seen;
    SharedValue<int32_t> FixState::*freshness;
    void (*handler)(std::string_view line);
};

constexpr SentenceType kSentenceTypes[] = {
    {"$GPRMC", SentenceKind::Rmc, &FixState::rmcSeen, &FixState::rmcFreshness, handleRmc},
    {"$GPGGA", SentenceKind::Gga, &FixState::ggaSeen, &FixState::ggaFreshness, handleGga},
    {"$GPGSA", SentenceKind::Gsa, &FixState::gsaSeen, &FixState::gsaFreshness, handleGsa},
    {"$GPGSV", SentenceKind::Gsv, &FixState::gsvSeen, &FixState::gsvFreshness, handleGsv},
};

}  // namespace

SentenceKind dispatchLine(std::string_view line) {
    if (line.empty()) {
        return SentenceKind::None;
    }
    if (line[0] == '$') {
        fixState.noDataCount = 0;
    }
    if (line.size() < kPrefixLength) {
        return SentenceKind::None;
    }
    const std::string_view prefix = line.substr(0, kPrefixLength);
    for (const SentenceType& type : kSentenceTypes) {
        if (prefix != type.prefix) {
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
        (fixState.*type.seen) = true;
        // Fresh before the handler runs: the RMC validity rule counts on it.
        (fixState.*type.freshness) = kFreshOnReceipt;
        type.handler(line);
        return type.kind;
    }
    return SentenceKind::None;
}

bool countLineWithoutFreshData() {
    if (fixState.rmcFreshness > 0 || fixState.ggaFreshness > 0 || fixState.gsaFreshness > 0 ||
        fixState.gsvFreshness > 0) {
        return false;
    }
    fixState.noDataCount.fetch_add(1);
    return true;
}

void handleEmptyRead() {
    for (const SentenceType& type : kSentenceTypes) {
        (fixState.*type.seen) = false;
        (fixState.*type.freshness).fetch_sub(1);
    }
    if (fixState.noDataCount >= kReaderNoDataLimit) {
        if (fixState.fixValid.exchange(false)) {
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
        handleEmptyRead();
        nmeaReaderRunning.pause(kReaderPauseMs);
        return SentenceKind::None;
    }
    const SentenceKind kind = dispatchLine(line.text());
    if (countLineWithoutFreshData()) {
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
