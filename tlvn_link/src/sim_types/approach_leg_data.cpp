#include "tlvn_link/sim_types/approach_leg_data.hpp"

namespace tlvn_link::sim_types {

ApproachLegData ApproachLegData::from_wire(const ApproachLegDataWire& wire) {
    return leg_from_wire<ApproachLegData>(wire);
}

sc::Result<ApproachLegData> ApproachLegData::from_data_object(const sc::DataObject& object) {
    return read_block<ApproachLegData, ApproachLegDataWire>(object);
}

}  // namespace tlvn_link::sim_types
