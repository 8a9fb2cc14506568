/*
 * Converts one raw simulator approach into its output form. The runway identifier and the type
 * become text. Transitions, final legs and missed legs are each converted in order by their own
 * from_raw. The numeric suffix code becomes one UTF-8 character or the empty text.
 */
#include "tlvn_link/airport_output/approach.hpp"

#include "output_code_tables.hpp"
#include "runway_identifier.hpp"
#include "tlvn_base/utf8.hpp"
#include "tlvn_link/airport_output/output_record.hpp"

namespace tlvn_link::airport_output {

// Example: 65 gives "A"; 48 gives ""; 0xD800, a surrogate, gives "".
std::string approach_suffix_text(std::uint32_t code) {
    std::string text;
    // A hand-edited dump can hold any value; only characters become text.
    const bool scalar = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (code != '0' && scalar) tlvn_base::append_utf8(text, static_cast<char32_t>(code));
    return text;
}

Approach Approach::from_raw(const sim_types::ApproachData& raw) {
    Approach a;
    // Runway number and designator are joined into one identifier text.
    a.runwayIdentifier = procedure_runway_identifier_text(raw.runway_number, raw.runway_designator);
    a.approachSuffix = approach_suffix_text(raw.approach_suffix);
    // The type code is looked up in the output code tables.
    a.approachType = approach_type_text(raw.approach_type);
    a.numberTransitions = raw.number_transitions;
    a.numberFinalApproachLegs = raw.number_final_legs;
    a.numberMissedApproachLegs = raw.number_missed_legs;
    a.approachTransitions = convert_all<ApproachTransition>(raw.approach_transitions, ApproachTransition::from_raw);
    a.finalApproachLegs = convert_all<ProcedureLeg>(raw.final_legs, ProcedureLeg::from_raw);
    a.missedApproachLegs = convert_all<ProcedureLeg>(raw.missed_legs, ProcedureLeg::from_raw);
    return a;
}

}  // namespace tlvn_link::airport_output
