// Write and read back documents of path-like records, in MB/s, with a plain
// copy of the same bytes beside the writer: the rate no writer can pass.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/side_by_side.hpp"
#include "tlvn_link/json/json.hpp"

namespace {

namespace json = tlvn_link::json;

struct PathRecord {
    std::uint32_t path_type = 0;
    std::int32_t runway_number = 0;
    std::int32_t runway_designator = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t name_index = 0;
    float path_width = 0;

    static constexpr std::string_view json_name = "PathRecord";
    static constexpr auto json_fields = std::tuple{
        json::field("path_type", &PathRecord::path_type),
        json::field("runway_number", &PathRecord::runway_number),
        json::field("runway_designator", &PathRecord::runway_designator),
        json::field("start", &PathRecord::start),
        json::field("end", &PathRecord::end),
        json::field("name_index", &PathRecord::name_index),
        json::field("path_width", &PathRecord::path_width),
    };
};

std::vector<PathRecord> make_paths(std::size_t count) {
    std::vector<PathRecord> paths;
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        paths.push_back(PathRecord{n % 5, static_cast<std::int32_t>(n % 36), -1, n, n + 1, n % 200,
                                   12.5f + static_cast<float>(n % 97) * 0.37f});
    }
    return paths;
}

// About 120 KB, 2.5 MB and 25 MB of text.
constexpr std::int64_t document_sizes[] = {1'000, 20'000, 200'000};

std::size_t records(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

void with_sizes(benchmark::internal::Benchmark* b) {
    for (const std::int64_t size : document_sizes) b->Arg(size);
}

void BM_WritePaths(benchmark::State& state) {
    const auto paths = make_paths(records(state));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = json::write(paths);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WritePaths)->Apply(with_sizes);

// The same into a buffer kept from the previous run: no growth, no page faults.
void BM_WritePathsReusedBuffer(benchmark::State& state) {
    const auto paths = make_paths(records(state));
    std::string buffer;
    for (auto _ : state) {
        buffer.clear();
        json::Writer w(std::move(buffer));
        json::write_value(w, paths);
        buffer = std::move(w).take();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_WritePathsReusedBuffer)->Apply(with_sizes);

void BM_ReadPaths(benchmark::State& state) {
    const std::string text = json::write(make_paths(records(state)));
    for (auto _ : state) {
        auto paths = json::read<std::vector<PathRecord>>(text);
        if (!paths) state.SkipWithError(paths.error().message().c_str());
        benchmark::DoNotOptimize(paths);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadPaths)->Apply(with_sizes);

// The writer's text copied into a buffer of its size, kept between runs, the
// reference for the writer into a reused buffer.
void BM_MemcpySameBytes(benchmark::State& state) {
    const std::string text = json::write(make_paths(records(state)));
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemcpySameBytes)->Apply(with_sizes);

// The same copy into a new buffer every time, as the writer's own text is:
// the allocation and first touch of the pages are counted on both sides.
void BM_MemcpyFreshBuffer(benchmark::State& state) {
    const std::string text = json::write(make_paths(records(state)));
    for (auto _ : state) {
        std::unique_ptr<char[]> copy(new char[text.size()]);
        std::memcpy(copy.get(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemcpyFreshBuffer)->Apply(with_sizes);

std::vector<tlvn_bench::Comparison> comparisons() {
    std::vector<tlvn_bench::Comparison> list;
    for (const std::int64_t size : document_sizes) {
        std::string arg = "/";
        arg += std::to_string(size);
        const std::string records = std::to_string(size) + " records";
        list.push_back({"write B/s vs fresh memcpy, " + records,
                        {"BM_WritePaths" + arg, "bytes_per_second"},
                        {"BM_MemcpyFreshBuffer" + arg, "bytes_per_second"}});
        list.push_back({"reused-buffer write B/s vs memcpy, " + records,
                        {"BM_WritePathsReusedBuffer" + arg, "bytes_per_second"},
                        {"BM_MemcpySameBytes" + arg, "bytes_per_second"}});
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) { return tlvn_bench::run_side_by_side(argc, argv, comparisons()); }
