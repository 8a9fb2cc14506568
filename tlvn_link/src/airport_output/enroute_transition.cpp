/*
 * Converts one raw en-route transition: the name is copied and each leg is converted in order by
 * ProcedureLeg::from_raw.
 */
#include "tlvn_link/airport_output/enroute_transition.hpp"

#include "tlvn_link/airport_output/output_record.hpp"

namespace tlvn_link::airport_output {

EnrouteTransition EnrouteTransition::from_raw(const sim_types::EnrouteTransitionData& raw) {
    EnrouteTransition t;
    t.name = raw.name;
    t.legs = convert_all<ProcedureLeg>(raw.legs, ProcedureLeg::from_raw);
    t.numberLegs = raw.n_approach_legs;
    return t;
}

}  // namespace tlvn_link::airport_output
