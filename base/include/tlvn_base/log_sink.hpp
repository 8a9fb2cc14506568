#pragma once
// Where the records of libraries below the logging facility go. The facility
// installs itself here as it is set up, so those libraries write records
// through it without linking it.

#include <string_view>

namespace tlvn_base {

// Most severe first; a record passes when its level is at most the maximum.
// Off sorts before every level.
enum class LogLevel : int { Off = 0, Error, Warn, Info, Debug, Trace };

struct LogSink {
    // Asked before a record's text is made.
    bool (*enabled)(LogLevel level) noexcept;
    void (*write)(LogLevel level, const char* target, int line, std::string_view message);
};

// Every later record goes to sink, which outlives them all.
void install_log_sink(const LogSink& sink) noexcept;

// False while no sink is installed.
[[nodiscard]] bool log_enabled(LogLevel level) noexcept;
void log_write(LogLevel level, const char* target, int line, std::string_view message);

}  // namespace tlvn_base
