#include "tlvn_link/sim_types/name_data.hpp"

namespace tlvn_link::sim_types {

NameData NameData::from_wire(const NameDataWire& wire) { return NameData{sc::fixed_c_str_to_string(wire.name)}; }

sc::Result<NameData> NameData::from_data_object(const sc::DataObject& object) {
    return read_block<NameData, NameDataWire>(object);
}

}  // namespace tlvn_link::sim_types
