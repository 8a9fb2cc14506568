// The taxi-point graph (build and merge) and the whole airport document on
// generated airports: the linear merge at 1,000 to 50,000 taxi paths, the
// pairwise reference beside it at 1,000 and 5,000, and the document
// assembly that the airport file writer does before its file writes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "json/json.hpp"
#include "pairwise_merge.hpp"
#include "sim_standin/facilities.hpp"
#include "sim_types/airport.hpp"
#include "sim_types/airport_lists.hpp"
#include "sim_types/gate.hpp"
#include "sim_types/json_collector.hpp"
#include "sim_types/output_record.hpp"
#include "utils/path_calculator.hpp"

namespace {

namespace json = tlvn_link::json;
namespace paths = tlvn_link::utils::path_calculator;
namespace sim_types = tlvn_link::sim_types;

// One generated airport per size, read through the raw dump as a read-back
// would; built once per process.
const sim_types::JSONCollector& collector_with(std::size_t taxi_paths) {
    static std::map<std::size_t, sim_types::JSONCollector> cache;
    auto found = cache.find(taxi_paths);
    if (found == cache.end()) {
        const std::string text = sim_standin::generate_airport(taxi_paths).dump();
        auto collector = json::read<sim_types::JSONCollector>(text);
        if (!collector) throw std::runtime_error(collector.error().message());
        found = cache.emplace(taxi_paths, std::move(*collector)).first;
    }
    return found->second;
}

paths::TaxiGraph built_graph(const sim_types::JSONCollector& c) {
    paths::TaxiGraph graph;
    paths::build_taxi_points_from_paths(graph, c.taxi_paths, c.taxi_points, c.gates, c.taxi_names);
    return graph;
}

void report(benchmark::State& state, const sim_types::JSONCollector& c) {
    state.counters["taxi_paths"] = static_cast<double>(c.taxi_paths.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.taxi_paths.size()));
}

void BM_TaxiGraphLinear(benchmark::State& state) {
    const auto& c = collector_with(static_cast<std::size_t>(state.range(0)));
    std::size_t nodes = 0;
    for (auto _ : state) {
        paths::TaxiGraph graph = built_graph(c);
        paths::merge_coincident_taxi_points(graph);
        nodes = graph.nodes.size();
        benchmark::DoNotOptimize(graph.nodes.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    report(state, c);
}
BENCHMARK(BM_TaxiGraphLinear)->Arg(1'000)->Arg(5'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_TaxiGraphPairwise(benchmark::State& state) {
    const auto& c = collector_with(static_cast<std::size_t>(state.range(0)));
    std::size_t nodes = 0;
    for (auto _ : state) {
        paths::TaxiGraph graph = built_graph(c);
        paths::reference::pairwise_merge(graph);
        nodes = graph.nodes.size();
        benchmark::DoNotOptimize(graph.nodes.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    report(state, c);
}
BENCHMARK(BM_TaxiGraphPairwise)->Arg(1'000)->Arg(5'000)->Unit(benchmark::kMillisecond);

// The document the airport file writer stores, without the file writes.
std::string airport_document(const sim_types::JSONCollector& c) {
    sim_types::Airport airport = sim_types::Airport::from_facility_data(*c.airport);
    paths::TaxiGraph graph = built_graph(c);
    paths::merge_coincident_taxi_points(graph);
    airport.rawTaxiPoints = std::move(graph.nodes);
    airport.gates = sim_types::convert_all<sim_types::Gate>(c.gates, sim_types::Gate::from_raw);
    static_cast<sim_types::AirportLists&>(airport) = sim_types::AirportLists::from_collection(c);
    std::string document;
    airport.serialize(document);
    return document;
}

void BM_AirportDocument(benchmark::State& state) {
    const auto& c = collector_with(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string document = airport_document(c);
        bytes = document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    report(state, c);
}
BENCHMARK(BM_AirportDocument)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

}  // namespace
