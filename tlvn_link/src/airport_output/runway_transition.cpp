/*
 * Builds a runway transition from its raw record: an identifier limited to L, R or C, every leg
 * converted by ProcedureLeg::from_raw, and the raw approach-leg count.
 */
#include "tlvn_link/airport_output/runway_transition.hpp"

#include "runway_identifier.hpp"
#include "tlvn_link/airport_output/output_record.hpp"

namespace tlvn_link::airport_output {

RunwayTransition RunwayTransition::from_raw(const sim_types::RunwayTransitionData& raw) {
    RunwayTransition t;
    t.runwayIdentifier = procedure_runway_identifier_text(raw.runway_number, raw.runway_designator);
    t.legs = convert_all<ProcedureLeg>(raw.legs, ProcedureLeg::from_raw);
    // Copied from the raw record, not counted from legs.
    t.numberLegs = raw.n_approach_legs;
    return t;
}

}  // namespace tlvn_link::airport_output
