/*
 * Declares the header that opens both airport documents and how it is built from either facility
 * record. json_fields fixes the key names and their order in the written file. from_raw fills the
 * fields from a raw record, and area_code picks the region code.
 */
#pragma once
// The keys that open both airport documents.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/facility_data.hpp"
#include "tlvn_link/sim_types/facility_data_ai.hpp"

namespace tlvn_link::airport_output {

// Airport inherits this beside AirportLists, so these keys open its document.
struct AirportHeader {
    std::string icaoId;
    std::string name;
    std::string areaCode;
    // from_raw always leaves this false.
    bool hasIfr = false;
    double latitude = 0;
    double longitude = 0;
    // Whole feet, from the record's metres.
    std::int32_t elevationFeet = 0;
    float magneticVariation = 0;

    bool operator==(const AirportHeader&) const = default;

    // Keys are written in exactly this order. Renaming one changes the file's format.
    static constexpr auto json_fields = std::tuple{
        json::field("icaoId", &AirportHeader::icaoId),
        json::field("name", &AirportHeader::name),
        json::field("areaCode", &AirportHeader::areaCode),
        json::field("hasIfr", &AirportHeader::hasIfr),
        json::field("latitude", &AirportHeader::latitude),
        json::field("longitude", &AirportHeader::longitude),
        json::field("elevationFeet", &AirportHeader::elevationFeet),
        json::field("magneticVariation", &AirportHeader::magneticVariation),
    };

    // Both overloads fill the same fields the same way through one shared template.
    [[nodiscard]] static AirportHeader from_raw(const sim_types::FacilityData& raw);
    [[nodiscard]] static AirportHeader from_raw(const sim_types::AIFacilityData& raw);
};

// The region when there is one (even empty); else the first two characters
// of a four-byte ICAO code; else "ZZ".
[[nodiscard]] std::string area_code(const std::optional<std::string>& region, std::string_view icao);

}  // namespace tlvn_link::airport_output
