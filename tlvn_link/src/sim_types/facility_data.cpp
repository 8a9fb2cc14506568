#include "tlvn_link/sim_types/facility_data.hpp"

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

namespace {

bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

sc::Result<FacilityData> FacilityData::from_data_object(const sc::DataObject& object) {
    auto read = read_block<FacilityData, FacilityDataWire>(object);
    if (!read) return read.error();
    auto header = std::move(read).value();
    // from_wire always gives a region; the check keeps the read defined
    // without relying on that.
    if (!header.region || header.region->empty()) {
        const auto& icao = header.icao;
        // Two bytes are two letters only when both are ASCII.
        const bool cuttable = icao.size() == 4 && is_ascii(icao[0]) && is_ascii(icao[1]);
        header.region = cuttable ? icao.substr(0, 2) : std::string("ZZ");
    }
    return header;
}

}  // namespace tlvn_link::sim_types
