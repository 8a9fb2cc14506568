// The read-back exports: each sends a fresh one-time request and returns what
// an earlier reply stored, without waiting and without creating entries.
#include <SimConnect.h>
#include <TlvnTraffic.h>

#include "send.hpp"
#include "state.hpp"

namespace tlvn_traffic {
namespace {

constexpr double no_altitude = -1.0;

template <class Value>
Value cached_or(const std::unordered_map<std::uint32_t, Value>& cache, std::uint32_t object, Value fallback) {
    const auto found = cache.find(object);
    return found == cache.end() ? fallback : found->second;
}

}  // namespace
}  // namespace tlvn_traffic

using namespace tlvn_traffic;

extern "C" UserAircraftData getAircraftData(void) {
    request_once(REQ_USER_AIRCRAFT, DEF_USER_AIRCRAFT, SIMCONNECT_OBJECT_ID_USER);
    return userAircraftData;
}

extern "C" AirportData getAirportData(unsigned int objectId) {
    request_once(REQ_AIRPORT_DATA, DEF_AIRPORT_DATA, objectId);
    return cached_or(airportDataCache, objectId, AirportData{});
}

extern "C" double getGroundAlt(unsigned int objectId) {
    request_once(REQ_GROUND_ALTITUDE, DEF_GROUND_ALTITUDE, objectId);
    return cached_or(groundAltitudeCache, objectId, no_altitude);
}

extern "C" double getPlaneAlt(unsigned int objectId) {
    request_once(REQ_PLANE_ALTITUDE, DEF_PLANE_ALTITUDE, objectId);
    return cached_or(planeAltitudeCache, objectId, no_altitude);
}
