// The process-wide state: the maximum level, the installed logger and the
// one writer of standard output.
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include <spdlog/logger.h>

#include "console_sink.hpp"
#include "console_writer.hpp"
#include "record_pattern.hpp"
#include "rolling_gzip_sink.hpp"
#include "tlvn_base/log_sink.hpp"
#include "tlvn_base/stdout_lines.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"

namespace tlvn_link::logging {
namespace {

struct Facility {
    std::atomic<Level> max_level{Level::Off};
    std::mutex set_up_mutex;
    std::shared_ptr<spdlog::logger> logger;
    // The logger's file output, whose roll thread tests wait for.
    std::shared_ptr<RollingGzipSink> file;
    // Owned by the logger's console output; standard-output lines and the
    // fatal path reach it here.
    std::atomic<ConsoleWriter*> console{nullptr};
};

Facility& facility() {
    static Facility instance;
    return instance;
}

spdlog::level::level_enum to_spdlog(Level level) {
    switch (level) {
        case Level::Error: return spdlog::level::err;
        case Level::Warn: return spdlog::level::warn;
        case Level::Info: return spdlog::level::info;
        case Level::Debug: return spdlog::level::debug;
        case Level::Trace: return spdlog::level::trace;
        case Level::Off: break;
    }
    return spdlog::level::off;
}

constexpr Level configured_level = Level::Warn;

void queue_stdout_line(std::string_view line) {
    if (ConsoleWriter* console = facility().console.load(std::memory_order_acquire)) (void)console->push_line(line);
}

// The libraries below this one write their records and their standard-output
// lines through the base library.
constexpr tlvn_base::LogSink facility_sink{&enabled, &write_formatted};
constexpr tlvn_base::StdoutSink facility_stdout{&queue_stdout_line};

}  // namespace

Level max_level() noexcept { return facility().max_level.load(std::memory_order_acquire); }

std::string_view level_name(Level level) noexcept {
    switch (level) {
        case Level::Error: return "error";
        case Level::Warn: return "warn";
        case Level::Info: return "info";
        case Level::Debug: return "debug";
        case Level::Trace: return "trace";
        case Level::Off: break;
    }
    return "off";
}

tlvn_base::Result<void, std::string> set_up(const std::filesystem::path& log_path, RollRules rules) {
    auto& state = facility();
    std::lock_guard lock(state.set_up_mutex);
    if (state.logger) return std::string("the logging facility is already set up");
    auto created = RollingGzipSink::create(log_path, std::move(rules));
    if (!created) return std::move(created).error();
    try {
        auto file = std::move(created).value();
        auto writer = std::make_shared<ConsoleWriter>(make_stdout_output(), console_queue_bytes);
        auto console = std::make_shared<QueuedConsoleSink>(writer);
        auto logger = std::make_shared<spdlog::logger>("tlvn_link", spdlog::sinks_init_list{file, console});
        logger->set_formatter(make_record_formatter());
        logger->set_level(to_spdlog(configured_level));
        logger->flush_on(spdlog::level::trace);
        state.logger = std::move(logger);
        state.file = std::move(file);
        state.console.store(writer.get(), std::memory_order_release);
    } catch (const std::exception& e) {
        return std::string("cannot set up logging: ") + e.what();
    }
    tlvn_base::install_log_sink(facility_sink);
    tlvn_base::install_stdout_sink(&facility_stdout);
    state.max_level.store(configured_level, std::memory_order_release);
    return {};
}

void write_formatted(Level level, const char* target, int line, std::string_view message) {
    auto& state = facility();
    if (!enabled(level) || !state.logger) return;
    // Already formatted: the string_view_t overload writes it as it is.
    state.logger->log(spdlog::source_loc{target, line, ""}, to_spdlog(level),
                      spdlog::string_view_t(message.data(), message.size()));
}

void drain_console_for(std::chrono::milliseconds bound) noexcept {
    try {
        if (ConsoleWriter* console = facility().console.load(std::memory_order_acquire))
            (void)console->drain_for(bound);
    } catch (...) {
        // The process ends anyway; the console may go without its last lines.
    }
}

namespace testing {

void reset() {
    auto& state = facility();
    std::lock_guard lock(state.set_up_mutex);
    state.max_level.store(Level::Off, std::memory_order_release);
    tlvn_base::install_stdout_sink(nullptr);
    state.console.store(nullptr, std::memory_order_release);
    // Its console output writes what is queued before it goes, and its roll
    // thread stores what has rolled.
    state.file.reset();
    state.logger.reset();
}

void wait_for_rolls() {
    auto& state = facility();
    std::lock_guard lock(state.set_up_mutex);
    if (state.file) state.file->rolls().wait_until_idle();
}

}  // namespace testing
}  // namespace tlvn_link::logging
