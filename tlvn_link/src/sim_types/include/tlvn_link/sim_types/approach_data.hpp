/*
 * Defines the 28-byte approach block and the record built from it. read_block's binding copies a
 * received block as ApproachDataWire, and from_wire moves its seven scalar fields into
 * ApproachData. The transition, final and missed leg lists then hold the nested child records.
 * json_fields gives the JSON codec every member, nested lists included.
 */
#pragma once
// An approach (block APPROACH) with its transitions and final and missed legs.

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_transition_data.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"
#include "tlvn_link/sim_types/final_approach_leg_data.hpp"
#include "tlvn_link/sim_types/missed_approach_leg_data.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
// Packed to one byte so the struct matches the block byte for byte: seven 4-byte fields, 28 bytes,
// as the assert below checks.
struct ApproachDataWire {
    // Tags this layout with its record kind, which try_into_record<ApproachDataWire> in read_block
    // uses to check what arrived.
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::ApproachData);
    std::int32_t type;
    std::uint32_t suffix;
    std::int32_t runway_number;
    std::int32_t runway_designator;
    // Child counts announced by the block; they are kept in the number_* fields while the matching
    // lists are filled separately.
    std::int32_t n_transitions;
    std::int32_t n_final_approach_legs;
    std::int32_t n_missed_approach_legs;
};
#pragma pack(pop)
// Breaks the build if a field change or lost packing moves the size away from the block's 28
// bytes.
static_assert(sizeof(ApproachDataWire) == 28);

struct ApproachData {
    std::int32_t approach_type = 0;
    std::uint32_t approach_suffix = 0;
    std::int32_t runway_number = 0;
    std::int32_t runway_designator = 0;
    std::int32_t number_transitions = 0;
    std::int32_t number_final_legs = 0;
    std::int32_t number_missed_legs = 0;
    std::vector<ApproachTransitionData> approach_transitions;
    std::vector<FinalApproachLegData> final_legs;
    std::vector<MissedApproachLegData> missed_legs;

    // Defaulted equality compares every member, the three nested lists element by element
    // included.
    bool operator==(const ApproachData&) const = default;

    static constexpr std::string_view json_name = "ApproachData";
    // Field table in member order; keys follow the record's names (number_final_legs), not the
    // wire's (n_final_approach_legs).
    static constexpr auto json_fields = std::tuple{
        json::field("approach_type", &ApproachData::approach_type),
        json::field("approach_suffix", &ApproachData::approach_suffix),
        json::field("runway_number", &ApproachData::runway_number),
        json::field("runway_designator", &ApproachData::runway_designator),
        json::field("number_transitions", &ApproachData::number_transitions),
        json::field("number_final_legs", &ApproachData::number_final_legs),
        json::field("number_missed_legs", &ApproachData::number_missed_legs),
        json::field("approach_transitions", &ApproachData::approach_transitions),
        json::field("final_legs", &ApproachData::final_legs),
        json::field("missed_legs", &ApproachData::missed_legs),
    };

    // Lists start empty; the collector appends them as their blocks arrive.
    [[nodiscard]] static ApproachData from_wire(const ApproachDataWire& wire);
};

}  // namespace tlvn_link::sim_types
