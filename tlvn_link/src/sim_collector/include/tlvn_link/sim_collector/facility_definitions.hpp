// The two facility definitions of the collector's connection: which blocks of
// an airport the simulator sends and, field by field, what each block holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flightwire_sdk/simconnect/base.hpp"

namespace tlvn_link::sim_collector {

namespace sc = flightwire_sdk::simconnect;

inline constexpr std::uint32_t AIRPORT_FACILITY_DEFINITION_ID = 444;
inline constexpr std::uint32_t TRAFFIC_FACILITY_DEFINITION_ID = 333;

// The texts in the order they are passed: the full airport, and the traffic
// airport (no pavement, parking, taxiway names, paths or points).
[[nodiscard]] const std::vector<std::string>& airport_facility_definition_texts();
[[nodiscard]] const std::vector<std::string>& traffic_facility_definition_texts();

// One add call per text, up to the first that fails; its error is returned
// (the caller decides what it means).
[[nodiscard]] sc::Result<void> add_airport_facility_definition(sc::SimConnect& simconnect);
[[nodiscard]] sc::Result<void> add_traffic_facility_definition(sc::SimConnect& simconnect);

}  // namespace tlvn_link::sim_collector
