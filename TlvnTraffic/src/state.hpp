// Process-wide state kept across connections: assigned object ids, the user
// aircraft's last data and the per-object read-back caches.
#pragma once

#include <TlvnTraffic.h>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace tlvn_traffic {

// Entry n holds the object id assigned for creation request n + 1; 0 = none.
extern std::array<std::uint32_t, 1000> registeredObjectIds;
extern UserAircraftData userAircraftData;
extern std::unordered_map<std::uint32_t, AirportData> airportDataCache;
extern std::unordered_map<std::uint32_t, double> groundAltitudeCache;
extern std::unordered_map<std::uint32_t, double> planeAltitudeCache;

}  // namespace tlvn_traffic
