/*
 * Files each facility record of a load into that load's collected airport, using the order in
 * which records arrive to decide where nested ones belong. route_facility_record finds the
 * record's kind in a fixed table and calls the route function for that kind. Approach, departure,
 * arrival and transition records set procedure_kind and transition_kind in the routing state.
 * Later transition and leg records attach to the last item of the list those kinds select, and a
 * record with no such parent is dropped with a warning. Only a record that cannot be read makes
 * routing return false.
 */
#include "tlvn_link/sim_collector/facility_routing.hpp"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "flightwire_sdk/simconnect/debug_text.hpp"
#include "sim_collector_log.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/sim_types/approach_leg_data.hpp"
#include "tlvn_link/sim_types/final_approach_leg_data.hpp"
#include "tlvn_link/sim_types/missed_approach_leg_data.hpp"

namespace tlvn_link::sim_collector {
namespace {

using namespace tlvn_link::sim_types;

// Success when the record was placed or dropped; the reader's error otherwise.
using Route = sc::Result<void> (*)(FacilityRouting&, const sc::DataObject&);

template <class T>
T* last(std::vector<T>& list) {
    // Returns null for an empty list, so callers can pass "no parent" straight on to attach.
    return list.empty() ? nullptr : &list.back();
}

// A parent the block order always provides; without it the record has no
// place, so it is dropped with a record instead of being lost silently.
template <class T>
void attach(std::vector<T>* list, T record, std::string_view kind) {
    // A missing parent still counts as success: the record is dropped with a warning and routing
    // goes on.
    if (list == nullptr) {
        TLVN_WARN(log_target, "Facility record {} dropped: the list it belongs to is empty", kind);
        return;
    }
    list->push_back(std::move(record));
}

// The last departure or arrival, as the routing state names it.
ProcedureFields* last_procedure(FacilityRouting& r) {
    // An approach has no entry in these lists, so it yields null; approach records are kept under
    // approaches instead.
    switch (r.procedure_kind) {
        case ProcedureKind::Departure: return last(r.collector.sids);
        case ProcedureKind::Arrival: return last(r.collector.stars);
        case ProcedureKind::Approach: break;
    }
    return nullptr;
}

// Reads Record through its own reader when it has one, else through its block.
template <class Record, class Wire>
sc::Result<Record> read(const sc::DataObject& object) {
    // Chosen at compile time: a Record with a static from_data_object reader uses it, and any
    // other is read through read_block with its Wire type.
    if constexpr (requires { Record::from_data_object(object); })
        return Record::from_data_object(object);
    else
        return read_block<Record, Wire>(object);
}

// The records that simply join a list of the collector.
template <class Record, class Wire, std::vector<Record> JSONCollector::*List>
sc::Result<void> append(FacilityRouting& r, const sc::DataObject& object) {
    auto record = read<Record, Wire>(object);
    // A read error is returned and leaves the list unchanged.
    if (!record) return record.error();
    (r.collector.*List).push_back(std::move(record).value());
    return {};
}

sc::Result<void> airport(FacilityRouting& r, const sc::DataObject& object) {
    auto header = FacilityData::from_data_object(object);
    if (!header) return header.error();
    // A later airport header replaces the earlier one instead of adding to it.
    r.collector.airport = std::move(header).value();
    return {};
}

sc::Result<void> pavement(FacilityRouting& r, const sc::DataObject& object) {
    auto block = read_block<PavementData, PavementDataWire>(object);
    if (!block) return block.error();
    place_pavement(r.collector, *block);
    return {};
}

sc::Result<void> approach(FacilityRouting& r, const sc::DataObject& object) {
    auto appended = append<ApproachData, ApproachDataWire, &JSONCollector::approaches>(r, object);
    // Set only when the approach was read, so the following transitions and legs go under this
    // approach; transition_kind is left as it was.
    if (appended) r.procedure_kind = ProcedureKind::Approach;
    return appended;
}

sc::Result<void> approach_transition(FacilityRouting& r, const sc::DataObject& object) {
    auto record = read<ApproachTransitionData, ApproachTransitionDataWire>(object);
    if (!record) return record.error();
    auto* parent = last(r.collector.approaches);
    attach(parent ? &parent->approach_transitions : nullptr, std::move(record).value(), "ApproachTransitionData");
    // Set even when the transition was dropped for lack of an approach, so the approach legs that
    // follow look for the last transition of the last approach.
    r.transition_kind = TransitionKind::Header;
    return {};
}

template <class Procedure, class Wire, std::vector<Procedure> JSONCollector::*List, ProcedureKind Kind>
sc::Result<void> procedure(FacilityRouting& r, const sc::DataObject& object) {
    auto appended = append<Procedure, Wire, List>(r, object);
    if (appended) {
        // A new departure or arrival starts at its header, so its next legs join its own
        // approach_legs.
        r.procedure_kind = Kind;
        r.transition_kind = TransitionKind::Header;
    }
    return appended;
}

// Runway and en-route transitions belong to departures and arrivals only.
template <class Transition, class Wire, std::vector<Transition> ProcedureFields::*List, TransitionKind Kind>
sc::Result<void> transition(FacilityRouting& r, const sc::DataObject& object) {
    auto record = read<Transition, Wire>(object);
    if (!record) return record.error();
    // Set before the approach check, so under an approach this record moves transition_kind away
    // from Header and approach_leg then drops the legs that follow.
    r.transition_kind = Kind;
    // Under an approach the record is read, which catches bad data, but it is not kept.
    if (r.procedure_kind == ProcedureKind::Approach) return {};
    auto* parent = last_procedure(r);
    attach(parent ? &(parent->*List) : nullptr, std::move(record).value(), Transition::json_name);
    return {};
}

sc::Result<void> approach_leg(FacilityRouting& r, const sc::DataObject& object) {
    auto record = ApproachLegData::from_data_object(object);
    if (!record) return record.error();
    auto leg = std::move(record).value();
    // Legs with an empty fix_icao are dropped without a warning.
    if (leg.fix_icao.empty()) return {};
    std::vector<ApproachLegData>* legs = nullptr;
    // For example, after an APPROACH and an APPROACH_TRANSITION the kinds are Approach and Header,
    // so the leg joins that transition's legs.
    if (r.procedure_kind == ProcedureKind::Approach) {
        if (r.transition_kind != TransitionKind::Header) return {};
        auto* approach = last(r.collector.approaches);
        auto* transition = approach ? last(approach->approach_transitions) : nullptr;
        legs = transition ? &transition->legs : nullptr;
    } else if (auto* procedure = last_procedure(r)) {
        // Header sends the leg to the procedure's own legs, while Runway and Enroute send it to
        // the last transition of that kind. Without a procedure, legs stays null and attach warns.
        switch (r.transition_kind) {
            case TransitionKind::Header: legs = &procedure->approach_legs; break;
            case TransitionKind::Runway: {
                auto* transition = last(procedure->runway_transitions);
                legs = transition ? &transition->legs : nullptr;
                break;
            }
            case TransitionKind::Enroute: {
                auto* transition = last(procedure->enroute_transitions);
                legs = transition ? &transition->legs : nullptr;
                break;
            }
        }
    }
    // A null legs list means no parent was found, so attach drops the leg with a warning.
    attach(legs, std::move(leg), ApproachLegData::json_name);
    return {};
}

// Final and missed legs belong to the last approach, whatever their fix.
template <class Leg, std::vector<Leg> ApproachData::*List>
sc::Result<void> approach_end_leg(FacilityRouting& r, const sc::DataObject& object) {
    auto record = Leg::from_data_object(object);
    if (!record) return record.error();
    // The record is read first, so bad data still fails; outside an approach it is dropped without
    // a warning.
    if (r.procedure_kind != ProcedureKind::Approach) return {};
    auto* parent = last(r.collector.approaches);
    attach(parent ? &(parent->*List) : nullptr, std::move(record).value(), Leg::json_name);
    return {};
}

struct RouteRow {
    RecordKind kind;
    Route route;
};

// The table has 18 rows, each with a different kind, so the first matching row is the only one.
constexpr auto routes = std::to_array<RouteRow>({
    {RecordKind::FacilityData, airport},
    {RecordKind::RunwayData, append<RunwayData, RunwayDataWire, &JSONCollector::runways>},
    {RecordKind::PavementData, pavement},
    {RecordKind::StartData, append<StartData, StartDataWire, &JSONCollector::starts>},
    {RecordKind::FrequencyData, append<FrequencyData, FrequencyDataWire, &JSONCollector::frequencies>},
    {RecordKind::GateData, append<GateData, GateDataWire, &JSONCollector::gates>},
    {RecordKind::NameData, append<NameData, NameDataWire, &JSONCollector::taxi_names>},
    {RecordKind::PathData, append<PathData, PathDataWire, &JSONCollector::taxi_paths>},
    {RecordKind::PointData, append<PointData, PointDataWire, &JSONCollector::taxi_points>},
    {RecordKind::ApproachData, approach},
    {RecordKind::ApproachTransitionData, approach_transition},
    {RecordKind::SidData, procedure<SidData, SidDataWire, &JSONCollector::sids, ProcedureKind::Departure>},
    {RecordKind::StarData, procedure<StarData, StarDataWire, &JSONCollector::stars, ProcedureKind::Arrival>},
    {RecordKind::RunwayTransitionData, transition<RunwayTransitionData, RunwayTransitionDataWire,
                                                  &ProcedureFields::runway_transitions, TransitionKind::Runway>},
    {RecordKind::EnrouteTransitionData, transition<EnrouteTransitionData, EnrouteTransitionDataWire,
                                                   &ProcedureFields::enroute_transitions, TransitionKind::Enroute>},
    {RecordKind::ApproachLegData, approach_leg},
    {RecordKind::FinalApproachLegData, approach_end_leg<FinalApproachLegData, &ApproachData::final_legs>},
    {RecordKind::MissedApproachLegData, approach_end_leg<MissedApproachLegData, &ApproachData::missed_legs>},
});

}  // namespace

void place_pavement(JSONCollector& collector, const PavementData& pavement) {
    // With no runway yet, the block is dropped with a warning and pavement_state stays unchanged.
    auto* runway = last(collector.runways);
    if (runway == nullptr) {
        TLVN_WARN(log_target, "Recieved a Pavement structure but no runway has been pushed");
        return;
    }
    // pavement_group gives the runway member pointers for the current state, and the state
    // advances only after a block has been placed.
    const auto& group = pavement_group(collector.pavement_state);
    runway->*group.length = pavement.length;
    runway->*group.width = pavement.width;
    runway->*group.enable = pavement.enable;
    collector.pavement_state = advance(collector.pavement_state);
}

bool route_facility_record(FacilityRouting& routing, const sc::DataObject& object) {
    for (const auto& row : routes) {
        const sc::RecordKindInfo& kind = record_kind_info(row.kind);
        // Kinds are matched by the address of their info, not by name.
        if (&kind != object.kind) continue;
        // A read failure is logged together with the record, and false goes back to the caller.
        if (!row.route(routing, object)) {
            TLVN_WARN(log_target, "Notification(DataObject) Unable to try into {} {}", kind.name,
                      sc::debug_text(object));
            return false;
        }
        return true;
    }
    // A kind missing from the table is logged and skipped, and routing continues.
    TLVN_WARN(log_target, "Unable to determine the facility.type_name: {}", object.type_name);
    return true;
}

}  // namespace tlvn_link::sim_collector
