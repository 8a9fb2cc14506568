// The log target of every record the server writes.
#pragma once

#include "tlvn_base/log_targets.hpp"

namespace tlvn_link::ws {

inline constexpr const char* log_target = tlvn_base::log_targets::ws;

}  // namespace tlvn_link::ws
