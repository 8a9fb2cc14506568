#pragma once
// The airport header (block AIRPORT).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct FacilityDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::FacilityData);
    double latitude;
    double longitude;
    double altitude;
    std::int32_t n_runways;
    std::int32_t n_starts;
    std::int32_t n_taxi_points;
    std::int32_t n_taxi_paths;
    char name64[64];
    char icao[8];
    char region[8];
    float magvar;
};
#pragma pack(pop)
static_assert(sizeof(FacilityDataWire) == 124);

struct FacilityData {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    std::int32_t num_runways = 0;
    std::int32_t num_starts = 0;
    std::int32_t num_taxi_points = 0;
    std::int32_t num_taxi_paths = 0;
    std::string name64;
    std::string icao;
    std::optional<std::string> region;
    float magvar = 0;

    bool operator==(const FacilityData&) const = default;

    static constexpr std::string_view json_name = "FacilityData";
    static constexpr auto json_fields = std::tuple{
        json::field("latitude", &FacilityData::latitude),
        json::field("longitude", &FacilityData::longitude),
        json::field("altitude", &FacilityData::altitude),
        json::field("num_runways", &FacilityData::num_runways),
        json::field("num_starts", &FacilityData::num_starts),
        json::field("num_taxi_points", &FacilityData::num_taxi_points),
        json::field("num_taxi_paths", &FacilityData::num_taxi_paths),
        json::field("name64", &FacilityData::name64),
        json::field("icao", &FacilityData::icao),
        json::field("region", &FacilityData::region),
        json::field("magvar", &FacilityData::magvar),
    };

    // region holds the block's text as it is, even when empty; the header
    // reader of the collector applies its fallback on top.
    [[nodiscard]] static FacilityData from_wire(const FacilityDataWire& wire);
    // The collector's header reader: an empty region falls back to the first
    // two letters of a four-letter ICAO code, else "ZZ".
    [[nodiscard]] static sc::Result<FacilityData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
