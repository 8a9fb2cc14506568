/*
 * Mirrors FacilityData without the taxi point and taxi path counts. It has no wire layout and no
 * from_wire. JSONCollectorAI::from_collector fills it from a collector's header, and its field
 * table drives its JSON.
 */
#pragma once
// The airport header of the traffic collection; it has no block of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"

namespace tlvn_link::sim_types {

struct AIFacilityData {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    std::int32_t num_runways = 0;
    std::int32_t num_starts = 0;
    std::string name64;
    std::string icao;
    // Optional, as in FacilityData, so an absent region stays distinct from an empty string.
    std::optional<std::string> region;
    float magvar = 0;

    bool operator==(const AIFacilityData&) const = default;

    static constexpr std::string_view json_name = "AIFacilityData";
    // The same keys as FacilityData minus num_taxi_points and num_taxi_paths, in the same order.
    static constexpr auto json_fields = std::tuple{
        json::field("latitude", &AIFacilityData::latitude),
        json::field("longitude", &AIFacilityData::longitude),
        json::field("altitude", &AIFacilityData::altitude),
        json::field("num_runways", &AIFacilityData::num_runways),
        json::field("num_starts", &AIFacilityData::num_starts),
        json::field("name64", &AIFacilityData::name64),
        json::field("icao", &AIFacilityData::icao),
        json::field("region", &AIFacilityData::region),
        json::field("magvar", &AIFacilityData::magvar),
    };
};

}  // namespace tlvn_link::sim_types
