// The log target of every record the collector writes.
#pragma once

#include "tlvn_base/log_targets.hpp"

namespace tlvn_link::sim_collector {

inline constexpr const char* log_target = tlvn_base::log_targets::sim_collector;

}  // namespace tlvn_link::sim_collector
