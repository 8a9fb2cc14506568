// Building SimConnect's initial-position record.
#pragma once

#include <SimConnect.h>

namespace tlvn_traffic {

// Truncates toward zero; NaN and values below 0 give 0 and values beyond
// the 32-bit range give its top, since a direct conversion would be undefined.
DWORD whole_airspeed(double airspeed);

// Standing on the ground at altitude 0, level, facing `heading`.
inline SIMCONNECT_DATA_INITPOSITION ground_position(double latitude, double longitude, double heading, DWORD airspeed) {
    return {latitude, longitude, 0.0, 0.0, 0.0, heading, 1, airspeed};
}

}  // namespace tlvn_traffic
