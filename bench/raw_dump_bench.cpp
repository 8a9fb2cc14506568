// Write and read back the raw dump of a generated airport with 20,000 taxi
// paths, in MB/s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "sim_standin/facilities.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"

namespace {

namespace json = tlvn_link::json;
using tlvn_link::sim_types::JSONCollector;

constexpr std::size_t taxi_path_count = 20'000;

// The generator writes the dump form; reading it once gives the collector.
JSONCollector generated_collector() {
    const auto text = sim_standin::generate_airport(taxi_path_count).dump();
    auto collector = json::read<JSONCollector>(text);
    if (!collector) throw std::runtime_error(collector.error().message());
    return std::move(*collector);
}

void BM_WriteRawDump(benchmark::State& state) {
    const auto collector = generated_collector();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = json::write(collector);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteRawDump);

void BM_ReadRawDump(benchmark::State& state) {
    const std::string text = json::write(generated_collector());
    for (auto _ : state) {
        auto collector = json::read<JSONCollector>(text);
        if (!collector) state.SkipWithError(collector.error().message().c_str());
        benchmark::DoNotOptimize(collector);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadRawDump);

}  // namespace
