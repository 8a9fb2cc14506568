/*
 * Converts the six raw lists of a collection into the output lists that both airport documents
 * carry, one converter per list.
 */
#include "tlvn_link/airport_output/airport_lists.hpp"

#include "tlvn_link/airport_output/output_record.hpp"

namespace tlvn_link::airport_output {

AirportLists AirportLists::from_raw(const std::vector<sim_types::RunwayData>& runways,
                                    const std::vector<sim_types::StartData>& starts,
                                    const std::vector<sim_types::ApproachData>& approaches,
                                    const std::vector<sim_types::SidData>& sids,
                                    const std::vector<sim_types::StarData>& stars,
                                    const std::vector<sim_types::FrequencyData>& frequencies) {
    AirportLists lists;
    // comm_list drops frequencies whose category is 100 or above.
    lists.comms = comm_list(frequencies);
    // Runway ends are built from the runways and the starts together.
    lists.runways = runway_end_list(runways, starts);
    lists.approaches = convert_all<Approach>(approaches, Approach::from_raw);
    // Sids and stars share the Procedure type but use separate converters.
    lists.sids = convert_all<Procedure>(sids, Procedure::from_sid);
    lists.stars = convert_all<Procedure>(stars, Procedure::from_star);
    return lists;
}

}  // namespace tlvn_link::airport_output
