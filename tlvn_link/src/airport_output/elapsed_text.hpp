#pragma once
// Durations as the timing records show them: 1.5s, 12.25ms, 830ns.

#include <chrono>
#include <string>

namespace tlvn_link::airport_output {

// The largest unit of s, ms, µs and ns that the duration reaches (ns below
// one microsecond), with the exact fraction and no trailing zeros.
[[nodiscard]] std::string elapsed_text(std::chrono::nanoseconds elapsed);

}  // namespace tlvn_link::airport_output
