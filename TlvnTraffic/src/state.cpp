#include "state.hpp"

#include <array>
#include <cstddef>

namespace tlvn_traffic {
namespace {

// Entry n belongs to creation request first_creation_request + n.
std::array<std::uint32_t, last_creation_request - first_creation_request + 1> registeredObjectIds{};

}  // namespace

std::uint32_t* creation_slot(std::int64_t requestId) {
    if (requestId < first_creation_request || requestId > last_creation_request) return nullptr;
    return &registeredObjectIds[static_cast<std::size_t>(requestId - first_creation_request)];
}

UserAircraftData userAircraftData{};
std::unordered_map<std::uint32_t, AirportData> airportDataCache;
std::unordered_map<std::uint32_t, double> groundAltitudeCache;
std::unordered_map<std::uint32_t, double> planeAltitudeCache;

}  // namespace tlvn_traffic
