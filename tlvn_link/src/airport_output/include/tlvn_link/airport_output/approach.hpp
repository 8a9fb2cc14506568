#pragma once
// The output form of one approach.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/airport_output/approach_transition.hpp"
#include "tlvn_link/airport_output/procedure_leg.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_data.hpp"

namespace tlvn_link::airport_output {

struct Approach {
    std::string runwayIdentifier;
    std::string approachType;
    std::string approachSuffix;
    // The simulator's counts as announced, not the lengths of the lists.
    std::int32_t numberTransitions = 0;
    std::int32_t numberFinalApproachLegs = 0;
    std::int32_t numberMissedApproachLegs = 0;
    std::vector<ApproachTransition> approachTransitions;
    std::vector<ProcedureLeg> finalApproachLegs;
    std::vector<ProcedureLeg> missedApproachLegs;

    bool operator==(const Approach&) const = default;

    static constexpr std::string_view json_name = "Approach";
    static constexpr auto json_fields = std::tuple{
        json::field("runwayIdentifier", &Approach::runwayIdentifier),
        json::field("approachType", &Approach::approachType),
        json::field("approachSuffix", &Approach::approachSuffix),
        json::field("numberTransitions", &Approach::numberTransitions),
        json::field("numberFinalApproachLegs", &Approach::numberFinalApproachLegs),
        json::field("numberMissedApproachLegs", &Approach::numberMissedApproachLegs),
        json::field("approachTransitions", &Approach::approachTransitions),
        json::field("finalApproachLegs", &Approach::finalApproachLegs),
        json::field("missedApproachLegs", &Approach::missedApproachLegs),
    };

    [[nodiscard]] static Approach from_raw(const sim_types::ApproachData& raw);
};

// The suffix letter of an approach: the character of that code; the digit
// zero (48), and a code that is no Unicode scalar value, give the empty text.
[[nodiscard]] std::string approach_suffix_text(std::uint32_t code);

}  // namespace tlvn_link::airport_output
