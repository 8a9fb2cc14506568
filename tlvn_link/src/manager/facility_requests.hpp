// The facility side of a collector pass: issuing the airport a client asked
// for, and handing the collected airport to its writer when the answer ends.
#pragma once

#include <cstdint>
#include <functional>

#include "flightwire_sdk/simconnect/base.hpp"
#include "manager/facility_routing.hpp"
#include "sim_types/json_collector.hpp"
#include "sim_types/json_collector_ai.hpp"

namespace tlvn_link::manager::sim_collector {

namespace sc = flightwire_sdk::simconnect;

// Set once each definition has been added on this connection.
struct FacilityDefinitionFlags {
    bool airport_definition_added = false;
    bool traffic_definition_added = false;
};

// The airport file writers run at the end of a load.
struct AirportWriters {
    std::function<void(const sim_types::JSONCollector&)> airport;
    std::function<void(const sim_types::JSONCollectorAI&)> traffic;
};
[[nodiscard]] AirportWriters default_airport_writers();

// 1, 2, ... 4294967294, then 0.
[[nodiscard]] std::uint32_t next_facility_request_id(std::uint32_t id) noexcept;

// Issues one request (the newest queued traffic airport, else the requested
// airport) while FACILITY_REQUEST_PENDING is set; nothing otherwise.
void facility_request_step(sc::SimConnect& simconnect, FacilityDefinitionFlags& flags, std::uint32_t& request_id);

// The answer has ended: write the file, announce it, empty the collector.
void end_facility_load(FacilityRouting& routing, const AirportWriters& writers);

}  // namespace tlvn_link::manager::sim_collector
