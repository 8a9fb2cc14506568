#include "feet.hpp"

#include <algorithm>
#include <cmath>

namespace tlvn_link::sim_types {

std::int32_t to_feet(double metres) noexcept {
    const double feet = metres * 3.28084;
    if (std::isnan(feet)) return 0;
    // Clamped first: converting an out-of-range double is undefined.
    return static_cast<std::int32_t>(std::clamp(feet, -2147483648.0, 2147483647.0));
}

}  // namespace tlvn_link::sim_types
