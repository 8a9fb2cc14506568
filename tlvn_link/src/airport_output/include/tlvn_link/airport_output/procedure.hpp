/*
 * Holds one departure or arrival as the airport file carries it: the simulator's announced counts
 * beside the converted transition and leg lists. from_sid and from_star fill it from the raw
 * records, and json_fields pairs each output key with the member it reads.
 */
#pragma once
// The output form of one departure or arrival: one type for both.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/airport_output/enroute_transition.hpp"
#include "tlvn_link/airport_output/procedure_leg.hpp"
#include "tlvn_link/airport_output/runway_transition.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/sid_data.hpp"
#include "tlvn_link/sim_types/star_data.hpp"

namespace tlvn_link::airport_output {

struct Procedure {
    std::string name;
    // The simulator's counts as announced, not the lengths of the lists.
    std::int32_t numberEnrouteTransitions = 0;
    std::int32_t numberRunwayTransitions = 0;
    std::int32_t numberApproachLegs = 0;
    std::vector<EnrouteTransition> enrouteTransitions;
    std::vector<RunwayTransition> runwayTransitions;
    std::vector<ProcedureLeg> approachLegs;

    bool operator==(const Procedure&) const = default;

    static constexpr std::string_view json_name = "Procedure";
    // Seven keys, one per member, each named exactly as its member, so renaming a member does not
    // change the output unless its key text changes too.
    static constexpr auto json_fields = std::tuple{
        json::field("name", &Procedure::name),
        json::field("numberEnrouteTransitions", &Procedure::numberEnrouteTransitions),
        json::field("numberRunwayTransitions", &Procedure::numberRunwayTransitions),
        json::field("numberApproachLegs", &Procedure::numberApproachLegs),
        json::field("enrouteTransitions", &Procedure::enrouteTransitions),
        json::field("runwayTransitions", &Procedure::runwayTransitions),
        json::field("approachLegs", &Procedure::approachLegs),
    };

    // Both go through the fields that departures and arrivals share, so they differ only in the
    // raw type they accept.
    [[nodiscard]] static Procedure from_sid(const sim_types::SidData& raw);
    [[nodiscard]] static Procedure from_star(const sim_types::StarData& raw);
};

}  // namespace tlvn_link::airport_output
