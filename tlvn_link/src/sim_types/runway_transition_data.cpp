#include "tlvn_link/sim_types/runway_transition_data.hpp"

namespace tlvn_link::sim_types {

RunwayTransitionData RunwayTransitionData::from_wire(const RunwayTransitionDataWire& wire) {
    return RunwayTransitionData{wire.runway_number, wire.runway_designator, wire.n_approach_legs, {}};
}

sc::Result<RunwayTransitionData> RunwayTransitionData::from_data_object(const sc::DataObject& object) {
    return read_block<RunwayTransitionData, RunwayTransitionDataWire>(object);
}

}  // namespace tlvn_link::sim_types
