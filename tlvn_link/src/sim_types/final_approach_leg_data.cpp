#include "tlvn_link/sim_types/final_approach_leg_data.hpp"

namespace tlvn_link::sim_types {

FinalApproachLegData FinalApproachLegData::from_wire(const FinalApproachLegDataWire& wire) {
    return leg_from_wire<FinalApproachLegData>(wire);
}

sc::Result<FinalApproachLegData> FinalApproachLegData::from_data_object(const sc::DataObject& object) {
    return read_block<FinalApproachLegData, FinalApproachLegDataWire>(object);
}

}  // namespace tlvn_link::sim_types
