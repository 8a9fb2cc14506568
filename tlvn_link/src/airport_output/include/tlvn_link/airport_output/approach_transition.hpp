/*
 * Declares the output record of one approach transition, its keys in written order, and its
 * conversion from raw simulator data.
 */
#pragma once
// The output form of one approach transition.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/airport_output/procedure_leg.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_transition_data.hpp"

namespace tlvn_link::airport_output {

// The same record is used for every transition of an approach.
struct ApproachTransition {
    std::string name;
    // Text from approach_type_text, the same table that Approach uses.
    std::string approachType;
    std::uint32_t numberLegs = 0;  // as the simulator announced it, not legs.size()
    // One converted leg for each raw leg, in order.
    std::vector<ProcedureLeg> legs;

    // Also compares numberLegs, so two records with equal legs but different announced counts
    // differ.
    bool operator==(const ApproachTransition&) const = default;

    static constexpr std::string_view json_name = "ApproachTransition";
    // Keys are written in this order.
    static constexpr auto json_fields = std::tuple{
        json::field("name", &ApproachTransition::name),
        json::field("approachType", &ApproachTransition::approachType),
        json::field("numberLegs", &ApproachTransition::numberLegs),
        json::field("legs", &ApproachTransition::legs),
    };

    [[nodiscard]] static ApproachTransition from_raw(const sim_types::ApproachTransitionData& raw);
};

}  // namespace tlvn_link::airport_output
