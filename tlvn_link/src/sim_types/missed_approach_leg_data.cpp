#include "tlvn_link/sim_types/missed_approach_leg_data.hpp"

namespace tlvn_link::sim_types {

MissedApproachLegData MissedApproachLegData::from_wire(const MissedApproachLegDataWire& wire) {
    return leg_from_wire<MissedApproachLegData>(wire);
}

sc::Result<MissedApproachLegData> MissedApproachLegData::from_data_object(const sc::DataObject& object) {
    return read_block<MissedApproachLegData, MissedApproachLegDataWire>(object);
}

}  // namespace tlvn_link::sim_types
