#include "tlvn_link/sim_types/start_data.hpp"

namespace tlvn_link::sim_types {

StartData StartData::from_wire(const StartDataWire& wire) {
    return StartData{wire.latitude, wire.longitude, wire.altitude, wire.number, wire.designator};
}

sc::Result<StartData> StartData::from_data_object(const sc::DataObject& object) {
    return read_block<StartData, StartDataWire>(object);
}

}  // namespace tlvn_link::sim_types
