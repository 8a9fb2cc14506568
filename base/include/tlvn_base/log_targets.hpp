#pragma once
// The target every log record names. The texts appear in the records
// themselves, so they stay exactly as they are, also where they name a place
// the code has since left.

namespace tlvn_base::log_targets {

inline constexpr const char* tlvn_link = "tlvn_link";
inline constexpr const char* ws = "tlvn_link::ws";
inline constexpr const char* sim_collector = "tlvn_link::manager::sim_collector";
inline constexpr const char* util_monitor = "tlvn_link::manager::util_monitor";
inline constexpr const char* microphone_monitor = "tlvn_link::manager::microphone_monitor";
inline constexpr const char* airport_writer = "tlvn_link::sim_types::airport_collector";
inline constexpr const char* airport_writer_ai = "tlvn_link::sim_types::airport_collector_ai";
inline constexpr const char* taxi_network = "tlvn_link::utils::path_calculator";
inline constexpr const char* simconnect = "flightwire_sdk::simconnect::base";

}  // namespace tlvn_base::log_targets
