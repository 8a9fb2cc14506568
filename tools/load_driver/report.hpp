// The run's figures and verdict as printed at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "latency.hpp"
#include "memory.hpp"
#include "options.hpp"

namespace tlvn_load {

struct Report {
    Options options;
    std::uint64_t sent = 0;
    std::uint64_t ai_requests = 0;
    std::uint64_t broadcasts = 0;
    std::uint64_t visits = 0;
    // AI requests the program refused for want of a slot, printed beside the request count.
    std::uint64_t refused_ai = 0;
    Latencies latencies;
    // Wall time of the client phase, the divisor of requests per second.
    std::chrono::duration<double> client_phase{0};
    MemoryFigures memory;
    // Empty when no exit code was obtained; the report then prints "none".
    std::optional<int> exit_code;
    std::vector<std::string> failures;
    // Every failure recorded; it can exceed failures.size(), since only the first are kept as
    // texts.
    std::size_t failure_count = 0;

    // The verdict rests on the failure count alone, not on the memory figures or the exit code.
    [[nodiscard]] bool passed() const { return failure_count == 0; }
};

void print_report(std::ostream& out, Report& report);

}  // namespace tlvn_load
