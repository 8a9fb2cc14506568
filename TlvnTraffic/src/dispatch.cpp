// getNextDispatch and getRegisteredObjectId.
#include <TlvnTraffic.h>

#include <cstddef>
#include <cstring>
#include <utility>

#include "connection.hpp"
#include "identifiers.hpp"
#include "send.hpp"
#include "state.hpp"

namespace tlvn_traffic {
namespace {

// Object-data messages return the same -1 as an empty queue, so a -1 alone does not tell the two
// apart.
constexpr int no_message = -1;
constexpr int object_data_consumed = -1;
constexpr int handled = 0;

// Reads a T from the message at `offset` if the message holds it whole.
template <class T>
bool read_at(const unsigned char* message, DWORD size, std::size_t offset, T& out) {
    // Tested in two steps so that size - offset never wraps. For example, size 10 with offset 16
    // fails the first test instead of underflowing.
    if (size < offset || size - offset < sizeof(T)) return false;
    // memcpy does not need the message bytes to be aligned for T.
    std::memcpy(&out, message + offset, sizeof(T));
    return true;
}

int on_assigned_object_id(const unsigned char* message, DWORD size) {
    SIMCONNECT_RECV_ASSIGNED_OBJECT_ID assigned;
    // A truncated message is ignored but still returns handled.
    if (!read_at(message, size, 0, assigned)) return handled;
    const std::uint32_t object = assigned.dwObjectID;
    // Ids outside 1..1000 have no place in the table and are not kept.
    if (auto* slot = creation_slot(assigned.dwRequestID)) *slot = object;
    // Control is released, and the latitude/longitude and attitude freezes are set with data 1.
    // None of these three results are checked.
    SimConnect_AIReleaseControl(hSimConnect, object, REQ_RELEASE_CONTROL);
    transmit_event(object, EVENT_FREEZE_LATITUDE_LONGITUDE_SET, 1);
    transmit_event(object, EVENT_FREEZE_ATTITUDE_SET, 1);
    return handled;
}

template <class Block, class Store>
void store_block(const unsigned char* message, DWORD size, Store&& store) {
    Block block;
    // A block shorter than its definition is dropped rather than read past.
    if (read_at(message, size, offsetof(SIMCONNECT_RECV_SIMOBJECT_DATA, dwData), block)) store(block);
}

int on_object_data(const unsigned char* message, DWORD size) {
    SIMCONNECT_RECV_SIMOBJECT_DATA header;
    // An object-data message too short for its header is dropped.
    if (!read_at(message, size, 0, header)) return object_data_consumed;
    const std::uint32_t object = header.dwObjectID;
    // The request id picks the cache. The user-aircraft block has a single slot, the other caches
    // are keyed by object id, and a later message overwrites an earlier one.
    switch (header.dwRequestID) {
        case REQ_USER_AIRCRAFT:
            store_block<UserAircraftData>(message, size, [](const auto& b) { userAircraftData = b; });
            break;
        case REQ_AIRPORT_DATA:
            store_block<AirportData>(message, size, [object](const auto& b) { airportDataCache[object] = b; });
            break;
        case REQ_GROUND_ALTITUDE:
            store_block<double>(message, size, [object](double v) { groundAltitudeCache[object] = v; });
            break;
        case REQ_PLANE_ALTITUDE:
            store_block<double>(message, size, [object](double v) { planeAltitudeCache[object] = v; });
            break;
        // Unknown request ids are consumed without storing anything.
        default: break;
    }
    return object_data_consumed;
}

}  // namespace
}  // namespace tlvn_traffic

using namespace tlvn_traffic;

extern "C" int getNextDispatch(void) {
    if (hSimConnect == nullptr) return no_message;
    SIMCONNECT_RECV* received = nullptr;
    DWORD size = 0;
    // A failed call and an empty queue both give -1.
    if (failed(SimConnect_GetNextDispatch(hSimConnect, &received, &size)) || received == nullptr) return no_message;
    const auto* message = reinterpret_cast<const unsigned char*>(received);
    SIMCONNECT_RECV header;
    if (!read_at(message, size, 0, header)) return handled;
    switch (header.dwID) {
        case SIMCONNECT_RECV_ID_ASSIGNED_OBJECT_ID: return on_assigned_object_id(message, size);
        case SIMCONNECT_RECV_ID_SIMOBJECT_DATA: return on_object_data(message, size);
        default: return handled;
    }
}

// std::exchange returns the stored id and leaves 0, so each id is handed out once. For example,
// after id 42 arrives for request 5, the first call gives 42 and the next gives 0.
extern "C" int getRegisteredObjectId(int requestId) {
    auto* slot = creation_slot(requestId);
    return slot == nullptr ? 0 : static_cast<int>(std::exchange(*slot, 0u));
}
