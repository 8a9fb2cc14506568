// Process-wide state kept across connections: assigned object ids, the user
// aircraft's last data and the per-object read-back caches.
#pragma once

#include <TlvnTraffic.h>

#include <cstdint>
#include <unordered_map>

#include "identifiers.hpp"

namespace tlvn_traffic {

// The entry holding the object id assigned for a creation request (0 = none),
// or null for a request id that has no entry.
std::uint32_t* creation_slot(std::int64_t requestId);

extern UserAircraftData userAircraftData;
extern std::unordered_map<std::uint32_t, AirportData> airportDataCache;
extern std::unordered_map<std::uint32_t, double> groundAltitudeCache;
extern std::unordered_map<std::uint32_t, double> planeAltitudeCache;

}  // namespace tlvn_traffic
