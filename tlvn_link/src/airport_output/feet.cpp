#include "feet.hpp"

#include <algorithm>
#include <cmath>

#include "metres_to_feet.hpp"

namespace tlvn_link::airport_output {

std::int32_t to_feet(double metres) noexcept {
    const double feet = metres_to_feet(metres);
    if (std::isnan(feet)) return 0;
    // Clamped first: converting an out-of-range double is undefined.
    return static_cast<std::int32_t>(std::clamp(feet, -2147483648.0, 2147483647.0));
}

}  // namespace tlvn_link::airport_output
