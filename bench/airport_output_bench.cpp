// The taxi-point graph (build and merge), the whole airport document, and the
// read-back of a raw dump as "FacilitiesJson:" does it (read, parse, convert,
// graph, write the airport file) on generated airports from 1,000 to 50,000
// taxi paths, with the pairwise merge alone beside them at 1,000 to 10,000;
// then the full load of the largest airport from the simulator stand-in
// through the real program, with its peak memory.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "pairwise_merge.hpp"
#include "sim_standin/facilities.hpp"
#include "support/full_load.hpp"
#include "support/side_by_side.hpp"
#include "tlvn_link/airport_output/airport.hpp"
#include "tlvn_link/airport_output/airport_writer.hpp"
#include "tlvn_link/airport_output/airport_lists.hpp"
#include "tlvn_link/airport_output/gate.hpp"
#include "tlvn_link/airport_output/output_record.hpp"
#include "tlvn_link/commands/dump_readback.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "path_calculator.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"

namespace {

namespace json = tlvn_link::json;
namespace taxi_graph = tlvn_link::airport_output::test;
namespace airport_output = tlvn_link::airport_output;
namespace sim_types = tlvn_link::sim_types;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t sizes[] = {1'000, 10'000, 50'000};

std::string dump_text(std::size_t taxi_paths) { return sim_standin::generate_airport(taxi_paths).dump(); }

// One generated airport per size, read through the raw dump as a read-back
// would; built once per process.
const sim_types::JSONCollector& collector_with(std::size_t taxi_paths) {
    static std::map<std::size_t, sim_types::JSONCollector> cache;
    auto found = cache.find(taxi_paths);
    if (found == cache.end()) {
        auto collector = json::read<sim_types::JSONCollector>(dump_text(taxi_paths));
        if (!collector) throw std::runtime_error(collector.error().message());
        found = cache.emplace(taxi_paths, std::move(*collector)).first;
    }
    return found->second;
}

taxi_graph::TaxiGraph built_graph(const sim_types::JSONCollector& c) {
    taxi_graph::TaxiGraph graph;
    taxi_graph::build_taxi_points_from_paths(graph, c.taxi_paths, c.taxi_points, c.gates, c.taxi_names);
    return graph;
}

// Milliseconds per run, as a counter that the side-by-side summary can read.
class RunTimer {
public:
    explicit RunTimer(benchmark::State& state) : state_(state) {}
    ~RunTimer() {
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
        state_.counters["ms_per_run"] = state_.iterations() > 0 ? total / static_cast<double>(state_.iterations()) : 0;
    }

private:
    benchmark::State& state_;
    Clock::time_point start_ = Clock::now();
};

void report(benchmark::State& state, const sim_types::JSONCollector& c) {
    state.counters["taxi_paths"] = static_cast<double>(c.taxi_paths.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.taxi_paths.size()));
}

void BM_TaxiGraphLinear(benchmark::State& state) {
    const auto& c = collector_with(static_cast<std::size_t>(state.range(0)));
    std::size_t nodes = 0;
    {
        RunTimer timer(state);
        // The network the airport file writer builds and merges.
        for (auto _ : state) {
            airport_output::TaxiNetwork network =
                airport_output::build_taxi_network(c.taxi_paths, c.taxi_points, c.gates, c.taxi_names);
            airport_output::merge_coincident(network);
            nodes = network.nodes.size();
            benchmark::DoNotOptimize(network.nodes.data());
        }
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    report(state, c);
}
BENCHMARK(BM_TaxiGraphLinear)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

// The graph built and merged pairwise, every pair of nodes compared; at
// 10,000 paths one run takes many seconds.
void BM_TaxiGraphPairwise(benchmark::State& state) {
    const auto& c = collector_with(static_cast<std::size_t>(state.range(0)));
    std::size_t nodes = 0;
    {
        RunTimer timer(state);
        for (auto _ : state) {
            taxi_graph::TaxiGraph graph = built_graph(c);
            taxi_graph::reference::pairwise_merge(graph);
            nodes = graph.nodes.size();
            benchmark::DoNotOptimize(graph.nodes.data());
        }
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    report(state, c);
}
BENCHMARK(BM_TaxiGraphPairwise)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The document the airport file writer stores, handed out in pieces as the
// writer hands it to its files, without the file writes; its size.
std::size_t airport_document_bytes(const sim_types::JSONCollector& c) {
    airport_output::Airport airport = airport_output::Airport::from_facility_data(*c.airport);
    airport.rawTaxiPoints = airport_output::build_taxi_network(c.taxi_paths, c.taxi_points, c.gates, c.taxi_names);
    airport_output::merge_coincident(airport.rawTaxiPoints);
    airport.gates = airport_output::convert_all<airport_output::Gate>(c.gates, airport_output::Gate::from_raw);
    static_cast<airport_output::AirportLists&>(airport) = airport_output::AirportLists::from_collection(c);
    std::size_t bytes = 0;
    airport_output::write_record_in_pieces(airport, 256 * 1024, [&bytes](std::string_view piece) {
        bytes += piece.size();
        benchmark::DoNotOptimize(piece.data());
    });
    return bytes;
}

void BM_AirportDocument(benchmark::State& state) {
    const auto& c = collector_with(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = airport_document_bytes(c);
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    report(state, c);
}
BENCHMARK(BM_AirportDocument)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

// A working folder whose "../Editor/StreamingAirports/DebugAirports/" holds
// the dumps, and a user profile for the airport files; the process works there.
class ReadBackFolders {
public:
    ReadBackFolders() {
        root_ = std::filesystem::temp_directory_path() / ("tlvn_readback_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "work");
        std::filesystem::create_directories(root_ / "profile");
        std::filesystem::current_path(root_ / "work");
        ::setenv("USERPROFILE", (root_ / "profile").c_str(), 1);
        std::filesystem::create_directories(
            std::filesystem::path(tlvn_link::airport_output::airport_writer::raw_dump_path("ZZ")).parent_path());
    }
    ~ReadBackFolders() {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    // The dump id of a generated airport of that size, written once.
    std::string dump_of(std::size_t taxi_paths) {
        const std::string id = "ZZ" + std::to_string(taxi_paths);
        const std::string path = tlvn_link::airport_output::airport_writer::raw_dump_path(id);
        if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << dump_text(taxi_paths);
        return id;
    }

private:
    std::filesystem::path root_;
};

ReadBackFolders& folders() {
    static ReadBackFolders f;
    return f;
}

void BM_ReadBack(benchmark::State& state) {
    const auto taxi_paths = static_cast<std::size_t>(state.range(0));
    const std::string id = folders().dump_of(taxi_paths);
    {
        RunTimer timer(state);
        for (auto _ : state) {
            const auto collector = tlvn_link::commands::read_airport_dump(id);
            if (!collector) {
                state.SkipWithError("the dump was not read");
                return;
            }
            airport_output::airport_writer::generate_airport_file(*collector);
        }
    }
    state.counters["taxi_paths"] = static_cast<double>(taxi_paths);
}
BENCHMARK(BM_ReadBack)->Arg(sizes[0])->Arg(sizes[1])->Arg(sizes[2])->Unit(benchmark::kMillisecond);

std::string run(const char* name, std::int64_t size) { return std::string(name) + "/" + std::to_string(size); }

}  // namespace

int main(int argc, char** argv) {
    tlvn_bench::register_full_airport_load({sizes[2]});
    std::vector<tlvn_bench::Comparison> comparisons;
    for (const std::int64_t size : {sizes[0], sizes[1]})
        comparisons.push_back({"ms, read-back vs pairwise merge, " + std::to_string(size) + " paths",
                               {run("BM_ReadBack", size), "ms_per_run"},
                               {run("BM_TaxiGraphPairwise", size), "ms_per_run"}});
    comparisons.push_back({"ms, read-back " + std::to_string(sizes[2]) + " vs " + std::to_string(sizes[1]) + " paths",
                           {run("BM_ReadBack", sizes[2]), "ms_per_run"},
                           {run("BM_ReadBack", sizes[1]), "ms_per_run"}});
    comparisons.push_back({"ms, graph " + std::to_string(sizes[2]) + " vs " + std::to_string(sizes[1]) + " paths",
                           {run("BM_TaxiGraphLinear", sizes[2]), "ms_per_run"},
                           {run("BM_TaxiGraphLinear", sizes[1]), "ms_per_run"}});
    // From the collector's request to the reported load (the file is written
    // before that), beside the same airport read back from its dump; the whole
    // wait from the command is the run's load_ms.
    const std::string load = tlvn_bench::full_airport_load_run(sizes[2]);
    comparisons.push_back({"ms, full load from the request vs read-back, " + std::to_string(sizes[2]) + " paths",
                           {load, "after_request_ms"},
                           {run("BM_ReadBack", sizes[2]), "ms_per_run"}});
    comparisons.push_back({"MiB, load peak above idle vs airport file, " + std::to_string(sizes[2]) + " paths",
                           {load, "above_idle_MiB"},
                           {load, "file_MiB"}});
    return tlvn_bench::run_side_by_side(argc, argv, comparisons);
}
