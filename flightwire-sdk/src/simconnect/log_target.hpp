#pragma once

namespace flightwire_sdk::simconnect {

inline constexpr const char* log_target = "flightwire_sdk::simconnect::base";

}  // namespace flightwire_sdk::simconnect
