// Reading the raw airport dumps back for "FacilitiesJson:" and
// "TrafficFacilitiesJson:".
#pragma once

#include <optional>
#include <string_view>

#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"

namespace tlvn_link::commands {

// An id names a file inside its dump folder only: no separator, no drive
// colon, no "..", no control character, no Windows device name.
[[nodiscard]] bool dump_id_is_safe(std::string_view id);

// The airport writer's raw dump of id, read as a collected airport. A refused
// id, a missing or unreadable file and an invalid document each give a warn
// record and nothing.
[[nodiscard]] std::optional<sim_types::JSONCollector> read_airport_dump(std::string_view id);

// The same for the traffic writer's raw dump of id.
[[nodiscard]] std::optional<sim_types::JSONCollectorAI> read_traffic_dump(std::string_view id);

}  // namespace tlvn_link::commands
