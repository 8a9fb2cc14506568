#pragma once
// A runway (block RUNWAY) with the pavement groups that its child blocks fill.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"
#include "tlvn_link/sim_types/pavement_state.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct RunwayDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::RunwayData);
    double latitude;
    double longitude;
    double altitude;
    float heading;
    float length;
    float width;
    float pattern_altitude;
    std::int32_t surface;
    std::int32_t primary_number;
    std::int32_t primary_designator;
    std::int32_t secondary_number;
    std::int32_t secondary_designator;
    char primary_ils_icao[8];
};
#pragma pack(pop)
static_assert(sizeof(RunwayDataWire) == 68);

struct RunwayData {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    float heading = 0;
    float length = 0;
    float width = 0;
    float pattern_altitude = 0;
    std::int32_t surface = 0;
    std::int32_t primary_number = 0;
    std::int32_t primary_designator = 0;
    std::int32_t secondary_number = 0;
    std::int32_t secondary_designator = 0;
    std::string primary_ils_icao;
    float primary_blastpad_length = 0;
    float primary_blastpad_width = 0;
    std::int32_t primary_blastpad_enable = 0;
    float secondary_blastpad_length = 0;
    float secondary_blastpad_width = 0;
    std::int32_t secondary_blastpad_enable = 0;
    float primary_threshold_length = 0;
    float primary_threshold_width = 0;
    std::int32_t primary_threshold_enable = 0;
    float secondary_threshold_length = 0;
    float secondary_threshold_width = 0;
    std::int32_t secondary_threshold_enable = 0;
    float primary_overrun_length = 0;
    float primary_overrun_width = 0;
    std::int32_t primary_overrun_enable = 0;
    float secondary_overrun_length = 0;
    float secondary_overrun_width = 0;
    std::int32_t secondary_overrun_enable = 0;

    bool operator==(const RunwayData&) const = default;

    static constexpr std::string_view json_name = "RunwayData";
    static constexpr auto json_fields = std::tuple{
        json::field("latitude", &RunwayData::latitude),
        json::field("longitude", &RunwayData::longitude),
        json::field("altitude", &RunwayData::altitude),
        json::field("heading", &RunwayData::heading),
        json::field("length", &RunwayData::length),
        json::field("width", &RunwayData::width),
        json::field("pattern_altitude", &RunwayData::pattern_altitude),
        json::field("surface", &RunwayData::surface),
        json::field("primary_number", &RunwayData::primary_number),
        json::field("primary_designator", &RunwayData::primary_designator),
        json::field("secondary_number", &RunwayData::secondary_number),
        json::field("secondary_designator", &RunwayData::secondary_designator),
        json::field("primary_ils_icao", &RunwayData::primary_ils_icao),
        json::field("primary_blastpad_length", &RunwayData::primary_blastpad_length),
        json::field("primary_blastpad_width", &RunwayData::primary_blastpad_width),
        json::field("primary_blastpad_enable", &RunwayData::primary_blastpad_enable),
        json::field("secondary_blastpad_length", &RunwayData::secondary_blastpad_length),
        json::field("secondary_blastpad_width", &RunwayData::secondary_blastpad_width),
        json::field("secondary_blastpad_enable", &RunwayData::secondary_blastpad_enable),
        json::field("primary_threshold_length", &RunwayData::primary_threshold_length),
        json::field("primary_threshold_width", &RunwayData::primary_threshold_width),
        json::field("primary_threshold_enable", &RunwayData::primary_threshold_enable),
        json::field("secondary_threshold_length", &RunwayData::secondary_threshold_length),
        json::field("secondary_threshold_width", &RunwayData::secondary_threshold_width),
        json::field("secondary_threshold_enable", &RunwayData::secondary_threshold_enable),
        json::field("primary_overrun_length", &RunwayData::primary_overrun_length),
        json::field("primary_overrun_width", &RunwayData::primary_overrun_width),
        json::field("primary_overrun_enable", &RunwayData::primary_overrun_enable),
        json::field("secondary_overrun_length", &RunwayData::secondary_overrun_length),
        json::field("secondary_overrun_width", &RunwayData::secondary_overrun_width),
        json::field("secondary_overrun_enable", &RunwayData::secondary_overrun_enable),
    };

    // Pavement groups stay 0: the collector fills them from the child blocks.
    [[nodiscard]] static RunwayData from_wire(const RunwayDataWire& wire);
    [[nodiscard]] static sc::Result<RunwayData> from_data_object(const sc::DataObject& object);
};

// One pavement group of a runway, as member pointers.
struct PavementGroup {
    float RunwayData::*length;
    float RunwayData::*width;
    std::int32_t RunwayData::*enable;
};

// Indexed by PavementState.
inline constexpr auto pavement_groups = std::to_array<PavementGroup>({
    {&RunwayData::primary_blastpad_length, &RunwayData::primary_blastpad_width, &RunwayData::primary_blastpad_enable},
    {&RunwayData::secondary_blastpad_length, &RunwayData::secondary_blastpad_width,
     &RunwayData::secondary_blastpad_enable},
    {&RunwayData::primary_threshold_length, &RunwayData::primary_threshold_width,
     &RunwayData::primary_threshold_enable},
    {&RunwayData::secondary_threshold_length, &RunwayData::secondary_threshold_width,
     &RunwayData::secondary_threshold_enable},
    {&RunwayData::primary_overrun_length, &RunwayData::primary_overrun_width, &RunwayData::primary_overrun_enable},
    {&RunwayData::secondary_overrun_length, &RunwayData::secondary_overrun_width,
     &RunwayData::secondary_overrun_enable},
});

constexpr const PavementGroup& pavement_group(PavementState state) {
    return pavement_groups[static_cast<std::size_t>(state)];
}

}  // namespace tlvn_link::sim_types
