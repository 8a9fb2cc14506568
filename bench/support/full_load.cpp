#include "support/full_load.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sim_standin/server.hpp>

#include "harness/child_process.hpp"
#include "harness/process_memory.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"

namespace tlvn_bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* icao = "ZZGN";
// Generous: a loaded two-core machine and the largest airport.
constexpr auto load_wait = 300s;
constexpr double mib = 1024.0 * 1024.0;

std::string ask(tlvn_e2e::WsClient& client, const std::string& text) {
    if (!client.send_text(text)) return "<not sent>";
    return client.receive_text().value_or("<nothing>");
}

// Peak resident memory in bytes.
std::optional<std::uint64_t> peak_bytes(pid_t pid) {
    const auto kib = tlvn_harness::process_memory_kib(pid, "VmHWM");
    if (!kib) return std::nullopt;
    return *kib * 1024;
}

template <class Condition>
bool poll_until(Condition condition, std::chrono::milliseconds interval, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

void BM_FullAirportLoad(benchmark::State& state) {
    const auto taxi_paths = static_cast<std::size_t>(state.range(0));
    sim_standin::Server server;
    server.airports().add(sim_standin::generate_airport(taxi_paths, icao));
    server.set_periodic_interval(100ms);
    server.start();

    tlvn_harness::TempRoot root;
    auto options = tlvn_harness::LaunchOptions::in(root);
    options.simconnect_standin = server.address();
    std::optional<tlvn_harness::TlvnLink> serving;
    const std::uint16_t port =
        tlvn_harness::start_serving(serving, std::move(options), [&](std::uint16_t port) { root.write_config(port); });
    tlvn_e2e::WsClient client;
    if (port == 0 || !client.connect(port).accepted) {
        state.SkipWithError(("tlvn_link did not start: " + serving->describe()).c_str());
        return;
    }
    tlvn_harness::TlvnLink& program = *serving;
    // Idle: connected to the simulator and receiving the user aircraft.
    if (!poll_until([&] { return ask(client, "GetData") != "No Data"; }, 20ms, 60s)) {
        state.SkipWithError("tlvn_link did not receive the user aircraft");
        return;
    }
    const auto idle_peak = peak_bytes(program.pid());

    const std::filesystem::path file = root.user_folder() / "GeneratedAirports" / (std::string(icao) + ".json");
    for (auto _ : state) {
        server.clear_calls();
        const auto sent = Clock::now();
        if (!client.send_text(std::string("LoadFacilitiesData:") + icao)) {
            state.SkipWithError("the load command was not sent");
            return;
        }
        // The collector takes the request at its next pass; apart, that wait
        // shows how much of a small load is the collector's idle sleep.
        const bool requested =
            poll_until([&] { return !server.calls("SimConnect_RequestFacilityData").empty(); }, 1ms, load_wait);
        const auto request_seen = Clock::now();
        std::string reply;
        const bool ready =
            requested && poll_until([&] { return (reply = ask(client, "GetFacilitiesData")) == "FacilitiesDataReady"; },
                                    1ms, load_wait);
        const auto done = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(done - sent).count());
        state.counters["load_ms"] = std::chrono::duration<double, std::milli>(done - sent).count();
        state.counters["to_request_ms"] = std::chrono::duration<double, std::milli>(request_seen - sent).count();
        state.counters["after_request_ms"] = std::chrono::duration<double, std::milli>(done - request_seen).count();
        if (!ready) {
            state.SkipWithError(("the load was not reported, last reply: " + reply).c_str());
            return;
        }
    }
    const auto load_peak = peak_bytes(program.pid());
    std::error_code ignored;
    const auto file_size = std::filesystem::file_size(file, ignored);
    if (!idle_peak || !load_peak || file_size == static_cast<std::uintmax_t>(-1)) {
        state.SkipWithError("no peak memory or no airport file");
        return;
    }
    state.counters["taxi_paths"] = static_cast<double>(taxi_paths);
    state.counters["file_MiB"] = static_cast<double>(file_size) / mib;
    state.counters["idle_peak_MiB"] = static_cast<double>(*idle_peak) / mib;
    state.counters["load_peak_MiB"] = static_cast<double>(*load_peak) / mib;
    state.counters["above_idle_MiB"] = static_cast<double>(*load_peak - std::min(*load_peak, *idle_peak)) / mib;
    client.close();
}
}  // namespace

void register_full_airport_load(const std::vector<std::int64_t>& taxi_path_counts) {
    auto* run = benchmark::RegisterBenchmark("BM_FullAirportLoad", BM_FullAirportLoad);
    run->ArgName("taxi_paths")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (const std::int64_t count : taxi_path_counts) run->Arg(count);
}

std::string full_airport_load_run(std::int64_t taxi_paths) {
    return "BM_FullAirportLoad/taxi_paths:" + std::to_string(taxi_paths) + "/iterations:1/manual_time";
}

}  // namespace tlvn_bench
