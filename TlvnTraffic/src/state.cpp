#include "state.hpp"

namespace tlvn_traffic {

std::array<std::uint32_t, 1000> registeredObjectIds{};
UserAircraftData userAircraftData{};
std::unordered_map<std::uint32_t, AirportData> airportDataCache;
std::unordered_map<std::uint32_t, double> groundAltitudeCache;
std::unordered_map<std::uint32_t, double> planeAltitudeCache;

}  // namespace tlvn_traffic
