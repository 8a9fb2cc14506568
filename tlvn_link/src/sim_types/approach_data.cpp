#include "tlvn_link/sim_types/approach_data.hpp"

namespace tlvn_link::sim_types {

ApproachData ApproachData::from_wire(const ApproachDataWire& wire) {
    ApproachData r;
    r.approach_type = wire.type;
    r.approach_suffix = wire.suffix;
    r.runway_number = wire.runway_number;
    r.runway_designator = wire.runway_designator;
    r.number_transitions = wire.n_transitions;
    r.number_final_legs = wire.n_final_approach_legs;
    r.number_missed_legs = wire.n_missed_approach_legs;
    return r;
}

}  // namespace tlvn_link::sim_types
