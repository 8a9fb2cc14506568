// "ping" round trips against the real tlvn_link (a child process with its own
// per-user folder, no simulator) beside the same round trips against a bare
// Boost.Beast echo server in this process: rate, median and 99th-percentile
// latency, and the ratio of each to the echo server's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.hpp"
#include "support/ports.hpp"
#include "support/side_by_side.hpp"
#include "support/temp_root.hpp"
#include "support/ws_client.hpp"
#include "support/ws_echo_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Fixed, so that both sides give their percentiles over the same count.
constexpr std::int64_t round_trips = 20'000;
constexpr int warm_up = 500;

double percentile_us(std::vector<double>& samples, double fraction) {
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

// One text out, one reply back, per iteration.
void round_trip_loop(benchmark::State& state, tlvn_e2e::WsClient& client, std::string_view text) {
    for (int i = 0; i < warm_up; ++i) {
        if (!client.send_text(text) || !client.receive_text()) {
            state.SkipWithError(("no reply while warming up: " + client.last_error()).c_str());
            return;
        }
    }
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto sent = Clock::now();
        if (!client.send_text(text) || !client.receive_text()) {
            state.SkipWithError(("no reply: " + client.last_error()).c_str());
            return;
        }
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["p50_us"] = percentile_us(samples, 0.50);
    state.counters["p99_us"] = percentile_us(samples, 0.99);
}

void BM_PingTlvnLink(benchmark::State& state) {
    tlvn_e2e::TempRoot root;
    const std::uint16_t port = tlvn_e2e::free_tcp_port();
    root.write_config(port);
    tlvn_e2e::TlvnLink program(tlvn_e2e::LaunchOptions::in(root));
    tlvn_e2e::WsClient client;
    if (!program.wait_until_accepting(port) || !client.connect(port).accepted) {
        state.SkipWithError(("tlvn_link did not start: " + program.describe()).c_str());
        return;
    }
    round_trip_loop(state, client, "ping");
    client.close();
}
BENCHMARK(BM_PingTlvnLink)->Iterations(round_trips)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PingBeastEcho(benchmark::State& state) {
    tlvn_bench::WsEchoServer server;
    tlvn_e2e::WsClient client;
    if (!client.connect(server.port()).accepted) {
        state.SkipWithError("the echo server did not accept");
        return;
    }
    round_trip_loop(state, client, "ping");
    client.close();
}
BENCHMARK(BM_PingBeastEcho)->Iterations(round_trips)->UseRealTime()->Unit(benchmark::kMicrosecond);

std::string run_name(std::string_view function) {
    return std::string(function) + "/iterations:" + std::to_string(round_trips) + "/real_time";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string link = run_name("BM_PingTlvnLink");
    const std::string echo = run_name("BM_PingBeastEcho");
    return tlvn_bench::run_side_by_side(
        argc, argv,
        {{"ping round trips/s, tlvn_link vs echo", {link, "items_per_second"}, {echo, "items_per_second"}},
         {"ping p50 latency us, tlvn_link vs echo", {link, "p50_us"}, {echo, "p50_us"}},
         {"ping p99 latency us, tlvn_link vs echo", {link, "p99_us"}, {echo, "p99_us"}}});
}
