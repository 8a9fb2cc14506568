/*
 * A transition block is 16 bytes: an 8-byte name, the approach type and a leg count. from_wire
 * copies these into ApproachTransitionData. Its legs hold ApproachLegData, the plain approach leg
 * record.
 */
#pragma once
// A transition of an approach (block APPROACH_TRANSITION).

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_leg_data.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct ApproachTransitionDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::ApproachTransitionData);
    // Eight bytes of text, converted into the std::string name.
    char name[8];
    std::int32_t type;
    // Unsigned here, while ApproachData's counts are signed; it keeps the n_approach_legs name in
    // JSON.
    std::uint32_t n_approach_legs;
};
#pragma pack(pop)
// 8 + 4 + 4 = 16 bytes.
static_assert(sizeof(ApproachTransitionDataWire) == 16);

struct ApproachTransitionData {
    std::string name;
    // Named approach_type in the record and JSON, taken from the wire's type.
    std::int32_t approach_type = 0;
    std::uint32_t n_approach_legs = 0;
    std::vector<ApproachLegData> legs;

    bool operator==(const ApproachTransitionData&) const = default;

    static constexpr std::string_view json_name = "ApproachTransitionData";
    static constexpr auto json_fields = std::tuple{
        json::field("name", &ApproachTransitionData::name),
        json::field("approach_type", &ApproachTransitionData::approach_type),
        json::field("n_approach_legs", &ApproachTransitionData::n_approach_legs),
        json::field("legs", &ApproachTransitionData::legs),
    };

    // legs start empty; the collector appends them as their blocks arrive.
    [[nodiscard]] static ApproachTransitionData from_wire(const ApproachTransitionDataWire& wire);
};

}  // namespace tlvn_link::sim_types
