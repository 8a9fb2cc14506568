// Reading the raw airport dumps back for "FacilitiesJson:" and
// "TrafficFacilitiesJson:".
#pragma once

#include <optional>
#include <string_view>

#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"

namespace tlvn_link::commands {

// Relative to the working folder, where the airport writers put them.
inline constexpr std::string_view airport_dump_folder = "../Editor/StreamingAirports/DebugAirports/";
inline constexpr std::string_view traffic_dump_folder = "../Editor/StreamingAirports/DebugTrafficAirports/";

// An id names a file inside its dump folder only: no separator, no drive
// colon, no "..", no control character, no Windows device name.
[[nodiscard]] bool dump_id_is_safe(std::string_view id);

// The dump folder + id + "_raw.json", read as a collected airport. A refused
// id, a missing or unreadable file and an invalid document each give a warn
// record and nothing.
[[nodiscard]] std::optional<sim_types::JSONCollector> read_airport_dump(std::string_view id);

// The same for id + ".traffic_raw.json" in the traffic dump folder.
[[nodiscard]] std::optional<sim_types::JSONCollectorAI> read_traffic_dump(std::string_view id);

}  // namespace tlvn_link::commands
