// Metres to whole feet, the one unit conversion of the airport files.
#pragma once

#include <cstdint>

namespace tlvn_link::airport_output {

// metres_to_feet in double, then clamped to the signed 32-bit range and
// truncated toward zero; NaN gives 0. A 32-bit value widens exactly.
[[nodiscard]] std::int32_t to_feet(double metres) noexcept;

}  // namespace tlvn_link::airport_output
