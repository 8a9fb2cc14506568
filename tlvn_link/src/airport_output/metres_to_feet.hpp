// Metres to feet, the one length factor of the program's outputs.
#pragma once

namespace tlvn_link::airport_output {

[[nodiscard]] constexpr double metres_to_feet(double metres) noexcept { return metres * 3.28084; }

}  // namespace tlvn_link::airport_output
