// Creation and removal of AI objects.
#include <TlvnTraffic.h>

#include "connection.hpp"
#include "identifiers.hpp"
#include "init_position.hpp"
#include "state.hpp"

namespace tlvn_traffic {
namespace {

// Creation exports report -1 on failure, unlike the 1 returned by removal and by data writes.
int creation_result(HRESULT hr) { return failed(hr) ? -1 : 0; }

}  // namespace
}  // namespace tlvn_traffic

using namespace tlvn_traffic;

// Success only means the request was sent. The object id arrives later in an assigned-object-id
// message under requestId.
extern "C" int injectAircraft(int requestId, const char* containerTitle, const char* tailNumber, double altitude,
                              double latitude, double longitude, double heading, double pitch, double bank,
                              int airspeed, bool onGround) {
    if (hSimConnect == nullptr) return -1;
    // The initial-position fields are latitude, longitude, altitude, pitch, bank, heading, the
    // on-ground flag and airspeed, in that order.
    const SIMCONNECT_DATA_INITPOSITION position{latitude, longitude, altitude,           pitch,
                                                bank,     heading,   onGround ? 1u : 0u, static_cast<DWORD>(airspeed)};
    return creation_result(SimConnect_AICreateNonATCAircraft(hSimConnect, containerTitle, tailNumber, position,
                                                             static_cast<DWORD>(requestId)));
}

extern "C" int injectObject(int requestId, const char* containerTitle, double latitude, double longitude,
                            double heading) {
    if (hSimConnect == nullptr) return -1;
    const auto position = ground_position(latitude, longitude, heading, 0);
    return creation_result(
        SimConnect_AICreateSimulatedObject(hSimConnect, containerTitle, position, static_cast<DWORD>(requestId)));
}

extern "C" int injectStaticAircraft(int requestId, const char* containerTitle, const char* tailNumber,
                                    const char* airportId) {
    if (hSimConnect == nullptr) return -1;
    // A requestId in 1..1000 lets getRegisteredObjectId return the assigned id later.
    return creation_result(SimConnect_AICreateParkedATCAircraft(hSimConnect, containerTitle, tailNumber, airportId,
                                                                static_cast<DWORD>(requestId)));
}

extern "C" int removeAircraft(unsigned int objectId) {
    if (hSimConnect == nullptr) return 1;
    // Without a connection, or when the call fails, 1 is returned and the caches stay as they are.
    if (failed(SimConnect_AIRemoveObject(hSimConnect, objectId, REQ_REMOVE_OBJECT))) return 1;
    // Only the altitude caches forget the object; its airport data is kept.
    groundAltitudeCache.erase(objectId);
    planeAltitudeCache.erase(objectId);
    return 0;
}
