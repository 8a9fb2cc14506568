/*
 * Declares the lists that both airport records carry, with their keys and their construction from
 * raw data. from_collection reads six raw lists by member name from any collection type that has
 * runways, starts, approaches, sids, stars and frequencies. from_raw then converts each list.
 */
#pragma once
// The lists both airport documents carry, in the order both write them:
// runways, approaches, sids, stars, comms.

#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/airport_output/approach.hpp"
#include "tlvn_link/airport_output/comm.hpp"
#include "tlvn_link/airport_output/procedure.hpp"
#include "tlvn_link/airport_output/runway_end.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"

namespace tlvn_link::airport_output {

// Airport inherits this; airport_writer fills it by assigning through a cast to this base.
struct AirportLists {
    // Each end is built from the runways together with the starts.
    std::vector<RunwayEnd> runways;
    std::vector<Approach> approaches;
    std::vector<Procedure> sids;
    std::vector<Procedure> stars;
    // Only frequencies whose category is below 100.
    std::vector<Comm> comms;

    // Compares all five lists, element by element.
    bool operator==(const AirportLists&) const = default;

    // Airport splices these keys between its gates and its taxi nodes.
    static constexpr auto json_fields = std::tuple{
        json::field("runways", &AirportLists::runways), json::field("approaches", &AirportLists::approaches),
        json::field("sids", &AirportLists::sids),       json::field("stars", &AirportLists::stars),
        json::field("comms", &AirportLists::comms),
    };

    // Each list converted in collection order; runway ends primary first.
    template <class Collection>
    [[nodiscard]] static AirportLists from_collection(const Collection& c) {
        // Starts have no list of their own; they only feed the runway ends.
        return from_raw(c.runways, c.starts, c.approaches, c.sids, c.stars, c.frequencies);
    }

    [[nodiscard]] static AirportLists from_raw(const std::vector<sim_types::RunwayData>& runways,
                                               const std::vector<sim_types::StartData>& starts,
                                               const std::vector<sim_types::ApproachData>& approaches,
                                               const std::vector<sim_types::SidData>& sids,
                                               const std::vector<sim_types::StarData>& stars,
                                               const std::vector<sim_types::FrequencyData>& frequencies);
};

}  // namespace tlvn_link::airport_output
