/*
 * One runway transition of a departure or arrival as the airport file carries it: the runway it
 * serves, the announced leg count and the converted legs. from_raw builds it from one raw
 * transition record.
 */
#pragma once
// The output form of one runway transition of a departure or arrival.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/airport_output/procedure_leg.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/runway_transition_data.hpp"

namespace tlvn_link::airport_output {

struct RunwayTransition {
    std::string runwayIdentifier;
    std::uint32_t numberLegs = 0;  // as announced, not legs.size()
    std::vector<ProcedureLeg> legs;

    bool operator==(const RunwayTransition&) const = default;

    static constexpr std::string_view json_name = "RunwayTransition";
    // Three keys named exactly as the members, so numberLegs and the legs list are written side by
    // side for a reader to compare.
    static constexpr auto json_fields = std::tuple{
        json::field("runwayIdentifier", &RunwayTransition::runwayIdentifier),
        json::field("numberLegs", &RunwayTransition::numberLegs),
        json::field("legs", &RunwayTransition::legs),
    };

    [[nodiscard]] static RunwayTransition from_raw(const sim_types::RunwayTransitionData& raw);
};

}  // namespace tlvn_link::airport_output
