#include "tlvn_base/stdout_lines.hpp"

#include <atomic>
#include <cstdio>

namespace tlvn_base {
namespace {

std::atomic<const StdoutSink*> installed{nullptr};

}  // namespace

void install_stdout_sink(const StdoutSink* sink) noexcept { installed.store(sink, std::memory_order_release); }

void write_stdout_line(std::string_view line) {
    if (const StdoutSink* sink = installed.load(std::memory_order_acquire)) {
        sink->write_line(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace tlvn_base
