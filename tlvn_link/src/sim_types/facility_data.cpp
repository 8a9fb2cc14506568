#include "sim_types/facility_data.hpp"

namespace tlvn_link::sim_types {

FacilityData FacilityData::from_wire(const FacilityDataWire& wire) {
    FacilityData r;
    r.latitude = wire.latitude;
    r.longitude = wire.longitude;
    r.altitude = wire.altitude;
    r.num_runways = wire.n_runways;
    r.num_starts = wire.n_starts;
    r.num_taxi_points = wire.n_taxi_points;
    r.num_taxi_paths = wire.n_taxi_paths;
    r.name64 = sc::fixed_c_str_to_string(wire.name64);
    r.icao = sc::fixed_c_str_to_string(wire.icao);
    r.region = sc::fixed_c_str_to_string(wire.region);
    r.magvar = wire.magvar;
    return r;
}

}  // namespace tlvn_link::sim_types
