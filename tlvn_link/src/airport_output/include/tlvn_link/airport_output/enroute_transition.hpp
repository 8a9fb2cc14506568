/*
 * Declares the output record of one en-route transition, its keys in written order, and its
 * conversion from raw data. Unlike an approach transition, it carries no type.
 */
#pragma once
// The output form of one en-route transition of a departure or arrival.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/airport_output/procedure_leg.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/enroute_transition_data.hpp"

namespace tlvn_link::airport_output {

struct EnrouteTransition {
    std::string name;
    // from_raw fills this from the raw n_approach_legs.
    std::uint32_t numberLegs = 0;  // as announced, not legs.size()
    // Each raw leg converted in order.
    std::vector<ProcedureLeg> legs;

    bool operator==(const EnrouteTransition&) const = default;

    static constexpr std::string_view json_name = "EnrouteTransition";
    // Keys are written in this order.
    static constexpr auto json_fields = std::tuple{
        json::field("name", &EnrouteTransition::name),
        json::field("numberLegs", &EnrouteTransition::numberLegs),
        json::field("legs", &EnrouteTransition::legs),
    };

    [[nodiscard]] static EnrouteTransition from_raw(const sim_types::EnrouteTransitionData& raw);
};

}  // namespace tlvn_link::airport_output
