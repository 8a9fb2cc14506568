/*
 * A taxi point block is 16 bytes: a type, an orientation and two float offsets. from_wire copies
 * them into PointData, renaming type to point_type. A point has no id of its own: PathData's start
 * and end refer to its position in JSONCollector::taxi_points.
 */
#pragma once
// A taxi point (block TAXI_POINT); its list position is a path's start or end.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct PointDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::PointData);
    std::uint32_t type;
    // Unsigned here, while GateData's orientation is signed.
    std::uint32_t orientation;
    float bias_x;
    float bias_z;
};
#pragma pack(pop)
// Four fields of 4 bytes: 16.
static_assert(sizeof(PointDataWire) == 16);

struct PointData {
    std::uint32_t point_type = 0;
    std::uint32_t orientation = 0;
    float bias_x = 0;
    float bias_z = 0;

    bool operator==(const PointData&) const = default;

    static constexpr std::string_view json_name = "PointData";
    static constexpr auto json_fields = std::tuple{
        json::field("point_type", &PointData::point_type),
        json::field("orientation", &PointData::orientation),
        json::field("bias_x", &PointData::bias_x),
        json::field("bias_z", &PointData::bias_z),
    };

    [[nodiscard]] static PointData from_wire(const PointDataWire& wire);
    // Fallible reader for a raw data object, returning an error in place of a record.
    [[nodiscard]] static sc::Result<PointData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
