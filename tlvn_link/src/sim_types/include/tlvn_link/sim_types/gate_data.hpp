/*
 * A parking block is 36 bytes of nine 4-byte fields: four unsigned codes, a signed orientation and
 * four floats. from_wire copies them one to one into GateData. Each keeps its wire name except
 * type, which becomes gate_type.
 */
#pragma once
// A parking place (block TAXI_PARKING).

#include <cstdint>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct GateDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::GateData);
    std::uint32_t type;
    // A numeric code, not text; it stays a uint32 in the record and in JSON.
    std::uint32_t name;
    std::uint32_t suffix;
    std::uint32_t number;
    // Signed here, while PointData's orientation is unsigned.
    std::int32_t orientation;
    float heading;
    float radius;
    float bias_x;
    float bias_z;
};
#pragma pack(pop)
// Nine fields of 4 bytes: 36.
static_assert(sizeof(GateDataWire) == 36);

struct GateData {
    std::uint32_t gate_type = 0;
    std::uint32_t name = 0;
    std::uint32_t suffix = 0;
    std::uint32_t number = 0;
    std::int32_t orientation = 0;
    float heading = 0;
    float radius = 0;
    float bias_x = 0;
    float bias_z = 0;

    bool operator==(const GateData&) const = default;

    static constexpr std::string_view json_name = "GateData";
    // Two fields per source line, still in member order.
    static constexpr auto json_fields = std::tuple{
        json::field("gate_type", &GateData::gate_type),     json::field("name", &GateData::name),
        json::field("suffix", &GateData::suffix),           json::field("number", &GateData::number),
        json::field("orientation", &GateData::orientation), json::field("heading", &GateData::heading),
        json::field("radius", &GateData::radius),           json::field("bias_x", &GateData::bias_x),
        json::field("bias_z", &GateData::bias_z),
    };

    [[nodiscard]] static GateData from_wire(const GateDataWire& wire);
    // Fallible reader for a raw data object, returning an error in place of a record.
    [[nodiscard]] static sc::Result<GateData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
