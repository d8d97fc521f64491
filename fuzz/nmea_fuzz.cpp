// Outside input into the reader: arbitrary bytes as a serial stream through the line
// framing, the dispatch and every sentence handler with the computations they call.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bytes_port.h"
#include "gps/reader.h"
#include "gps/sentence_handlers.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "platform/pause.h"
#include "settings/settings.h"
#include "shell/global_records.h"

namespace {

// The first bytes choose settings that change which paths the computations take.
void chooseSettings(const uint8_t* data, std::size_t size) {
    auto at = [&](std::size_t i) { return i < size ? data[i] : 0; };
    settings.Units = at(0) % 4;
    settings.ElevUnits = at(1) % 3;
    settings.DateFormat = at(2) % 4;
    settings.ShowSpeedDecimal = at(3) % 2;
    settings.MovementTolerance = at(4) % 8;
    settings.ElevOffset = static_cast<int8_t>(at(5));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    setTimeScale(0.0);
    resetGlobalRecords();
    chooseSettings(data, size);
    fixState.connected = true;
    // Fresh counters and a good quality let RMC sentences reach every computation.
    fixState.rmcFreshness = 11;
    fixState.ggaFreshness = 11;
    fixState.gsaFreshness = 11;
    fixState.gsvFreshness = 11;

    BytesPort port(data, size);
    while (!port.finished()) {
        nmeaReaderPass(port);
    }
    handleEmptyRead(fixState);
    BytesPort again(data, size);
    NmeaLine line;
    while (readNmeaLine(again, line)) {
        const std::string_view text = line.text();
        handleRmc(text, fixState);
        handleGga(text, fixState);
        handleGsa(text, fixState);
        handleGsv(text, fixState);
    }
    return 0;
}
