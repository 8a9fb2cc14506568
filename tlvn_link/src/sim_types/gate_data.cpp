#include "tlvn_link/sim_types/gate_data.hpp"

namespace tlvn_link::sim_types {

GateData GateData::from_wire(const GateDataWire& wire) {
    return GateData{wire.type,    wire.name,   wire.suffix, wire.number, wire.orientation,
                    wire.heading, wire.radius, wire.bias_x, wire.bias_z};
}

sc::Result<GateData> GateData::from_data_object(const sc::DataObject& object) {
    return read_block<GateData, GateDataWire>(object);
}

}  // namespace tlvn_link::sim_types
