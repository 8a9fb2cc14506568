#include "tlvn_link/airport_output/airport.hpp"

#include "tlvn_link/airport_output/output_record.hpp"

namespace tlvn_link::sim_types {

Airport Airport::from_facility_data(const FacilityData& raw) {
    Airport airport;
    static_cast<AirportHeader&>(airport) = AirportHeader::from_raw(raw);
    return airport;
}

void Airport::serialize(std::string& out) const { append_record(out, *this); }

}  // namespace tlvn_link::sim_types
