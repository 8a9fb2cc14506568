/*
 * Turns a double airspeed into a whole DWORD: NaN and values at or below 0 give 0, values at or
 * above the DWORD maximum give that maximum, and anything else is truncated.
 */
#include "init_position.hpp"

#include <cmath>
#include <limits>

namespace tlvn_traffic {

DWORD whole_airspeed(double airspeed) {
    constexpr double top = std::numeric_limits<DWORD>::max();
    if (!(airspeed > 0.0)) return 0;
    if (airspeed >= top) return std::numeric_limits<DWORD>::max();
    return static_cast<DWORD>(std::trunc(airspeed));
}

}  // namespace tlvn_traffic
