// The facility side of a collector pass: issuing the airport a client asked
// for, and handing the collected airport to its writer when the answer ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "flightwire_sdk/simconnect/base.hpp"
#include "tlvn_link/sim_collector/facility_routing.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"

namespace tlvn_link::sim_collector {

namespace sc = flightwire_sdk::simconnect;

// Set once each definition has been added on this connection.
struct FacilityDefinitionFlags {
    bool airport_definition_added = false;
    bool traffic_definition_added = false;
};

// A request that went out, and what has come back for it so far. Its load is
// written as this kind when it ends, whatever clients ask for meanwhile.
struct FacilityLoad {
    std::uint32_t request_id = 0;
    bool traffic = false;
    std::string icao;
    // Its own collected airport and routing kinds: records of one request
    // never join another's.
    FacilityRouting routing;
    // When it was requested or got its last record, whichever came later.
    std::chrono::steady_clock::time_point heard{};
};

// The collector's side of the facility requests.
struct FacilityRequests {
    FacilityDefinitionFlags definitions;
    // Issued and neither ended nor given up, in the order they went out.
    std::deque<FacilityLoad> in_flight;
};

// FACILITIES_STATUS after a load: written, or refused without a file.
inline constexpr std::string_view facilities_ready = "FacilitiesDataReady";
inline constexpr std::string_view facilities_failed = "FacilitiesDataFailed";

// The airport file writers run at the end of a load; each tells whether it
// wrote the file.
struct AirportWriters {
    std::function<bool(const sim_types::JSONCollector&)> airport;
    std::function<bool(const sim_types::JSONCollectorAI&)> traffic;
};
[[nodiscard]] AirportWriters default_airport_writers();

// 1, 2, ... 4294967294, then 0.
[[nodiscard]] std::uint32_t next_facility_request_id(std::uint32_t id) noexcept;

// Issues one request while FACILITY_REQUEST_PENDING is set: the newest
// queued traffic airport when no traffic load is in flight, else the
// requested full airport when one is pending. The flag stays set while the
// other kind still waits. A code that cannot be sent ends its load at once
// with facilities_failed. A failed definition or request call is returned.
// now is the load's request time.
[[nodiscard]] sc::Result<void> facility_request_step(sc::SimConnect& simconnect, FacilityRequests& requests,
                                                     std::uint32_t& request_id,
                                                     std::chrono::steady_clock::time_point now);

// Files one record, received at now, under the load of the request it
// answers. A record for no load in flight (one given up, or never asked for)
// is dropped unread. False when the record cannot be read (after its warn
// record): the loop ends then.
[[nodiscard]] bool route_load_record(FacilityRequests& requests, const sc::DataObject& object,
                                     std::chrono::steady_clock::time_point now);

// The end of the load of request_id, and of no other: the simulator's ends
// may come in any order. The load's file is written as the kind it was
// requested, and whether it was written is announced. An end for no load in
// flight is dropped with a warn record.
void end_facility_load(FacilityRequests& requests, std::uint32_t request_id, const AirportWriters& writers);

// Gives up every load in flight that has heard nothing for
// FACILITY_LOAD_TIMEOUT by now: its records are dropped, with one warn
// record, a traffic load lets the next queued code out, and the load is
// announced as facilities_failed. Run only when the simulator's queue is
// empty, so that records waiting there are never taken for silence.
void give_up_silent_loads(FacilityRequests& requests, std::chrono::steady_clock::time_point now);

}  // namespace tlvn_link::sim_collector
