// Log levels and the process-wide maximum level.
#pragma once

#include <string_view>

namespace tlvn_link::logging {

// Most severe first; a record passes when its level is at most max_level().
// Off sorts before every level, so nothing passes before set-up.
enum class Level : int { Off = 0, Error, Warn, Info, Debug, Trace };

// "off" until set-up, "warn" after it.
Level max_level() noexcept;

// Lower-case name: "off", "error", "warn", "info", "debug", "trace".
std::string_view level_name(Level level) noexcept;

inline bool enabled(Level level) noexcept {
    return static_cast<int>(level) <= static_cast<int>(max_level());
}

}  // namespace tlvn_link::logging
