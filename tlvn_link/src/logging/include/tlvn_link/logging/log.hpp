// The process-wide logging facility: a rolling gzip log file, then standard
// output. Records below the maximum level are dropped before any formatting.
// The file takes every record as it is written; a file that has rolled is
// compressed by a thread of its own, and standard output is written by
// another, which drops what does not fit while it takes nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "tlvn_base/result.hpp"
#include "tlvn_link/logging/level.hpp"

namespace tlvn_link::logging {

// The size the program rolls the log file at: 100 MiB.
inline constexpr std::uint64_t default_roll_size = 100u * 1024u * 1024u;

// What may wait for standard output; a host that stops reading it costs the
// program no more than this.
inline constexpr std::size_t console_queue_bytes = 1024 * 1024;

// How the log file rolls. The program takes the defaults; a test passes its
// own.
struct RollRules {
    std::uint64_t roll_size = default_roll_size;
    // Runs on the roll thread once a rolled file is compressed into its
    // temporary, before the rolled files move: a test holds a roll there.
    std::function<void()> before_rolled_files_move = {};
};

// Sets up the facility once per process: creates the log file's folder with
// every missing parent, appends to the file, level warn. The error text on
// failure (also when already set up).
[[nodiscard]] tlvn_base::Result<void, std::string> set_up(const std::filesystem::path& log_path, RollRules rules = {});

// Writes one already formatted record; callers go through the macros, which
// test the level first.
void write_formatted(Level level, const char* target, int line, std::string_view message);

// Waits at most bound for standard output to take what is queued for it, for
// a process about to end; returns at once on the writer's own thread and
// before set-up.
void drain_console_for(std::chrono::milliseconds bound) noexcept;

template <typename... Args>
void write(Level level, const char* target, int line, fmt::format_string<Args...> format, Args&&... args) {
    fmt::memory_buffer buffer;
    fmt::format_to(fmt::appender(buffer), format, std::forward<Args>(args)...);
    write_formatted(level, target, line, std::string_view(buffer.data(), buffer.size()));
}

}  // namespace tlvn_link::logging

// The arguments are neither evaluated nor formatted when the level is off.
#define TLVN_LOG(level, target, ...)                                               \
    do {                                                                           \
        if (::tlvn_link::logging::enabled(level))                                  \
            ::tlvn_link::logging::write((level), (target), __LINE__, __VA_ARGS__); \
    } while (0)

#define TLVN_ERROR(target, ...) TLVN_LOG(::tlvn_link::logging::Level::Error, target, __VA_ARGS__)
#define TLVN_WARN(target, ...) TLVN_LOG(::tlvn_link::logging::Level::Warn, target, __VA_ARGS__)
#define TLVN_INFO(target, ...) TLVN_LOG(::tlvn_link::logging::Level::Info, target, __VA_ARGS__)
#define TLVN_DEBUG(target, ...) TLVN_LOG(::tlvn_link::logging::Level::Debug, target, __VA_ARGS__)
#define TLVN_TRACE(target, ...) TLVN_LOG(::tlvn_link::logging::Level::Trace, target, __VA_ARGS__)
