// Sentences per second through the whole pipeline in one process: the line framing,
// the dispatch, the handlers and every computation they call, no output. Beside it, a
// bare parser that only splits the fields and converts the numbers, as the floor.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "gps/nmea_fields.h"
#include "gps/reader.h"
#include "nav/fix_state.h"
#include "nav/trip.h"
#include "settings/settings.h"
#include "sim/simulator.h"

namespace {

constexpr int64_t kSentences = 1000000;

// A generated stream of about one million sentences: 1 Hz epochs of RMC, GGA, GSA and
// GSV messages, a moving position, valid checksums.
const std::string& stream() {
    static const std::string text = [] {
        sim::SimOptions options;
        options.epochs = kSentences / 6;
        return sim::generateNmea(options);
    }();
    return text;
}

const std::vector<std::string_view>& lines() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> split;
        std::string_view rest = stream();
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            split.push_back(rest.substr(0, end + 1));
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        return split;
    }();
    return all;
}

class MemoryPort : public SerialPort {
  public:
    explicit MemoryPort(std::string_view bytes) : bytes_(bytes) {}
    bool readByte(uint8_t& byte) override {
        if (next_ == bytes_.size()) {
            byte = 0;
            return false;
        }
        byte = static_cast<uint8_t>(bytes_[next_++]);
        return true;
    }

  private:
    std::string_view bytes_;
    std::size_t next_ = 0;
};

void startFresh() {
    initSettings();
    initFixState(dateOrder());
    std::lock_guard lock(tripCountersMutex);
    tripCounters = TripCounters{};
}

void BM_ReaderPipeline(benchmark::State& state) {
    const std::string& bytes = stream();
    const int64_t sentences = static_cast<int64_t>(lines().size());
    for (auto _ : state) {
        state.PauseTiming();
        startFresh();
        MemoryPort port(bytes);
        state.ResumeTiming();
        NmeaLine line;
        while (readNmeaLine(port, line)) {
            benchmark::DoNotOptimize(dispatchLine(line.text(), fixState));
        }
    }
    state.SetItemsProcessed(state.iterations() * sentences);
    state.counters["fixValid"] = fixState.fixValid ? 1 : 0;
}
BENCHMARK(BM_ReaderPipeline)->Unit(benchmark::kMillisecond);

void BM_DispatchPipeline(benchmark::State& state) {
    const std::vector<std::string_view>& all = lines();
    for (auto _ : state) {
        state.PauseTiming();
        startFresh();
        state.ResumeTiming();
        for (const std::string_view line : all) {
            benchmark::DoNotOptimize(dispatchLine(line, fixState));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(BM_DispatchPipeline)->Unit(benchmark::kMillisecond);

// The floor: every field split and converted to a number, nothing computed or kept.
void BM_BareParser(benchmark::State& state) {
    const std::vector<std::string_view>& all = lines();
    for (auto _ : state) {
        double sum = 0.0;
        for (const std::string_view line : all) {
            FieldCursor cursor{line};
            std::string_view field;
            while (nextField(cursor, field)) {
                sum += fieldToDouble(field);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(BM_BareParser)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
