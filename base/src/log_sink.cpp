#include "tlvn_base/log_sink.hpp"

#include <atomic>

namespace tlvn_base {
namespace {

std::atomic<const LogSink*> installed{nullptr};

}  // namespace

void install_log_sink(const LogSink& sink) noexcept { installed.store(&sink, std::memory_order_release); }

bool log_enabled(LogLevel level) noexcept {
    const LogSink* sink = installed.load(std::memory_order_acquire);
    return sink != nullptr && sink->enabled(level);
}

void log_write(LogLevel level, const char* target, int line, std::string_view message) {
    if (const LogSink* sink = installed.load(std::memory_order_acquire)) sink->write(level, target, line, message);
}

}  // namespace tlvn_base
