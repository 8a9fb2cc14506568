/*
 * Builds an Airport whose header part is filled from raw facility data; other members stay
 * default.
 */
#include "tlvn_link/airport_output/airport.hpp"

namespace tlvn_link::airport_output {

Airport Airport::from_facility_data(const sim_types::FacilityData& raw) {
    Airport airport;
    static_cast<AirportHeader&>(airport) = AirportHeader::from_raw(raw);
    return airport;
}

}  // namespace tlvn_link::airport_output
