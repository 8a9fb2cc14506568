#include "tlvn_link/sim_types/runway_data.hpp"

namespace tlvn_link::sim_types {

RunwayData RunwayData::from_wire(const RunwayDataWire& wire) {
    RunwayData r;
    r.latitude = wire.latitude;
    r.longitude = wire.longitude;
    r.altitude = wire.altitude;
    r.heading = wire.heading;
    r.length = wire.length;
    r.width = wire.width;
    r.pattern_altitude = wire.pattern_altitude;
    r.surface = wire.surface;
    r.primary_number = wire.primary_number;
    r.primary_designator = wire.primary_designator;
    r.secondary_number = wire.secondary_number;
    r.secondary_designator = wire.secondary_designator;
    r.primary_ils_icao = sc::fixed_c_str_to_string(wire.primary_ils_icao);
    return r;
}

sc::Result<RunwayData> RunwayData::from_data_object(const sc::DataObject& object) {
    return read_block<RunwayData, RunwayDataWire>(object);
}

}  // namespace tlvn_link::sim_types
