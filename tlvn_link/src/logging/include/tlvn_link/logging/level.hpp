// Log levels and the process-wide maximum level.
#pragma once

#include <string_view>

#include "tlvn_base/log_sink.hpp"

namespace tlvn_link::logging {

// A record passes when its level is at most max_level(); nothing passes
// before set-up. The levels are the base library's, which the libraries below
// this one log with.
using Level = tlvn_base::LogLevel;

// "off" until set-up, "warn" after it.
Level max_level() noexcept;

// Lower-case name: "off", "error", "warn", "info", "debug", "trace".
std::string_view level_name(Level level) noexcept;

inline bool enabled(Level level) noexcept { return static_cast<int>(level) <= static_cast<int>(max_level()); }

}  // namespace tlvn_link::logging
