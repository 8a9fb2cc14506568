// Routing of the facility records of an airport load into the collected
// airport. Children follow their parent in definition order, so each record
// goes to the last entry of its parent list; two small kinds remember which
// procedure and which transition came last.
#pragma once

#include <cstdint>

#include "flightwire_sdk/simconnect/notification.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/pavement_data.hpp"

namespace tlvn_link::sim_collector {

namespace sc = flightwire_sdk::simconnect;

enum class ProcedureKind : std::uint8_t { Approach, Departure, Arrival };
enum class TransitionKind : std::uint8_t { Header, Runway, Enroute };

struct FacilityRouting {
    sim_types::JSONCollector collector;
    // Kept across loads.
    ProcedureKind procedure_kind = ProcedureKind::Approach;
    TransitionKind transition_kind = TransitionKind::Header;
};

// Places one record by the kind the binding named it by; one without a kind
// of this table is dropped with a warn record. False when the record cannot
// be read (after its warn record): the loop ends then.
[[nodiscard]] bool route_facility_record(FacilityRouting& routing, const sc::DataObject& object);

// Fills the group of the last runway that pavement_state names, then steps on.
void place_pavement(sim_types::JSONCollector& collector, const sim_types::PavementData& pavement);

}  // namespace tlvn_link::sim_collector
