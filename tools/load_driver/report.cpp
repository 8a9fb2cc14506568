/*
 * Formats the finished run as text: the settings, the counts of commands, replies and broadcasts,
 * throughput over the client phase, and reply latencies overall and by reply kind. After them come
 * the program's memory figures and exit code, the kept failure texts, and a final PASS or FAIL
 * taken from Report::passed. print_latency writes one line per set of samples, giving the 50th and
 * 99th percentiles and taking the last sample as the maximum.
 */
#include "report.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <iomanip>

#include "latency.hpp"

namespace tlvn_load {
namespace {

// KiB to MiB: 262144 KiB gives 256.0.
double mib(std::uint64_t kib) { return static_cast<double>(kib) / 1024.0; }
// Microseconds to milliseconds: 1500 gives 1.500 at the caller's precision of three.
double ms(std::uint32_t us) { return static_cast<double>(us) / 1000.0; }

void print_latency(std::ostream& out, const std::string& name, std::vector<std::uint32_t>& samples) {
    const std::uint32_t p50 = percentile(samples, 50);
    const std::uint32_t p99 = percentile(samples, 99);
    // An empty set prints 0 as its maximum instead of reading from an empty vector.
    const std::uint32_t max = samples.empty() ? 0 : samples.back();
    out << name << ": " << samples.size() << " replies, p50 " << ms(p50) << " ms, p99 " << ms(p99) << " ms, max "
        << ms(max) << " ms\n";
}

}  // namespace

void print_report(std::ostream& out, Report& report) {
    const Options& o = report.options;
    const double seconds = report.client_phase.count();
    out << std::fixed << std::setprecision(3);
    out << "load: " << o.clients << " clients x " << o.commands << " commands, window " << o.window << ", "
        << o.ai_percent << "% AI requests, JSON command every " << o.json_every << ", " << o.churn_threads
        << " visitor threads, stalled client with " << o.stalled_commands << " pings, user data every " << o.period_ms
        << " ms\n";
    out << "sent " << report.sent << " commands: " << report.latencies.all().size() << " replies in order, "
        << report.ai_requests << " AI requests (" << report.refused_ai << " refused for want of a slot), "
        << report.broadcasts << " AI broadcasts received; " << report.visits << " visits\n";
    // Precision 0 prints requests per second as a whole number: 100000 commands in 12.5 s give
    // 8000; a zero-length phase prints 0 instead of dividing by zero.
    out << "client phase " << std::setprecision(2) << seconds << " s, " << std::setprecision(0)
        << (seconds > 0 ? static_cast<double>(report.sent) / seconds : 0.0) << " requests/s\n";
    // A local copy, since print_latency takes its samples by non-const reference.
    std::vector<std::uint32_t> all = report.latencies.all();
    out << std::setprecision(3);
    print_latency(out, "reply latency", all);
    // By command, in the order of the reply kinds after "no reply".
    constexpr std::array<std::string_view, reply_kinds - 1> commands{"ping", "GetData", "GetFacilitiesData",
                                                                     "JSON commands"};
    // Index i + 1 skips the first reply kind, the one with no reply; the array's length of
    // reply_kinds - 1 keeps names and kinds in step.
    for (std::size_t i = 0; i < commands.size(); ++i)
        print_latency(out, "  " + std::string(commands[i]), report.latencies.by_reply[i + 1]);
    out << std::setprecision(1) << "tlvn_link VmRSS start " << mib(report.memory.start_kib) << " MiB, peak "
        << mib(report.memory.peak_kib) << " MiB, end " << mib(report.memory.end_kib) << " MiB (growth allowed "
        << o.max_growth_mib << " MiB)\n";
    out << "tlvn_link exit code after \"Quit\": ";
    if (report.exit_code)
        out << *report.exit_code << "\n";
    else
        out << "none (still running or not reached)\n";
    for (const std::string& failure : report.failures) out << "failure: " << failure << "\n";
    // Only the first failures are kept as texts: 25 failures with 20 kept add "... and 5 more".
    if (report.failure_count > report.failures.size())
        out << "... and " << report.failure_count - report.failures.size() << " more\n";
    // std::endl flushes, so the verdict is written out before the program goes on.
    out << (report.passed() ? "PASS" : "FAIL") << std::endl;
}

}  // namespace tlvn_load
