// Runway identifiers: the number with at least two characters, then the
// designator letter.
#pragma once

#include <cstdint>
#include <string>

namespace tlvn_link::airport_output {

// Runway ends: "L", "R", "C", "A", "B" for designators 1, 2, 3, 5, 6.
[[nodiscard]] std::string runway_identifier_text(std::int32_t number, std::int32_t designator);

// Approaches and runway transitions: only "L", "R", "C".
[[nodiscard]] std::string procedure_runway_identifier_text(std::int32_t number, std::int32_t designator);

}  // namespace tlvn_link::airport_output
