#include "support/side_by_side.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>

namespace tlvn_bench {
namespace {

// The console table as usual, every counter kept for the summary.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, as the library's own reporter does by default.
    KeepingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) counters_[run.benchmark_name()] = run.counters;
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> value(const Figure& figure) const {
        const auto run = counters_.find(figure.run);
        if (run == counters_.end()) return std::nullopt;
        const auto counter = run->second.find(figure.counter);
        if (counter == run->second.end()) return std::nullopt;
        return counter->second.value;
    }

private:
    std::map<std::string, benchmark::UserCounters> counters_;
};

// Three significant digits with the console table's prefixes: powers of
// 1024 for bytes, of 1000 for everything else.
std::string human(double value, const std::string& counter) {
    const double base = counter == "bytes_per_second" ? 1024.0 : 1000.0;
    static constexpr const char* prefixes[] = {"k", "M", "G"};
    const char* prefix = "";
    for (const char* next : prefixes) {
        if (value < base) break;
        value /= base;
        prefix = next;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3g%s", value, prefix);
    return text;
}

}  // namespace

int run_side_by_side(int argc, char** argv, const std::vector<Comparison>& comparisons) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool header = false;
    for (const Comparison& c : comparisons) {
        const auto measured = reporter.value(c.measured);
        const auto reference = reporter.value(c.reference);
        if (!measured || !reference) continue;
        if (!header) {
            std::printf("\n%-44s %12s %12s %8s\n", "side by side", "measured", "reference", "ratio");
            header = true;
        }
        const double ratio = *reference != 0 ? *measured / *reference : 0;
        std::printf("%-44s %12s %12s %8.3g\n", c.what.c_str(), human(*measured, c.measured.counter).c_str(),
                    human(*reference, c.reference.counter).c_str(), ratio);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace tlvn_bench
