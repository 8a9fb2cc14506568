/*
 * Converts one raw approach transition: the name is copied, the type code becomes text, and each
 * leg is converted in order.
 */
#include "tlvn_link/airport_output/approach_transition.hpp"

#include "output_code_tables.hpp"
#include "tlvn_link/airport_output/output_record.hpp"

namespace tlvn_link::airport_output {

ApproachTransition ApproachTransition::from_raw(const sim_types::ApproachTransitionData& raw) {
    ApproachTransition t;
    t.name = raw.name;
    t.approachType = approach_type_text(raw.approach_type);
    t.legs = convert_all<ProcedureLeg>(raw.legs, ProcedureLeg::from_raw);
    t.numberLegs = raw.n_approach_legs;
    return t;
}

}  // namespace tlvn_link::airport_output
