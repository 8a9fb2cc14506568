// The log target of every record the commands write: the server's, so that a
// command's records stand beside its connection's.
#pragma once

#include "tlvn_base/log_targets.hpp"

namespace tlvn_link::commands {

inline constexpr const char* log_target = tlvn_base::log_targets::ws;

}  // namespace tlvn_link::commands
