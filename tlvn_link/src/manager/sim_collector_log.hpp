// The log target of every record the collector writes.
#pragma once

namespace tlvn_link::manager::sim_collector {

inline constexpr const char* log_target = "tlvn_link::manager::sim_collector";

}  // namespace tlvn_link::manager::sim_collector
