/*
 * A taxi path block is 28 bytes of seven 4-byte fields. from_wire copies them into PathData,
 * renaming type to path_type and width to path_width. start, end and name_index are list positions
 * in the collector, not ids.
 */
#pragma once
// A taxi path (block TAXI_PATH) between two taxi points or to a parking place.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct PathDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::PathData);
    std::uint32_t type;
    // Runway number and designator are signed, as in ApproachData.
    std::int32_t runway_number;
    std::int32_t runway_designator;
    // A position, not an id: start 2 means the third entry of its list.
    std::uint32_t start;
    std::uint32_t end;
    // Position in JSONCollector::taxi_names.
    std::uint32_t name_index;
    float width;
};
#pragma pack(pop)
// Seven fields of 4 bytes: 28.
static_assert(sizeof(PathDataWire) == 28);

struct PathData {
    std::uint32_t path_type = 0;
    std::int32_t runway_number = 0;
    std::int32_t runway_designator = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t name_index = 0;
    // Renamed from the wire's width.
    float path_width = 0;

    bool operator==(const PathData&) const = default;

    static constexpr std::string_view json_name = "PathData";
    static constexpr auto json_fields = std::tuple{
        json::field("path_type", &PathData::path_type),
        json::field("runway_number", &PathData::runway_number),
        json::field("runway_designator", &PathData::runway_designator),
        json::field("start", &PathData::start),
        json::field("end", &PathData::end),
        json::field("name_index", &PathData::name_index),
        json::field("path_width", &PathData::path_width),
    };

    [[nodiscard]] static PathData from_wire(const PathDataWire& wire);
    [[nodiscard]] static sc::Result<PathData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
