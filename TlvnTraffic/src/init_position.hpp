// Building SimConnect's initial-position record.
#pragma once

#include <SimConnect.h>

namespace tlvn_traffic {

// Truncates toward zero; NaN and values below 0 give 0 and values beyond
// the 32-bit range give its top, since a direct conversion would be undefined.
DWORD whole_airspeed(double airspeed);

}  // namespace tlvn_traffic
