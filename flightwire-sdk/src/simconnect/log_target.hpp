/*
 * Names the base library's simconnect record target inside the binding's namespace.
 */
#pragma once

#include "tlvn_base/log_targets.hpp"

namespace flightwire_sdk::simconnect {

inline constexpr const char* log_target = tlvn_base::log_targets::simconnect;

}  // namespace flightwire_sdk::simconnect
