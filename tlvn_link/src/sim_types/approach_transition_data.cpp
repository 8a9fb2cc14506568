#include "tlvn_link/sim_types/approach_transition_data.hpp"

namespace tlvn_link::sim_types {

ApproachTransitionData ApproachTransitionData::from_wire(const ApproachTransitionDataWire& wire) {
    return ApproachTransitionData{sc::fixed_c_str_to_string(wire.name), wire.type, wire.n_approach_legs, {}};
}

}  // namespace tlvn_link::sim_types
