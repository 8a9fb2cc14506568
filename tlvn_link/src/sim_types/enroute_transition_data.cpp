#include "tlvn_link/sim_types/enroute_transition_data.hpp"

namespace tlvn_link::sim_types {

EnrouteTransitionData EnrouteTransitionData::from_wire(const EnrouteTransitionDataWire& wire) {
    return EnrouteTransitionData{sc::fixed_c_str_to_string(wire.name), wire.n_approach_legs, {}};
}

}  // namespace tlvn_link::sim_types
