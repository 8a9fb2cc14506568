/*
 * Like an approach transition but without a type: 8 bytes of name and a leg count make a 12-byte
 * block. from_wire copies both, and the legs vector of ApproachLegData holds the transition's leg
 * records.
 */
#pragma once
// An en-route transition of an arrival or departure (block ENROUTE_TRANSITION).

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
struct EnrouteTransitionDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::EnrouteTransitionData);
    // 8-byte text field, converted into name.
    char name[8];
    std::uint32_t n_approach_legs;
};
#pragma pack(pop)
// 8 + 4 = 12 bytes.
static_assert(sizeof(EnrouteTransitionDataWire) == 12);

struct EnrouteTransitionData {
    std::string name;
    std::uint32_t n_approach_legs = 0;
    // Uses ApproachLegData, the same leg record as approach transitions, not an en-route leg type
    // of its own.
    std::vector<ApproachLegData> legs;

    bool operator==(const EnrouteTransitionData&) const = default;

    static constexpr std::string_view json_name = "EnrouteTransitionData";
    // Keys match member names one for one.
    static constexpr auto json_fields = std::tuple{
        json::field("name", &EnrouteTransitionData::name),
        json::field("n_approach_legs", &EnrouteTransitionData::n_approach_legs),
        json::field("legs", &EnrouteTransitionData::legs),
    };

    // legs start empty; the collector appends them as their blocks arrive.
    [[nodiscard]] static EnrouteTransitionData from_wire(const EnrouteTransitionDataWire& wire);
};

}  // namespace tlvn_link::sim_types
