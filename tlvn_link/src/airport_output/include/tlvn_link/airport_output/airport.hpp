#pragma once
// The document of the full airport file.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/airport_output/airport_header.hpp"
#include "tlvn_link/airport_output/airport_lists.hpp"
#include "tlvn_link/airport_output/gate.hpp"
#include "tlvn_link/airport_output/taxi_network_json.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/facility_data.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"

namespace tlvn_link::airport_output {

struct Airport : AirportHeader, AirportLists {
    std::vector<Gate> gates;
    // Written as the list of TaxiPoint records.
    TaxiNetwork rawTaxiPoints;

    bool operator==(const Airport&) const = default;

    // Header, gates, the shared lists, then the taxi nodes.
    static constexpr std::string_view json_name = "Airport";
    static constexpr auto json_fields = std::tuple_cat(  //
        AirportHeader::json_fields,                      //
        std::tuple{json::field("gates", &Airport::gates)}, AirportLists::json_fields,
        std::tuple{json::field("rawTaxiPoints", &Airport::rawTaxiPoints)});

    // The header keys; every list empty.
    [[nodiscard]] static Airport from_facility_data(const sim_types::FacilityData& raw);
};

}  // namespace tlvn_link::airport_output
