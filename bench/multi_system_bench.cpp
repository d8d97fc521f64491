// Sentences per second of a receiver of four systems through the dispatch, the handlers
// and every computation they call: epochs of fourteen sentences (GNRMC, GNGGA, four
// GNGSA with system ids, GSV groups for GPS, GLONASS, Galileo and BeiDou), beside the
// GPS-only figure of BM_DispatchPipeline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "gps/reader.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "settings/settings.h"
#include "sim/simulator.h"

namespace {

// At thirteen lines an epoch, with one RMC and one GGA each, this makes 910,000 lines a pass.
constexpr int64_t kEpochs = 70000;  // about a million sentences

// XORs the characters that stand between the dollar sign and the star. A XOR of bytes stays below
// 256, so the sum is two hex digits and the tail, with its final null, takes six of the eight
// bytes.
std::string withChecksum(const std::string& body) {
    unsigned sum = 0;
    for (const char c : body) {
        // Without the cast, a character above 127 could be negative where char is signed and set
        // bits beyond the low eight.
        sum ^= static_cast<unsigned char>(c);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

// The GPS-only simulator's RMC and GGA, spoken as "GN", and the other sentences of a
// u-blox receiver around them.
const std::vector<std::string>& multiSystemLines() {
    static const std::vector<std::string> all = [] {
        sim::SimOptions options;
        options.epochs = kEpochs;
        const std::string gps = sim::generateNmea(options);
        std::vector<std::string> lines;
        std::string_view rest = gps;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            // Text without a final newline is taken whole, and `rest` must then be emptied or the
            // loop would not end.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (!line.starts_with("$GPRMC") && !line.starts_with("$GPGGA")) {
                continue;
            }
            // Keeps what lies between "$GP" and the star, so "$GPRMC,...*hh" becomes "GNRMC,...".
            // The old checksum can't be reused: P (50 hex) turned into N (4E hex) changes it by 1E
            // hex.
            const std::size_t star = line.find('*');
            lines.push_back(withChecksum("GN" + std::string(line.substr(3, star - 3))));
            // The eleven fixed sentences follow the GGA alone, so they come once an epoch.
            if (line.starts_with("$GPRMC")) {
                continue;
            }
            // Twelve satellite places, unused ones left empty, then three dilution figures and the
            // system id.
            lines.push_back(withChecksum("GNGSA,A,3,02,05,12,13,15,,,,,,,,1.8,0.9,1.5,1"));
            lines.push_back(withChecksum("GNGSA,A,3,65,66,80,,,,,,,,,,1.8,0.9,1.5,2"));
            lines.push_back(withChecksum("GNGSA,A,3,11,19,30,,,,,,,,,,1.8,0.9,1.5,3"));
            lines.push_back(withChecksum("GNGSA,A,3,06,21,,,,,,,,,,,1.8,0.9,1.5,4"));
            // Ten satellites over three messages: four, four and two.
            lines.push_back(
                withChecksum("GPGSV,3,1,10,02,40,083,46,05,17,308,41,12,07,344,39,13,22,228,45"));
            lines.push_back(
                withChecksum("GPGSV,3,2,10,15,60,120,35,24,10,020,30,40,30,200,33,29,05,150,20"));
            lines.push_back(withChecksum("GPGSV,3,3,10,25,15,310,28,31,44,070,39"));
            lines.push_back(
                withChecksum("GLGSV,2,1,06,65,30,040,38,66,50,140,40,72,12,250,22,80,70,010,44"));
            lines.push_back(withChecksum("GLGSV,2,2,06,81,05,005,,82,20,100,25"));
            lines.push_back(
                withChecksum("GAGSV,1,1,04,11,25,100,37,19,35,190,36,30,08,060,20,02,45,300,42"));
            lines.push_back(withChecksum("GBGSV,1,1,03,06,55,220,41,14,15,330,28,21,65,080,45"));
        }
        return lines;
    }();
    return all;
}

void BM_MultiSystemDispatch(benchmark::State& state) {
    // Built on the first call, before the loop, so generating the lines is not timed.
    const std::vector<std::string>& all = multiSystemLines();
    for (auto _ : state) {
        // Each pass starts from the same settings, fix and trip counters, with the reset kept out
        // of the timing.
        state.PauseTiming();
        initSettings();
        initFixState(dateOrder());
        {
            // The inner block releases the lock before the timed dispatch begins.
            std::lock_guard lock(tripCountersMutex);
            tripCounters = TripCounters{};
        }
        state.ResumeTiming();
        for (const std::string& line : all) {
            benchmark::DoNotOptimize(dispatchLine(line, fixState));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
    // Read after the loop, so both counters show the state that the last pass left.
    state.counters["fixValid"] = fixState.fixValid ? 1 : 0;
    state.counters["satellitesInView"] = fixState.satellitesInView;
}
BENCHMARK(BM_MultiSystemDispatch)->Unit(benchmark::kMillisecond);

}  // namespace
