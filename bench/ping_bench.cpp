// "ping" round trips against the real tlvn_link (a child process with its own
// per-user folder, no simulator) beside the same round trips against a bare
// Boost.Beast echo server in this process: rate, median and 99th-percentile
// latency, and the ratio of each to the echo server's. Three conditions:
//
// - idle: one client, one ping at a time;
// - contended: the same, with one spinning thread per core that this process
//   may run on (taskset), at its own priority, from before the server starts:
//   the program runs beside a simulator that keeps every core busy;
// - pipelined: four clients with eight pings each sent back to back, timed
//   from the first send; the first and the second reply of each burst apart.

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "harness/child_process.hpp"
#include "harness/serving.hpp"
#include "support/side_by_side.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"
#include "support/ws_echo_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Fixed, so that both sides give their percentiles over the same count.
constexpr std::int64_t round_trips = 20'000;
constexpr int warm_up = 500;
constexpr int pipelined_clients = 4;
constexpr int in_flight = 8;
constexpr std::int64_t bursts = 2'000;

double percentile_us(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

double micros_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// One spinning thread per core of this process's affinity, until destroyed.
class Spinners {
public:
    Spinners() {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        const int count = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~Spinners() {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }
    Spinners(const Spinners&) = delete;
    Spinners& operator=(const Spinners&) = delete;

private:
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> threads_;
};

// What a case measures against: the real program or the echo server, with
// its clients connected.
class Target {
public:
    virtual ~Target() = default;
    // Empty when serving; otherwise why not.
    virtual std::string connect(std::vector<std::unique_ptr<tlvn_e2e::WsClient>>& clients) = 0;
};

class TlvnLinkTarget : public Target {
public:
    std::string connect(std::vector<std::unique_ptr<tlvn_e2e::WsClient>>& clients) override {
        const std::uint16_t port = tlvn_harness::start_serving(program_, tlvn_harness::LaunchOptions::in(root_),
                                                               [&](std::uint16_t port) { root_.write_config(port); });
        if (port == 0) return "tlvn_link did not start: " + program_->describe();
        for (auto& client : clients)
            if (!client->connect(port).accepted) return "tlvn_link did not accept: " + program_->describe();
        return {};
    }

private:
    tlvn_harness::TempRoot root_;
    std::optional<tlvn_harness::TlvnLink> program_;
};

class EchoTarget : public Target {
public:
    std::string connect(std::vector<std::unique_ptr<tlvn_e2e::WsClient>>& clients) override {
        for (auto& client : clients)
            if (!client->connect(server_.port()).accepted) return "the echo server did not accept";
        return {};
    }

private:
    tlvn_bench::WsEchoServer server_;
};

using MakeTarget = std::function<std::unique_ptr<Target>()>;

std::vector<std::unique_ptr<tlvn_e2e::WsClient>> connected(benchmark::State& state, Target& target, int count) {
    std::vector<std::unique_ptr<tlvn_e2e::WsClient>> clients;
    for (int i = 0; i < count; ++i) clients.push_back(std::make_unique<tlvn_e2e::WsClient>());
    if (const std::string failure = target.connect(clients); !failure.empty()) {
        state.SkipWithError(failure.c_str());
        clients.clear();
    }
    return clients;
}

bool ping_once(tlvn_e2e::WsClient& client) { return client.send_text("ping") && client.receive_text(); }

// One text out, one reply back, per iteration.
void round_trips_of(benchmark::State& state, const MakeTarget& make) {
    const auto target = make();
    auto clients = connected(state, *target, 1);
    if (clients.empty()) return;
    tlvn_e2e::WsClient& client = *clients.front();
    for (int i = 0; i < warm_up; ++i)
        if (!ping_once(client)) {
            state.SkipWithError(("no reply while warming up: " + client.last_error()).c_str());
            return;
        }
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto sent = Clock::now();
        if (!ping_once(client)) {
            state.SkipWithError(("no reply: " + client.last_error()).c_str());
            return;
        }
        samples.push_back(micros_since(sent));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["p50_us"] = percentile_us(samples, 0.50);
    state.counters["p99_us"] = percentile_us(samples, 0.99);
    for (auto& each : clients) each->close();
}

// One client's bursts: each reply timed from the burst's first send.
struct BurstTimes {
    std::vector<double> first;
    std::vector<double> second;
    std::vector<double> every;
    std::string failure;
};

void send_bursts(tlvn_e2e::WsClient& client, std::int64_t count, BurstTimes& times) {
    for (std::int64_t burst = 0; burst < count; ++burst) {
        const auto sent = Clock::now();
        for (int i = 0; i < in_flight; ++i)
            if (!client.send_text("ping")) {
                times.failure = "not sent: " + client.last_error();
                return;
            }
        for (int i = 0; i < in_flight; ++i) {
            if (!client.receive_text()) {
                times.failure = "no reply: " + client.last_error();
                return;
            }
            const double took = micros_since(sent);
            if (i == 0) times.first.push_back(took);
            if (i == 1) times.second.push_back(took);
            times.every.push_back(took);
        }
    }
}

// Every client sends its bursts from a thread of its own; one iteration is
// one round of bursts from all of them.
void pipelined_of(benchmark::State& state, const MakeTarget& make) {
    const auto target = make();
    auto clients = connected(state, *target, pipelined_clients);
    if (clients.empty()) return;
    for (auto& client : clients)
        for (int i = 0; i < warm_up / in_flight; ++i)
            if (!ping_once(*client)) {
                state.SkipWithError(("no reply while warming up: " + client->last_error()).c_str());
                return;
            }
    std::vector<BurstTimes> times(clients.size());
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < clients.size(); ++i)
            threads.emplace_back([&, i] { send_bursts(*clients[i], bursts, times[i]); });
        for (std::thread& thread : threads) thread.join();
    }
    BurstTimes all;
    for (BurstTimes& each : times) {
        if (!each.failure.empty()) {
            state.SkipWithError(each.failure.c_str());
            return;
        }
        all.first.insert(all.first.end(), each.first.begin(), each.first.end());
        all.second.insert(all.second.end(), each.second.begin(), each.second.end());
        all.every.insert(all.every.end(), each.every.begin(), each.every.end());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(all.every.size()));
    state.counters["p50_us"] = percentile_us(all.every, 0.50);
    state.counters["p99_us"] = percentile_us(all.every, 0.99);
    state.counters["first_p50_us"] = percentile_us(all.first, 0.50);
    state.counters["second_p50_us"] = percentile_us(all.second, 0.50);
    for (auto& each : clients) each->close();
}

const MakeTarget tlvn_link = [] { return std::make_unique<TlvnLinkTarget>(); };
const MakeTarget echo = [] { return std::make_unique<EchoTarget>(); };

void BM_PingTlvnLink(benchmark::State& state) { round_trips_of(state, tlvn_link); }
void BM_PingBeastEcho(benchmark::State& state) { round_trips_of(state, echo); }

// The spinners start before the server, so that it starts on busy cores too.
void BM_PingTlvnLinkContended(benchmark::State& state) {
    const Spinners spinners;
    round_trips_of(state, tlvn_link);
}
void BM_PingBeastEchoContended(benchmark::State& state) {
    const Spinners spinners;
    round_trips_of(state, echo);
}

void BM_PingTlvnLinkPipelined(benchmark::State& state) { pipelined_of(state, tlvn_link); }
void BM_PingBeastEchoPipelined(benchmark::State& state) { pipelined_of(state, echo); }

BENCHMARK(BM_PingTlvnLink)->Iterations(round_trips)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PingBeastEcho)->Iterations(round_trips)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PingTlvnLinkContended)->Iterations(round_trips)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PingBeastEchoContended)->Iterations(round_trips)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PingTlvnLinkPipelined)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PingBeastEchoPipelined)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

std::string round_trip_run(std::string_view function) {
    return std::string(function) + "/iterations:" + std::to_string(round_trips) + "/real_time";
}

std::string pipelined_run(std::string_view function) { return std::string(function) + "/iterations:1/real_time"; }

// Rate, median and 99th percentile of one condition, beside the echo server.
std::vector<tlvn_bench::Comparison> latency_of(const std::string& condition, const std::string& link,
                                               const std::string& reference) {
    return {
        {"ping/s " + condition + ", tlvn_link vs echo", {link, "items_per_second"}, {reference, "items_per_second"}},
        {"p50 us " + condition + ", tlvn_link vs echo", {link, "p50_us"}, {reference, "p50_us"}},
        {"p99 us " + condition + ", tlvn_link vs echo", {link, "p99_us"}, {reference, "p99_us"}}};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<tlvn_bench::Comparison> comparisons;
    const auto add = [&](std::vector<tlvn_bench::Comparison> more) {
        comparisons.insert(comparisons.end(), more.begin(), more.end());
    };
    add(latency_of("idle", round_trip_run("BM_PingTlvnLink"), round_trip_run("BM_PingBeastEcho")));
    add(latency_of("contended", round_trip_run("BM_PingTlvnLinkContended"),
                   round_trip_run("BM_PingBeastEchoContended")));
    const std::string link = pipelined_run("BM_PingTlvnLinkPipelined");
    const std::string reference = pipelined_run("BM_PingBeastEchoPipelined");
    add(latency_of("pipelined", link, reference));
    add({{"second vs first reply p50 us, tlvn_link", {link, "second_p50_us"}, {link, "first_p50_us"}},
         {"second vs first reply p50 us, echo", {reference, "second_p50_us"}, {reference, "first_p50_us"}}});
    return tlvn_bench::run_side_by_side(argc, argv, comparisons);
}
