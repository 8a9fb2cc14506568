#include "tlvn_link/sim_types/path_data.hpp"

namespace tlvn_link::sim_types {

PathData PathData::from_wire(const PathDataWire& wire) {
    return PathData{wire.type,       wire.runway_number, wire.runway_designator, wire.start, wire.end,
                    wire.name_index, wire.width};
}

sc::Result<PathData> PathData::from_data_object(const sc::DataObject& object) {
    return read_block<PathData, PathDataWire>(object);
}

}  // namespace tlvn_link::sim_types
