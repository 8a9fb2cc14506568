/*
 * Assembles and serializes the traffic airport document out of the header part and the lists part.
 */
#include "traffic_airport.hpp"

#include "tlvn_link/airport_output/output_record.hpp"

namespace tlvn_link::airport_output {

TrafficAirport TrafficAirport::from_collection(const sim_types::AIFacilityData& header,
                                               const sim_types::JSONCollectorAI& c) {
    TrafficAirport airport;
    // Each base part is assigned through its own reference, so each is built by its own converter.
    static_cast<AirportHeader&>(airport) = AirportHeader::from_raw(header);
    static_cast<AirportLists&>(airport) = AirportLists::from_collection(c);
    return airport;
}

// Appends to out and keeps what it already holds.
void TrafficAirport::serialize(std::string& out) const { append_record(out, *this); }

}  // namespace tlvn_link::airport_output
