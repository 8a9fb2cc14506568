#include "tlvn_link/sim_types/frequency_data.hpp"

namespace tlvn_link::sim_types {

FrequencyData FrequencyData::from_wire(const FrequencyDataWire& wire) {
    return FrequencyData{wire.type, wire.frequency, sc::fixed_c_str_to_string(wire.name)};
}

sc::Result<FrequencyData> FrequencyData::from_data_object(const sc::DataObject& object) {
    return read_block<FrequencyData, FrequencyDataWire>(object);
}

}  // namespace tlvn_link::sim_types
