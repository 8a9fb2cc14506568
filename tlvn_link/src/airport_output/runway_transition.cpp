#include "airport_output/runway_transition.hpp"

#include "airport_output/output_record.hpp"
#include "airport_output/runway_identifier.hpp"

namespace tlvn_link::sim_types {

RunwayTransition RunwayTransition::from_raw(const RunwayTransitionData& raw) {
    RunwayTransition t;
    t.runwayIdentifier = procedure_runway_identifier_text(raw.runway_number, raw.runway_designator);
    t.legs = convert_all<ProcedureLeg>(raw.legs, ProcedureLeg::from_raw);
    t.numberLegs = raw.n_approach_legs;
    return t;
}

void RunwayTransition::serialize(std::string& out) const { append_record(out, *this); }

}  // namespace tlvn_link::sim_types
