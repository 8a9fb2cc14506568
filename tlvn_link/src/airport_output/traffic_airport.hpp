#pragma once
// The document of the traffic airport file: the full airport's header and
// shared lists, without parking places or taxi nodes.

#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/airport_output/airport_header.hpp"
#include "tlvn_link/airport_output/airport_lists.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"

namespace tlvn_link::airport_output {

struct TrafficAirport : AirportHeader, AirportLists {
    bool operator==(const TrafficAirport&) const = default;

    static constexpr std::string_view json_name = "TrafficAirport";
    static constexpr auto json_fields = std::tuple_cat(AirportHeader::json_fields, AirportLists::json_fields);

    // Header and lists of a collection that has an airport header.
    [[nodiscard]] static TrafficAirport from_collection(const sim_types::AIFacilityData& header,
                                                        const sim_types::JSONCollectorAI& c);

    void serialize(std::string& out) const;
};

}  // namespace tlvn_link::airport_output
