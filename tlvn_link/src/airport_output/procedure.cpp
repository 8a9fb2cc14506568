/*
 * Builds a Procedure from a raw departure or arrival through one shared helper. Each raw list is
 * converted element by element in order with convert_all, while the announced counts are copied
 * unchanged, even when they differ from the lengths of the lists.
 */
#include "tlvn_link/airport_output/procedure.hpp"

#include "tlvn_link/airport_output/output_record.hpp"

namespace tlvn_link::airport_output {
namespace {

// Departures and arrivals share their fields.
Procedure from_procedure_fields(const sim_types::ProcedureFields& raw) {
    Procedure p;
    p.name = raw.name;
    p.enrouteTransitions = convert_all<EnrouteTransition>(raw.enroute_transitions, EnrouteTransition::from_raw);
    p.runwayTransitions = convert_all<RunwayTransition>(raw.runway_transitions, RunwayTransition::from_raw);
    p.approachLegs = convert_all<ProcedureLeg>(raw.approach_legs, ProcedureLeg::from_raw);
    // The counts are the raw values, never recomputed from the sizes of the converted lists.
    p.numberEnrouteTransitions = raw.number_enroute_transitions;
    p.numberRunwayTransitions = raw.number_runway_transitions;
    p.numberApproachLegs = raw.number_approach_legs;
    return p;
}

}  // namespace

Procedure Procedure::from_sid(const sim_types::SidData& raw) { return from_procedure_fields(raw); }

Procedure Procedure::from_star(const sim_types::StarData& raw) { return from_procedure_fields(raw); }

}  // namespace tlvn_link::airport_output
