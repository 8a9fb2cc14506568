/*
 * LegDataWire is one 72-byte layout, parameterised only by its record kind, so approach, final and
 * missed legs share their bytes while each carries its own kind tag. LegFields holds the converted
 * values and the single JSON field table. Each leg record derives from it and adds only a
 * json_name and readers. leg_from_wire is the one conversion, templated on the target record so
 * each from_wire can reuse it.
 */
#pragma once
// A procedure leg (block APPROACH_LEG), and what the three leg records share:
// their fields with one field table, their 72-byte block and its conversion.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
// Kind only sets record_kind, so every instantiation has the same 72 bytes: 4 + 8 + 8 + 4*5 + 8*2
// + 4*4.
template <RecordKind Kind>
struct LegDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(Kind);
    std::int32_t type;
    // Fixed 8-byte text fields; leg_from_wire turns each into a std::string with
    // fixed_c_str_to_string.
    char fix_icao[8];
    char fix_region[8];
    std::int32_t fix_type;
    std::int32_t approach_alt_desc;
    float altitude1;
    float altitude2;
    float speed_limit;
    double fix_latitude;
    double fix_longitude;
    // The four flags arrive as 32-bit integers and stay integers in LegFields, not bools.
    std::int32_t is_iaf;
    std::int32_t is_if;
    std::int32_t is_faf;
    std::int32_t is_map;
};
#pragma pack(pop)

// Shared base of the three leg records. They add no members, so their defaulted equality and their
// JSON cover exactly these fields.
struct LegFields {
    std::int32_t leg_type = 0;
    std::string fix_icao;
    std::string fix_region;
    std::int32_t fix_type = 0;
    std::int32_t approach_alt_desc = 0;
    float altitude1 = 0;
    float altitude2 = 0;
    float speed_limit = 0;
    double fix_latitude = 0;
    double fix_longitude = 0;
    std::int32_t is_iaf = 0;
    std::int32_t is_if = 0;
    std::int32_t is_faf = 0;
    std::int32_t is_map = 0;

    bool operator==(const LegFields&) const = default;

    // Keys match member names; leg_type takes the wire's type.
    static constexpr auto json_fields = std::tuple{
        json::field("leg_type", &LegFields::leg_type),
        json::field("fix_icao", &LegFields::fix_icao),
        json::field("fix_region", &LegFields::fix_region),
        json::field("fix_type", &LegFields::fix_type),
        json::field("approach_alt_desc", &LegFields::approach_alt_desc),
        json::field("altitude1", &LegFields::altitude1),
        json::field("altitude2", &LegFields::altitude2),
        json::field("speed_limit", &LegFields::speed_limit),
        json::field("fix_latitude", &LegFields::fix_latitude),
        json::field("fix_longitude", &LegFields::fix_longitude),
        json::field("is_iaf", &LegFields::is_iaf),
        json::field("is_if", &LegFields::is_if),
        json::field("is_faf", &LegFields::is_faf),
        json::field("is_map", &LegFields::is_map),
    };
};

// Texts in field order: fix_icao, then fix_region.
template <class Leg, RecordKind Kind>
[[nodiscard]] Leg leg_from_wire(const LegDataWire<Kind>& wire) {
    // Leg must be default-constructible and expose the LegFields members, which each leg record
    // gets by deriving from LegFields.
    Leg leg;
    leg.leg_type = wire.type;
    leg.fix_icao = sc::fixed_c_str_to_string(wire.fix_icao);
    leg.fix_region = sc::fixed_c_str_to_string(wire.fix_region);
    leg.fix_type = wire.fix_type;
    leg.approach_alt_desc = wire.approach_alt_desc;
    leg.altitude1 = wire.altitude1;
    leg.altitude2 = wire.altitude2;
    leg.speed_limit = wire.speed_limit;
    leg.fix_latitude = wire.fix_latitude;
    leg.fix_longitude = wire.fix_longitude;
    leg.is_iaf = wire.is_iaf;
    leg.is_if = wire.is_if;
    leg.is_faf = wire.is_faf;
    leg.is_map = wire.is_map;
    return leg;
}

using ApproachLegDataWire = LegDataWire<RecordKind::ApproachLegData>;
// Guards the shared layout; the final and missed leg aliases assert the same 72 bytes.
static_assert(sizeof(ApproachLegDataWire) == 72);

struct ApproachLegData : LegFields {
    bool operator==(const ApproachLegData&) const = default;

    static constexpr std::string_view json_name = "ApproachLegData";

    [[nodiscard]] static ApproachLegData from_wire(const ApproachLegDataWire& wire);
    // Fallible reader for a raw data object: its Result carries an error in place of a record when
    // the read fails.
    [[nodiscard]] static sc::Result<ApproachLegData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
