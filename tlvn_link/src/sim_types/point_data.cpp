#include "tlvn_link/sim_types/point_data.hpp"

namespace tlvn_link::sim_types {

PointData PointData::from_wire(const PointDataWire& wire) {
    return PointData{wire.type, wire.orientation, wire.bias_x, wire.bias_z};
}

sc::Result<PointData> PointData::from_data_object(const sc::DataObject& object) {
    return read_block<PointData, PointDataWire>(object);
}

}  // namespace tlvn_link::sim_types
