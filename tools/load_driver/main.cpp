// Load driver: the real tlvn_link against the in-process simulator stand-in,
// with many WebSocket clients sending mixed commands while the stand-in
// streams user-aircraft data and answers AI requests. Checks that every reply
// arrives in order, that the program keeps making progress and that its
// memory stays bounded; prints the figures and PASS or FAIL.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sim_standin/server.hpp>

#include "memory.hpp"
#include "harness/process_memory.hpp"
#include "options.hpp"
#include "reading_client.hpp"
#include "report.hpp"
#include "run_state.hpp"
#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "harness/ws_client.hpp"
#include "visitors.hpp"

namespace tlvn_load {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Also the watchdog's loop period, so the exit, stall and memory checks run about every 100 ms.
constexpr auto sample_interval = 100ms;
constexpr auto start_wait = 60s;
constexpr auto progress_line_interval = 10s;

// The end of the program's output, enough to see why it failed.
std::string last_lines(const std::string& text, std::size_t count) {
    // Walks back from the end counting newlines. For "a\nb\nc\n" with count 1 the result is
    // "\nc\n": the final newline counts as one, and the scan stops just past the next one.
    std::size_t begin = text.size();
    for (std::size_t lines = 0; begin > 0 && lines <= count; --begin)
        if (text[begin - 1] == '\n') ++lines;
    return text.substr(begin);
}

// Asks "GetData" until the program has user-aircraft data: the simulator
// connection is up and the collector runs.
bool wait_for_user_data(std::uint16_t port) {
    // A separate connection used only for this check and closed when the function returns.
    tlvn_harness::BasicWsClient client;
    if (!client.connect(port).accepted) return false;
    const auto deadline = Clock::now() + start_wait;
    while (Clock::now() < deadline) {
        if (!client.send_text("GetData")) return false;
        const auto reply = client.receive_text(10s);
        // A missing reply within 10 s, or "No Data", repeats the request until the deadline.
        if (reply && *reply != "No Data") return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// After the load: a fresh client still gets "pong", then "Quit" ends the program.
void check_alive_and_quit(std::uint16_t port, tlvn_harness::TlvnLink& link, RunState& run, Report& report) {
    tlvn_harness::BasicWsClient client;
    if (!client.connect(port).accepted) return run.fail("after the load: cannot connect");
    if (!client.send_text("ping")) return run.fail("after the load: cannot send");
    for (;;) {
        // Messages other than "pong" are skipped.
        const auto message = client.receive(30s);
        if (!message) return run.fail("after the load: no \"pong\"");
        if (message->data == "pong") break;
    }
    if (!client.send_text("Quit")) return run.fail("cannot send \"Quit\"");
    // Waits up to 30 s for the process to end and records its exit code in the report.
    report.exit_code = link.wait_for_exit(30s);
    if (report.exit_code != 0) run.fail("tlvn_link did not end with exit code 0 after \"Quit\"");
}

class Load {
public:
    explicit Load(const Options& options) : options_(options) { report_.options = options; }

    Report run() {
        server_.set_periodic_interval(std::chrono::milliseconds(options_.period_ms));
        // The port is known once the program serves.
        std::vector<ClientPlan> plans;
        for (unsigned i = 0; i < options_.clients; ++i)
            plans.push_back({0, i, server_.add_ai_object({{"PLANE LATITUDE", 30.0 + 0.01 * i}})});
        server_.start();
        auto launch = tlvn_harness::LaunchOptions::in(root_);
        launch.simconnect_standin = server_.address();
        // start_serving picks the port, so the config is written from a callback that is given it.
        port_ = tlvn_harness::start_serving(
            link_, std::move(launch), [&](std::uint16_t port) { root_.write_config(port); }, tlvn_harness::any_port,
            start_wait);
        if (port_ == 0) return finish("tlvn_link did not start");
        for (ClientPlan& plan : plans) plan.port = port_;
        if (!wait_for_user_data(port_)) return finish("no user-aircraft data from tlvn_link");

        // Sampled before and after the load, and by watch in between.
        sample_memory();
        // The stalled client stays connected through the whole load and is destroyed only after
        // the final checks.
        auto stalled = std::make_unique<StalledClient>(port_, options_.stalled_commands, state_);
        drive(plans);
        sample_memory();
        // For example, max_growth_mib 64 allows a peak of up to start + 65536 KiB; the value is
        // widened to 64 bits before multiplying.
        if (report_.memory.peak_kib > report_.memory.start_kib + std::uint64_t{options_.max_growth_mib} * 1024)
            state_.fail("resident memory grew by more than " + std::to_string(options_.max_growth_mib) + " MiB");
        // The first JSON slot is index json_every / 2, so with json_every 10 more than 5 commands
        // per client are needed for one to be sent.
        const bool json_sent = options_.json_every != 0 && options_.commands > options_.json_every / 2;
        // Exactly one "{}" may come over the whole process, across all clients.
        if (!state_.stopping() && json_sent && state_.first_json_answers() != 1)
            state_.fail("\"{}\" answered " + std::to_string(state_.first_json_answers()) + " JSON commands, not one");
        if (!state_.stopping()) check_alive_and_quit(port_, *link_, state_, report_);
        stalled.reset();
        return finish({});
    }

private:
    void drive(const std::vector<ClientPlan>& plans) {
        std::vector<ClientResult> results(plans.size());
        std::vector<std::uint64_t> visits(options_.churn_threads);
        std::atomic<unsigned> finished{0};
        std::atomic<bool> clients_done{false};
        std::vector<std::thread> threads;
        const auto started = Clock::now();
        // Each reading client writes only its own slot of results, and the joins below come before
        // the results are read.
        for (std::size_t i = 0; i < plans.size(); ++i)
            threads.emplace_back([&, i] {
                results[i] = run_reading_client(plans[i], options_, state_);
                ++finished;
            });
        for (unsigned i = 0; i < options_.churn_threads; ++i)
            threads.emplace_back([&, i] { visits[i] = run_visits(port_, i, options_, clients_done, state_); });

        // Returns once all reading clients finished; after a failure it keeps waiting, because the
        // clients stop on their own.
        watch([&] { return finished == plans.size(); });
        report_.client_phase = Clock::now() - started;
        // Set before joining, so the churn threads leave their loop and the joins can end.
        clients_done = true;
        for (std::thread& thread : threads) thread.join();

        for (ClientResult& result : results) {
            report_.sent += result.sent;
            report_.ai_requests += result.ai_requests;
            report_.broadcasts += result.broadcasts;
            report_.latencies.merge(result.latencies);
        }
        for (const std::uint64_t count : visits) report_.visits += count;
        check_unanswered_ai(plans, results);
    }

    // An AI request goes unanswered only when the program refused it for want
    // of a free request slot, and said so in its log.
    void check_unanswered_ai(const std::vector<ClientPlan>& plans, const std::vector<ClientResult>& results) {
        if (state_.stopping()) return;
        // The object id is parsed from just after this text; for example, a record ending "... for
        // 12" counts one refusal for object 12.
        const std::string refusal = "unable to find_empty_location for ";
        std::map<std::uint32_t, std::uint64_t> refused;
        for (const std::string& record : tlvn_harness::records_containing(root_.log_path(), refusal)) {
            const auto at = record.find(refusal) + refusal.size();
            refused[static_cast<std::uint32_t>(std::stoul(record.substr(at)))]++;
            ++report_.refused_ai;
        }
        // operator[] yields 0 for objects never refused, so a client with no unanswered requests
        // matches.
        for (std::size_t i = 0; i < plans.size(); ++i)
            if (results[i].unanswered_ai != refused[plans[i].ai_object])
                state_.fail("client " + std::to_string(i) + ": " + std::to_string(results[i].unanswered_ai) +
                            " AI requests unanswered, " + std::to_string(refused[plans[i].ai_object]) +
                            " refused in the log");
    }

    // The watchdog: samples memory, sees that the program runs and that some
    // client received something lately, until done() or the run stops.
    template <class Done>
    void watch(Done done) {
        std::uint64_t last_progress = state_.progress();
        auto last_change = Clock::now();
        auto last_clear = Clock::now();
        auto last_line = Clock::now();
        const auto started = Clock::now();
        while (!done()) {
            std::this_thread::sleep_for(sample_interval);
            if (state_.stopping()) continue;  // the clients stop within a second
            // An exited process fails the run, and the loop then waits for done() as after any
            // other failure.
            if (!link_->running()) {
                state_.fail("tlvn_link ended during the run");
                continue;
            }
            sample_memory();
            const auto now = Clock::now();
            // progress counts messages received by all clients, and any change restarts the stall
            // timer.
            if (const std::uint64_t progress = state_.progress(); progress != last_progress) {
                last_progress = progress;
                last_change = now;
            } else if (now - last_change > std::chrono::seconds(options_.stall_seconds)) {
                // With stall_seconds 20, an unchanged count for more than 20 s fails the run.
                state_.fail("no message reached any client for " + std::to_string(options_.stall_seconds) + " s");
            }
            // The stand-in logs every call; keep the driver's own memory flat.
            if (now - last_clear > 1s) {
                server_.clear_calls();
                last_clear = now;
            }
            if (now - last_line > progress_line_interval) {
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - started).count();
                std::cerr << "[" << seconds << " s] messages received " << last_progress << ", VmRSS "
                          << report_.memory.end_kib << " KiB" << std::endl;
                last_line = now;
            }
        }
    }

    void sample_memory() {
        // Skipped until the process exists; a failed read of VmRSS adds no sample.
        if (link_)
            if (const auto kib = tlvn_harness::process_memory_kib(link_->pid(), "VmRSS")) report_.memory.sample(*kib);
    }

    Report finish(const std::string& failure) {
        if (!failure.empty()) state_.fail(failure);
        // On failure, prints the last 40 lines of the program's output and kills the process so it
        // does not outlive the driver.
        if (link_ && !state_.failures().empty() && link_->running()) {
            std::cerr << last_lines(link_->describe(), 40) << "\n";
            link_->kill();
        }
        report_.failures = state_.failures();
        report_.failure_count = state_.failure_count();
        return report_;
    }

    // A reference, so the Options passed in must outlive the Load, as main's do.
    const Options& options_;
    sim_standin::Server server_;
    tlvn_harness::TempRoot root_;
    std::uint16_t port_ = 0;
    // Empty until start_serving launches the program; sample_memory and finish check it first.
    std::optional<tlvn_harness::TlvnLink> link_;
    // Shared with every client thread, which reports failures through it and reads stopping().
    RunState state_;
    Report report_;
};

}  // namespace
}  // namespace tlvn_load

int main(int argc, char** argv) {
    // The arguments after the program name.
    const auto parsed = tlvn_load::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        const tlvn_load::Usage& usage = parsed.error();
        (usage.error ? std::cerr : std::cout) << usage.text;
        // Usage without an error goes to stdout and exits 0; with an error, it goes to stderr and
        // exits 2.
        return usage.error ? 2 : 0;
    }
    const auto& options = parsed.value();
    tlvn_load::Report report = tlvn_load::Load(options).run();
    tlvn_load::print_report(std::cout, report);
    // Exit code 1 when the report holds any failure.
    return report.passed() ? 0 : 1;
}
